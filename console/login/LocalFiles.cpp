/*
 * Holds the console's connection settings as globals and moves them, and the login data, between
 * memory and small key:value text files. File contents pass through ReadLines and WriteLines, and
 * KeyOf and ValueOf take single lines apart. ReadServerConfig finds the block of the chosen server
 * and puts its values into the globals, resolving host names on the way. Local login values are
 * byte-shifted before they are written and shifted back after reading. WriteServerConfig and
 * WriteLocalLogin check their values first, because the format has no escaping for a colon, a line
 * end or a NUL.
 */
#include "LocalFiles.h"

#include "CryptHelper.h"
#include "SipAccount.h"

#include "Config.h"
#include "Paths.h"
#include "WaitSign.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QSaveFile>

QString ServerAddress;
QString ServerIp;
QString StunServerIp;
QString DbUserId = QStringLiteral("JUXDBROUser");
QString SecondaryServerIp;
QString SecondaryStunServerIp;
QString DbServerIp;

QString &DbUserPassword()
{
    // Read from the settings once, on the first call. The returned reference lets ReadServerConfig
    // replace the value for the rest of the run.
    static QString password = Config::text(QStringLiteral("Database/ConsoleUserPassword"),
                                           QStringLiteral("Ow7kRb2xVq9mTz4nLc6hYd3sPf"));
    return password;
}

void ResolveHostToIp(const QString &host, QString &out)
{
    if (host.isEmpty())
        return;
    const QHostInfo info = WaitSign::lookUpHost(host);
    if (info.error() != QHostInfo::NoError)
        return;
    // IPv6 answers are passed over; a host that has nothing else leaves `out` unchanged, just like
    // a failed lookup.
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            out = a.toString();
            return;
        }
    }
}

void ResolveServerAddress(const QString &displayName, const ServerHostList &hosts, bool localLoginMode)
{
    if (localLoginMode)
        return;
    for (const auto &entry : hosts) {
        if (entry.first == displayName) {
            // Emptied first, since a failed lookup leaves its target alone and the address of an
            // earlier server would stay. The loop goes on after a match, so of two entries with
            // the same name the last decides.
            ServerIp.clear();
            ResolveHostToIp(entry.second, ServerIp);
        }
    }
}

namespace {
const char *const LocalLoginServerName = "JUX Labs Server";
const char *const LocalLoginChoice = "Local Login";

QString tempPath(const QString &name)
{
    return Paths::tempFolder() + name;
}

QByteArray line(const char *key, const QByteArray &value)
{
    return QByteArray(key) + ':' + value;
}

// What the key-value format cannot carry inside a value.
bool fitsValue(const QByteArray &value)
{
    // ValueOf stops at a second colon, ReadLines splits at a line feed, strips a trailing carriage
    // return and cuts at a NUL, so such a value would come back changed.
    for (char c : value)
        if (c == ':' || c == '\r' || c == '\n' || c == '\0')
            return false;
    return true;
}

bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

void resetServerChoices(QComboBox *serverLocationCb)
{
    if (!serverLocationCb)
        return;
    serverLocationCb->clear();
    serverLocationCb->addItem(QString::fromLatin1(LocalLoginServerName));
}
}

namespace LocalFiles {

// The file's scrambling is the crypto helper's byte shift, so both sides of the
// format share one constant.
QByteArray ShiftBytes(const QByteArray &stored)
{
    // One byte more than the text, room for a closing NUL; chop removes it, so the result is as
    // long as the input.
    QByteArray out(stored.size() + 1, '\0');
    CCryptHelper::instance()->ShiftBytes(stored.constData(), stored.size(), out.data());
    out.chop(1);
    return out;
}

QByteArray InverseShiftBytes(const QByteArray &clear)
{
    QByteArray out(clear.size() + 1, '\0');
    CCryptHelper::instance()->ReverseShiftBytes(clear.constData(), clear.size(), out.data());
    out.chop(1);
    return out;
}

bool IsSafeFileStem(const QString &stem)
{
    // Dots in a name ("ann..lee", ".") keep it in the folder, since every file
    // name adds its suffix; only a separator, the parent folder's own name, or a
    // NUL (which would cut the path short) can take it elsewhere.
    return !stem.contains('/') && !stem.contains('\\') && stem != QLatin1String("..")
        && !stem.contains(QChar(0));
}

bool ReadLines(const QString &path, QList<QByteArray> *lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    lines->clear();
    int start = 0;
    while (start < data.size()) {
        // For "a:1\r\nb:2" the first pass finds the line feed at 4, keeps "a:1" and continues at
        // 5; the second finds none and takes the rest up to 8. A line end at the very end adds no
        // empty line, but an empty line in between does.
        int end = data.indexOf('\n', start);
        const int next = end < 0 ? data.size() : end + 1;
        if (end < 0)
            end = data.size();
        QByteArray text = data.mid(start, end - start);
        while (text.endsWith('\r') || text.endsWith('\n'))
            text.chop(1);
        const int nul = text.indexOf('\0');
        if (nul >= 0)
            text.truncate(nul);
        lines->append(text);
        start = next;
    }
    return true;
}

bool WriteLines(const QString &path, const QList<QByteArray> &lines, bool ownerOnly, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(error, file.errorString());
    // Set before the first byte is written, so the data is not readable by other users even for a
    // moment.
    if (ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return refuse(error, file.errorString());
    }
    for (const QByteArray &l : lines) {
        file.write(l);
        file.write("\r\n", 2);
    }
    // QSaveFile writes to a temporary file and puts it in place here. An earlier write error makes
    // commit fail too, which is why the writes above are not checked one by one; the old file then
    // stays.
    if (!file.commit())
        return refuse(error, file.errorString());
    return true;
}

QByteArray KeyOf(const QByteArray &line)
{
    const int colon = line.indexOf(':');
    return colon < 0 ? line : line.left(colon);
}

QByteArray ValueOf(const QByteArray &line)
{
    const int colon = line.indexOf(':');
    if (colon < 0)
        return QByteArray();
    // From "Date Time:a:b:c" this returns only "a", so ReadLocalLogin splits that line itself.
    const int next = line.indexOf(':', colon + 1);
    return next < 0 ? line.mid(colon + 1) : line.mid(colon + 1, next - colon - 1);
}

}

void ReadServerConfig(const QString &serverChoice, bool localLoginMode)
{
    using namespace LocalFiles;
    if (localLoginMode)
        return;
    QList<QByteArray> lines;
    if (!ReadLines(tempPath(ServerConfigName), &lines) || lines.isEmpty())
        return;
    int i = 0;
    while (i < lines.size()
           && !(KeyOf(lines[i]) == "Server Name" && QString::fromLatin1(ValueOf(lines[i])) == serverChoice))
        ++i;
    if (i == lines.size())
        return;
    // The five lines after the name carry the block's settings; what follows is not read.
    for (int n = i + 1; n <= i + 5; ++n) {
        const QByteArray l = n < lines.size() ? lines[n] : QByteArray();
        const QByteArray key = KeyOf(l);
        const QString value = QString::fromLatin1(ValueOf(l));
        // A blank entry keeps the value already held, which may be the default or come from a
        // server chosen earlier.
        if (value.isEmpty())
            continue;
        if (key == "Server IP") {
            ServerIp.clear();
            // The first character is the "@" stored before the host: "@sip.orvi.example" is looked
            // up as "sip.orvi.example", and ServerAddress gets the sign back in front of the
            // resolved address.
            ResolveHostToIp(value.mid(1), ServerIp);
            ServerAddress = QLatin1Char('@') + ServerIp;
        } else if (key == "STUN Server IP") {
            StunServerIp.clear();
            ResolveHostToIp(value, StunServerIp);
        } else if (key == "DB User ID") {
            DbUserId = value;
        } else if (key == "DB User Password") {
            DbUserPassword() = value;
        } else if (key == "Secondary Server IP") {
            SecondaryServerIp = value;
        } else if (key == "Secondary STUN Server IP") {
            SecondaryStunServerIp = value;
        } else if (key == "DB Server IP") {
            DbServerIp = value;
        }
    }
}

// Replaces the whole file, so `blocks` has to hold every server that should remain. All values are
// checked before the file is opened, and one refused value leaves the old file as it was.
bool WriteServerConfig(const QList<ServerConfigBlock> &blocks, QString *error)
{
    QList<QByteArray> lines;
    for (const ServerConfigBlock &b : blocks) {
        const QList<QPair<const char *, QString>> fields = {
            {"Server Name", b.serverName},           {"Server IP", b.serverIp},
            {"STUN Server IP", b.stunServerIp},       {"DB User ID", b.dbUserId},
            {"DB User Password", b.dbUserPassword},   {"Secondary Server IP", b.secondaryServerIp},
            {"Secondary STUN Server IP", b.secondaryStunServerIp}, {"DB Server IP", b.dbServerIp}};
        for (const auto &f : fields) {
            const QByteArray value = f.second.toLatin1();
            // toLatin1 cannot represent every character, so the text is converted back and
            // compared; otherwise a changed value would be stored unnoticed.
            if (!fitsValue(value) || QString::fromLatin1(value) != f.second)
                return refuse(error, QStringLiteral("%1 of server \"%2\" holds a character the server file cannot store.")
                                         .arg(QString::fromLatin1(f.first), b.serverName));
            lines << line(f.first, value);
        }
    }
    return LocalFiles::WriteLines(tempPath(LocalFiles::ServerConfigName), lines, true, error);
}

namespace {
// The order must match the fields in localLoginField, since both are used with the same index from
// 0 to 6.
const char *const LocalLoginKeys[] = {"First Name", "Last Name", "UserName", "Password",
                                      "ServerLoc", "Station ID", "ORVI ID"};

QString *localLoginField(LocalLoginValues &v, int index)
{
    QString *fields[] = {&v.firstName, &v.lastName, &v.userName, &v.password,
                         &v.serverLocation, &v.stationId, &v.orviId};
    return fields[index];
}
}

void ReadLocalLogin(const QString &userName, LocalLoginValues &values, int &status)
{
    using namespace LocalFiles;
    QList<QByteArray> lines;
    if (!IsSafeFileStem(userName) || !ReadLines(tempPath(userName + LocalLoginSuffix), &lines)) {
        status = -1;
        return;
    }
    for (const QByteArray &l : lines) {
        const QByteArray key = KeyOf(l);
        for (int k = 0; k < 7; ++k) {
            if (key == LocalLoginKeys[k])
                *localLoginField(values, k) = QString::fromLatin1(ShiftBytes(ValueOf(l)));
        }
        // WriteLocalLogin puts this line last, so status 0 also says that the lines before it have
        // been gone through.
        if (key == "Date Time") {
            const QList<QByteArray> parts = l.split(':');
            int ymd[3] = {0, 0, 0};
            for (int f = 1; f <= 3; ++f)
                ymd[f - 1] = f < parts.size() ? ShiftBytes(parts[f]).toInt() : 0;
            const QDate date(ymd[0], ymd[1], ymd[2]);   // read as the format has it; not passed back
            Q_UNUSED(date);
            status = 0;
        }
    }
}

bool WriteLocalLogin(const LocalLoginValues &values, const QDate &date, QString *error)
{
    using namespace LocalFiles;
    if (!IsSafeFileStem(values.userName))
        return refuse(error, QStringLiteral("The user name cannot be part of a file name."));
    LocalLoginValues v = values;
    QList<QByteArray> lines;
    for (int k = 0; k < 7; ++k) {
        const QString &text = *localLoginField(v, k);
        // Checked in shifted form, as that is what the file holds: a character is refused when its
        // stored byte would be a colon, a line end or a NUL, not when the typed one is.
        const QByteArray stored = InverseShiftBytes(text.toLatin1());
        if (QString::fromLatin1(text.toLatin1()) != text || !fitsValue(stored))
            return refuse(error, QStringLiteral("%1 holds a character the local login file cannot store.")
                                     .arg(QString::fromLatin1(LocalLoginKeys[k])));
        lines << line(LocalLoginKeys[k], stored);
    }
    // Each part is shifted on its own, so that the colons between them stay readable for the split
    // in ReadLocalLogin.
    lines << QByteArray("Date Time:") + InverseShiftBytes(QByteArray::number(date.year())) + ':'
                 + InverseShiftBytes(QByteArray::number(date.month())) + ':'
                 + InverseShiftBytes(QByteArray::number(date.day()));
    return WriteLines(tempPath(values.userName + LocalLoginSuffix), lines, true, error);
}

void SetAutoLoginValue(const QString &identity, const QString &name, const QString &value)
{
    using namespace LocalFiles;
    if (!IsSafeFileStem(identity))
        return;
    QString newValue = value;
    // One leading semicolon is dropped: ";a;b" is stored as "a;b".
    if (newValue.startsWith(';'))
        newValue.remove(0, 1);
    const QByteArray encoded = newValue.toLatin1();
    // A line end inside the value would split the entry in two.
    if (encoded.contains('\r') || encoded.contains('\n') || encoded.contains('\0'))
        return;
    const QString path = tempPath(identity + AutoLoginSuffix);
    QList<QByteArray> lines;
    if (!ReadLines(path, &lines))
        return;
    QList<QByteArray> kept;
    for (const QByteArray &l : lines) {
        // Only entries already in the file are changed; a name that is missing is not added. Other
        // lines of two bytes or less, such as blank ones, are dropped on the way.
        if (KeyOf(l) == name.toLatin1())
            kept << name.toLatin1() + ':' + encoded;
        else if (l.size() > 2)
            kept << l;
    }
    // The file may carry login data, so it stays readable by its owner only.
    WriteLines(path, kept, true);
}

void LoadServerList(QComboBox *serverLocationCb, ServerHostList &hosts, QLabel *instanceCountLabel,
                    int instanceNumber)
{
    using namespace LocalFiles;
    const QString path = tempPath(ServerConfigName);
    QList<QByteArray> lines;
    if (!QFile::exists(path)) {
        const QString sipHost = Config::text(QStringLiteral("Service/SipServerHost"), QStringLiteral("sip.orvi.example"));
        ServerConfigBlock block;
        block.serverName = QString::fromLatin1(LocalLoginServerName);
        // The file keeps the host with the leading "@" that ReadServerConfig strips, while the
        // host list gets it bare.
        block.serverIp = QLatin1Char('@') + sipHost;
        block.stunServerIp = Config::text(QStringLiteral("Service/StunServerHost"), QStringLiteral("stun.orvi.example"));
        WriteServerConfig({block});
        serverLocationCb->addItem(block.serverName);
        serverLocationCb->addItem(QString::fromLatin1(LocalLoginChoice));
        hosts.append({block.serverName, sipHost});
    } else if (ReadLines(path, &lines)) {
        QStringList names, hostNames;
        for (const QByteArray &l : lines) {
            const QString value = QString::fromLatin1(ValueOf(l));
            if (KeyOf(l) == "Server Name")
                names << value;
            else if (KeyOf(l) == "Server IP")
                hostNames << value.mid(value.indexOf('@') + 1);
        }
        // Names and hosts are paired by position, so every block needs both lines to keep later
        // pairs matched.
        for (int i = 0; i < names.size() && i < hostNames.size(); ++i)
            hosts.append({names[i], hostNames[i]});
        serverLocationCb->addItems(names);
        serverLocationCb->addItem(QString::fromLatin1(LocalLoginChoice));
    }
    if (instanceCountLabel)
        instanceCountLabel->setText(QStringLiteral("Instance Number : ") + QString::number(instanceNumber));
}

void CreateAutoLoginFile(const QString &identity, QComboBox *serverLocationCb)
{
    using namespace LocalFiles;
    SipIdentity = identity;
    if (!IsSafeFileStem(identity))
        return;
    const QString path = tempPath(identity + AutoLoginSuffix);
    // An existing file is kept with its entries, and the server box is then left alone too.
    if (QFile::exists(path))
        return;
    // The empty entries have to be there because SetAutoLoginValue replaces lines but adds none.
    WriteLines(path, {line("Process ID", QByteArray::number(QCoreApplication::applicationPid())),
                      line("Input Device", {}), line("Last Log Data", {}), line("Version", "OrviProfessional")},
               true);
    resetServerChoices(serverLocationCb);
}

QString ReadAutoLoginProcessId(const QString &path)
{
    using namespace LocalFiles;
    QList<QByteArray> lines;
    if (!ReadLines(path, &lines))
        return QString();
    for (const QByteArray &l : lines)
        if (KeyOf(l) == "Process ID" && !ValueOf(l).isEmpty())
            return QString::fromLatin1(ValueOf(l));
    return QString();
}

void CreateInstanceParamFile(int instanceNumber, QComboBox *serverLocationCb)
{
    using namespace LocalFiles;
    // One file per instance, for example OrviParam3.orvi for instance 3, created once and not
    // overwritten.
    const QString path = tempPath(QStringLiteral("OrviParam%1.orvi").arg(instanceNumber));
    if (QFile::exists(path))
        return;
    WriteLines(path, {line("ORVI ID", {}), line("Auto Login", "0"), line("Input Device", {}),
                      line("Last Log Data", {}), line("Version", "OrviProfessional")},
               true);
    resetServerChoices(serverLocationCb);
}
