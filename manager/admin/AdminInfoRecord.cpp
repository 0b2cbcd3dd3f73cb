/*
 * Turns the administrator record into a fixed-size byte image and back, and moves that image to
 * and from disk. The writing side and the reading side use the same offsets, so a layout change
 * must be made in both.
 */
#include "AdminInfoRecord.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

namespace {

void putText(QByteArray &out, int offset, const QString &text)
{
    // Cut after the conversion, in bytes: a text of 120 characters leaves 99, and the field's last
    // byte keeps the zero it was filled with.
    const QByteArray bytes = text.toLatin1().left(AdminInfoRecord::TextSize - 1);
    out.replace(offset, bytes.size(), bytes);
}

QString takeText(const QByteArray &in, int offset)
{
    const QByteArray field = in.mid(offset, AdminInfoRecord::TextSize);
    const int end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

}

QByteArray AdminInfoRecord::toBytes() const
{
    QByteArray out(Size, '\0');
    qToLittleEndian<qint32>(remember, out.data());
    putText(out, 4, id);
    putText(out, 4 + TextSize, password);
    putText(out, 4 + 2 * TextSize, serverLabel);
    return out;
}

bool AdminInfoRecord::fromBytes(const QByteArray &bytes, AdminInfoRecord *record)
{
    if (bytes.size() < Size || !record)
        return false;
    record->remember = qFromLittleEndian<qint32>(bytes.constData());
    record->id = takeText(bytes, 4);
    record->password = takeText(bytes, 4 + TextSize);
    record->serverLabel = takeText(bytes, 4 + 2 * TextSize);
    return true;
}

bool AdminInfoRecord::write(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set before any byte is written, so the password never lies in a file with wider permissions.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = toBytes();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool AdminInfoRecord::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return fromBytes(file.read(Size), this);
}
