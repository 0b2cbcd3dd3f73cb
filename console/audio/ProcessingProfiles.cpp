/*
 * Converts between a profile table and the bytes of a profile file, and derives the panel's
 * selector texts from the record names. Parsing checks the declared count and the exact length
 * before it reads a record, and it returns the records without touching a table. Both directions
 * share one layout, little-endian parameters followed by the raw name bytes, so ReadRecord and
 * WriteRecord must change together.
 */
#include "ProcessingProfiles.h"

#include <QStringList>
#include <QtEndian>

#include <cstring>

QString ProfileName(const ProfileRecord &record)
{
    // A name that fills its whole field has no NUL, so the search for the end is bounded.
    return QString::fromLatin1(record.Name, int(qstrnlen(record.Name, ProfileNameBytes)));
}

QVector<ProfileSelectorEntry> ProfileSelectorEntries(const ProfileTable &table)
{
    QVector<ProfileSelectorEntry> entries;
    // Scans every slot, whatever ProfileCount says; an empty name splits into one part and drops
    // out. If only slots 1 and 4 match, the entries carry 1 and 4, not 0 and 1.
    for (int i = 0; i < ProfileSlots; ++i) {
        const QStringList parts = ProfileName(table.Records[i]).split(QLatin1Char('-'));
        if (parts.size() == 3)
            entries.append({i, parts.at(2)});
    }
    return entries;
}

namespace {

void ReadRecord(const char *bytes, ProfileRecord *record)
{
    for (int id = 0; id < ProfileParameters; ++id) {
        // Moved as an integer, so every bit pattern survives, NaNs included.
        const quint32 bits = qFromLittleEndian<quint32>(bytes + 4 * id);
        std::memcpy(&record->Parameters[id], &bits, 4);
    }
    std::memcpy(record->Name, bytes + 4 * ProfileParameters, ProfileNameBytes);
}

void WriteRecord(const ProfileRecord &record, char *bytes)
{
    for (int id = 0; id < ProfileParameters; ++id) {
        quint32 bits;
        std::memcpy(&bits, &record.Parameters[id], 4);
        qToLittleEndian(bits, bytes + 4 * id);
    }
    std::memcpy(bytes + 4 * ProfileParameters, record.Name, ProfileNameBytes);
}

}

std::optional<QVector<ProfileRecord>> ParseProfileFile(const QByteArray &bytes, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (bytes.size() < 4)
        return refuse(QStringLiteral("it is empty or shorter than its record count"));
    const qint32 count = qFromLittleEndian<qint32>(bytes.constData());
    if (count < 0 || count > ProfileSlots)
        return refuse(QStringLiteral("it declares %1 profiles, the table holds %2").arg(count).arg(ProfileSlots));
    // The count is bounded by now: 2 profiles need 4 + 2 × 4148 = 8300 bytes.
    const qint64 expected = 4 + qint64(count) * ProfileRecordBytes;
    if (bytes.size() < expected)
        return refuse(QStringLiteral("it holds fewer than the %1 profiles it declares").arg(count));
    if (bytes.size() > expected)
        return refuse(QStringLiteral("it holds more than the %1 profiles it declares").arg(count));
    QVector<ProfileRecord> records(count);
    for (int i = 0; i < count; ++i)
        ReadRecord(bytes.constData() + 4 + qint64(i) * ProfileRecordBytes, &records[i]);
    return records;
}

QByteArray ProfileFileBytes(const ProfileTable &table)
{
    // Clamped because the loop below indexes Records with it.
    const int count = qBound(0, int(table.ProfileCount), ProfileSlots);
    if (count == 0)
        return QByteArray();
    QByteArray bytes(4 + count * ProfileRecordBytes, '\0');
    qToLittleEndian<qint32>(count, bytes.data());
    for (int i = 0; i < count; ++i)
        WriteRecord(table.Records[i], bytes.data() + 4 + i * ProfileRecordBytes);
    return bytes;
}

float ConvertPackedId16(float stored)
{
    quint32 w;
    std::memcpy(&w, &stored, 4);
    if ((w >> 24) != 100 || ((w >> 16) & 0xFF) != 100)
        return 0.0f;
    // Byte 0 is read as decimal digits, so 5 and 50 both give .5.
    const QString text = QStringLiteral("%1.%2").arg(w >> 8 & 0xFF).arg(w & 0xFF);
    return -text.toFloat();
}
