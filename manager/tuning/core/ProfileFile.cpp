/*
 * Converts custom-profile records between file bytes and memory, and packs level words and save
 * times. Decode bounds the claimed count by the limit and by the bytes present, then hands each
 * record's slice to Record::Decode; Encode writes the count and appends the records. Words and
 * times lie in the same array as the float parameters, so they are copied in and out as raw bytes
 * instead of being converted as numbers.
 */
#include "ProfileFile.h"

#include <QtEndian>
#include <cstring>

namespace ProfileFile {

QByteArray Record::Name() const
{
    const QByteArray field(nameField.data(), NameSize);
    const int end = field.indexOf('\0');
    // A field filled to its last byte has no NUL, so all 52 bytes become the name.
    return end < 0 ? field : field.left(end);
}

bool Record::SetName(const QByteArray &name)
{
    if (name.size() > MaxNameLength || name.contains('\0'))
        return false;
    // Clearing the whole field first removes the tail of a longer old name and supplies the
    // closing NUL.
    nameField.fill('\0');
    std::memcpy(nameField.data(), name.constData(), size_t(name.size()));
    return true;
}

quint32 Record::Word(int id) const
{
    quint32 word;
    std::memcpy(&word, &values[size_t(id)], 4);
    return qFromLittleEndian(word);
}

void Record::SetWord(int id, quint32 word)
{
    const quint32 le = qToLittleEndian(word);
    std::memcpy(&values[size_t(id)], &le, 4);
}

Record Record::Decode(const char *bytes)
{
    Record r;
    for (int k = 0; k < ParameterCount; ++k)
        r.values[size_t(k)] = qFromLittleEndian<float>(bytes + 4 * k);
    std::memcpy(r.nameField.data(), bytes + NameAt, NameSize);
    return r;
}

QByteArray Record::Encode() const
{
    QByteArray out(RecordSize, '\0');
    for (int k = 0; k < ParameterCount; ++k)
        qToLittleEndian<float>(values[size_t(k)], out.data() + 4 * k);
    std::memcpy(out.data() + NameAt, nameField.data(), NameSize);
    return out;
}

Contents Decode(const QByteArray &file)
{
    Contents c;
    if (file.size() < 4)
        return c;
    const qint32 count = qFromLittleEndian<qint32>(file.constData());
    // Integer division counts whole records only: 8400 bytes give 8396 / 4148 = 2, and the 100
    // bytes left over are ignored.
    const qint64 present = (file.size() - 4) / RecordSize;
    if (count < 0) {
        c.cut = true;
        c.problem = QStringLiteral("the file claims %1 profiles").arg(count);
        return c;
    }
    qint64 take = count;
    if (take > MaxProfiles) {
        take = MaxProfiles;
        c.cut = true;
        c.problem = QStringLiteral("the file claims %1 profiles, at most %2 are kept").arg(count).arg(int(MaxProfiles));
    }
    // Runs after the limit, so the smaller bound wins: a claim of 200 with 120 present goes to
    // 150, then 120, and this message replaces the earlier one.
    if (take > present) {
        take = present;
        c.cut = true;
        c.problem = QStringLiteral("the file claims %1 profiles but holds %2").arg(count).arg(present);
    }
    c.records.reserve(int(take));
    for (qint64 i = 0; i < take; ++i)
        c.records.append(Record::Decode(file.constData() + 4 + i * RecordSize));
    return c;
}

QByteArray Encode(const QVector<Record> &records)
{
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(records.size(), out.data());
    for (const Record &r : records)
        out += r.Encode();
    return out;
}

std::optional<quint32> LevelWord(float value)
{
    QByteArray text = QByteArray::number(double(value), 'f', 1);
    // A value that rounds to zero from below reads "-0.0": it is level 0.
    if (text == "-0.0")
        text = "0.0";
    const int point = text.indexOf('.');
    // NaN and infinity are formatted without a point and end here too.
    if (point < 0 || text.startsWith('-'))
        return std::nullopt;
    bool ok = false;
    const int whole = text.left(point).toInt(&ok);
    const int tenths = text.mid(point + 1, 1).toInt();
    if (!ok || whole < 0 || whole > 255)
        return std::nullopt;
    // 12.34 becomes "12.3", so tenths 3 and whole 12 give 0x64640C03. The range test saw the
    // rounded text: 255.96 reads "256.0" and is refused.
    return quint32(tenths) | quint32(whole) << 8 | 100u << 16 | 100u << 24;
}

std::optional<float> LevelOf(quint32 word)
{
    if (((word >> 16) & 0xff) != 100 || ((word >> 24) & 0xff) != 100)
        return std::nullopt;
    return QByteArray::number(int((word >> 8) & 0xff)).append('.').append(QByteArray::number(int(word & 0xff))).toFloat();
}

void PutSaveTime(float *values, qint64 secondsSince1970)
{
    char bytes[8];
    qToLittleEndian<qint64>(secondsSince1970, bytes);
    // The eight bytes cover two neighbouring floats, so the vector must reach at least id 14.
    std::memcpy(&values[SaveTimeLowId], bytes, 8);
}

qint64 SaveTime(const float *values)
{
    char bytes[8];
    std::memcpy(bytes, &values[SaveTimeLowId], 8);
    return qFromLittleEndian<qint64>(bytes);
}

}
