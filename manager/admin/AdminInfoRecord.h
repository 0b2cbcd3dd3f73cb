#pragma once
#include <QByteArray>
#include <QString>

// The whole content of "AdminInfo.txt", 304 bytes, little-endian, no header:
//   0    int32     remember flag: 1 = fill the login dialog with the stored ID and password
//   4    100 bytes administrator ID, Latin-1, NUL-terminated
//   104  100 bytes password, Latin-1, NUL-terminated
//   204  100 bytes server label, NUL-terminated
struct AdminInfoRecord {
    static constexpr int Size = 304;
    static constexpr int TextSize = 100;

    qint32 remember = 0;
    QString id;
    QString password;
    QString serverLabel;

    // Texts longer than 99 bytes are cut so that each keeps its NUL.
    QByteArray toBytes() const;
    // False for fewer than 304 bytes; bytes after the record are ignored.
    static bool fromBytes(const QByteArray &bytes, AdminInfoRecord *record);

    // The file holds a password: it is written owner-only (0600), atomically.
    bool write(const QString &path) const;
    // False (record unchanged) when the file is missing, unreadable or too short.
    bool read(const QString &path);
};
