#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>
#include <QtEndian>

// Profile files and records written by hand: int32 count, then 4148-byte records
// (1024 little-endian float32, the save time in the places of ids 13 and 14, the
// band count at id 90, the name from byte 4096).
namespace ProfileBytes {

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A "Custom-10-" record carries its band count, 10, at parameter 90, as every
// profile the tuning screen saves in that layout does.
inline QByteArray record(const QByteArray &name, qint64 saveTime = 0, float first = 0)
{
    QByteArray r(4148, '\0');
    // Fields go in through replace(): a store through data() past the first
    // bytes makes the compiler doubt that it lies inside the record.
    char field[8];
    qToLittleEndian<float>(first, field);
    r.replace(0, 4, field, 4);
    if (name.startsWith("Custom-10-")) {
        qToLittleEndian<float>(10, field);
        r.replace(4 * 90, 4, field, 4);
    }
    qToLittleEndian<qint64>(saveTime, field);
    r.replace(52, 8, field, 8);
    r.replace(4096, name.size(), name);
    return r;
}

inline QByteArray file(const QList<QByteArray> &records)
{
    QByteArray f = le32(quint32(records.size()));
    for (const QByteArray &r : records)
        f += r;
    return f;
}

struct ZipEntry {
    QString name;
    QByteArray bytes;
};
// Every entry of a ZIP archive, read with minizip; false when it cannot be read.
bool readZip(const QString &path, QVector<ZipEntry> *entries);

}
