#pragma once
#include <QByteArray>
#include <QString>

// The stations' FTP log upload as the manager keeps it: "FTPPanelSettings.txt" in
// the manager's folder (common application data, "JUXLabs/ORVIManager"), one
// record of 1040 bytes, little-endian, no header:
//   0     u8 upload enabled (1 on)
//   1     host, 256 bytes, zero-terminated
//   257   user name, 256 bytes
//   513   password, 256 bytes
//   769   3 alignment bytes
//   772   int32 port (21)
//   776   remote directory, 256 bytes ("/")
//   1032  int32 upload frequency in hours, 1..24 (6)
//   1036  u8 after upload: 1 archive the system logs, 0 clear them (1)
//   1037  3 alignment bytes
// The file holds a password: it is written for its owner alone.
class FtpPanelSettings
{
public:
    enum { Size = 1040, TextSize = 256, MaxText = TextSize - 1 };

    // A record of zero bytes.
    FtpPanelSettings();
    static FtpPanelSettings Defaults();   // off, port 21, "/", 6 hours, archive

    bool enabled() const;
    QString host() const;
    QString user() const;
    QString password() const;
    qint32 port() const;
    QString directory() const;
    qint32 frequency() const;
    // The frequency as the dialog lists it, "1 Hours" to "24 Hours": entry 0 to
    // 23, or -1 when the record holds a number outside the list.
    int frequencyEntry() const;
    bool archive() const;

    void setEnabled(bool on);
    // Texts longer than MaxText characters are cut (callers refuse them first).
    void setHost(const QString &text);
    void setUser(const QString &text);
    void setPassword(const QString &text);
    void setPort(qint32 port);
    void setDirectory(const QString &text);
    void setFrequency(qint32 hours);
    void setArchive(bool archive);

    const QByteArray &bytes() const { return m_bytes; }
    // Overwrites the record from the start with `bytes` (at most Size of them); a
    // shorter file leaves the rest as it was.
    void overwrite(const QByteArray &bytes);

    static QString Path();
    // Reads the file over this record; a missing file is created with the defaults,
    // which this record then holds. False when the file can neither be read nor made.
    bool Load();
    // Writes the whole record, owner-only; false when the file cannot be written.
    bool Save() const;

private:
    QString text(int offset) const;
    void setText(int offset, const QString &text);
    void setNumber(int offset, qint32 value);
    QByteArray m_bytes;
};
