/*
 * Keeps the FTP upload settings directly in their file form: one byte array of fixed length that
 * the getters decode and the setters patch at fixed offsets. There is no second copy of the
 * values, so Save writes the array as it stands and Load lays the file's bytes over it. Each
 * change must keep the array's length, because the getters read at their offsets without checking
 * it.
 */
#include "FtpPanelSettings.h"

#include "Paths.h"
#include "StationMessage.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>
#include <QtEndian>

namespace {
// Byte positions in the saved record: moving one makes files already written read wrongly.
enum Offset { Enabled = 0, Host = 1, User = 257, Password = 513, Port = 772, Directory = 776, Frequency = 1032,
              Archive = 1036 };
}

FtpPanelSettings::FtpPanelSettings() : m_bytes(Size, '\0') {}

FtpPanelSettings FtpPanelSettings::Defaults()
{
    // Starts from zero bytes, so upload is off and host, user and password are empty without being
    // set here.
    FtpPanelSettings s;
    s.setPort(21);
    s.setDirectory(QStringLiteral("/"));
    s.setFrequency(6);
    s.setArchive(true);
    return s;
}

QString FtpPanelSettings::text(int offset) const
{
    return QString::fromLatin1(FixedText::Of(m_bytes.mid(offset, TextSize)));
}

void FtpPanelSettings::setText(int offset, const QString &text)
{
    // Cutting at 255 leaves room for a zero byte at the end. The full 256 bytes are replaced, so a
    // short text leaves nothing of a longer one before it and later fields do not move.
    m_bytes.replace(offset, TextSize, FixedText::Field(text.toLatin1().left(MaxText), TextSize));
}

// Through replace(), which knows the record's length: a store through data()
// cannot show the compiler that the four bytes lie inside the record.
void FtpPanelSettings::setNumber(int offset, qint32 value)
{
    char field[sizeof(qint32)];
    qToLittleEndian<qint32>(value, field);
    m_bytes.replace(offset, int(sizeof field), field, int(sizeof field));
}

// Any byte other than 0 reads as on, though the setter writes only 0 or 1.
bool FtpPanelSettings::enabled() const { return m_bytes.at(Enabled) != 0; }
QString FtpPanelSettings::host() const { return text(Host); }
QString FtpPanelSettings::user() const { return text(User); }
QString FtpPanelSettings::password() const { return text(Password); }
qint32 FtpPanelSettings::port() const { return qFromLittleEndian<qint32>(m_bytes.constData() + Port); }
QString FtpPanelSettings::directory() const { return text(Directory); }
qint32 FtpPanelSettings::frequency() const { return qFromLittleEndian<qint32>(m_bytes.constData() + Frequency); }
int FtpPanelSettings::frequencyEntry() const
{
    const qint32 hours = frequency();
    // 6 hours gives entry 5; 0 or 25 gives -1.
    return hours >= 1 && hours <= 24 ? hours - 1 : -1;
}
bool FtpPanelSettings::archive() const { return m_bytes.at(Archive) != 0; }

void FtpPanelSettings::setEnabled(bool on) { m_bytes[Enabled] = char(on ? 1 : 0); }
void FtpPanelSettings::setHost(const QString &t) { setText(Host, t); }
void FtpPanelSettings::setUser(const QString &t) { setText(User, t); }
void FtpPanelSettings::setPassword(const QString &t) { setText(Password, t); }
void FtpPanelSettings::setPort(qint32 port) { setNumber(Port, port); }
void FtpPanelSettings::setDirectory(const QString &t) { setText(Directory, t); }
void FtpPanelSettings::setFrequency(qint32 hours) { setNumber(Frequency, hours); }
void FtpPanelSettings::setArchive(bool archive) { m_bytes[Archive] = char(archive ? 1 : 0); }

void FtpPanelSettings::overwrite(const QByteArray &bytes)
{
    const QByteArray part = bytes.left(Size);
    // As many bytes go in as come out, so the record keeps its length: 1030 bytes of input leave
    // the last 10 alone, and empty input changes nothing.
    m_bytes.replace(0, part.size(), part);
}

QString FtpPanelSettings::Path()
{
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager";
    Paths::ensureFolder(folder);
    return folder + "/FTPPanelSettings.txt";
}

bool FtpPanelSettings::Load()
{
    QFile file(Path());
    if (file.open(QIODevice::ReadOnly)) {
        // Bytes beyond the record's length are not read, so a longer file loads without a warning.
        const QByteArray content = file.read(Size);
        if (content.size() < Size)
            qWarning("FTP settings: %s holds %d bytes of %d; the rest is kept", qPrintable(file.fileName()),
                     content.size(), int(Size));
        overwrite(content);
        return true;
    }
    // A file that exists but cannot be opened is not replaced by defaults, and this record stays
    // unchanged.
    if (file.exists()) {
        qWarning("FTP settings: %s cannot be read", qPrintable(file.fileName()));
        return false;
    }
    *this = Defaults();
    // The record holds the defaults even when this fails.
    return Save();
}

bool FtpPanelSettings::Save() const
{
    QSaveFile file(Path());
    // The order matters: the temporary file is restricted to its owner before the password is
    // written to it. commit() runs only after a complete write, so any failure leaves the previous
    // file in place.
    const bool ok = file.open(QIODevice::WriteOnly)
                    && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    && file.write(m_bytes) == Size && file.commit();
    if (!ok)
        qWarning("FTP settings: %s cannot be written", qPrintable(file.fileName()));
    return ok;
}
