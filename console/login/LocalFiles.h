#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QLabel;

// Servers the account forms offer: (display name, host name), in insertion order.
using ServerHostList = QList<QPair<QString, QString>>;

// Connection details of the chosen SIP server, filled from "ServerConfig.orvi".
extern QString ServerAddress;          // "@" + dotted address of the server; cleared at logout
extern QString ServerIp;               // dotted address of the server
extern QString StunServerIp;           // dotted address of the STUN server
extern QString DbUserId;               // "JUXDBROUser" until the file names another
extern QString SecondaryServerIp;
extern QString SecondaryStunServerIp;
extern QString DbServerIp;
// The database password; its start value is the site setting "Database/ConsoleUserPassword".
QString &DbUserPassword();

// Host name to dotted IPv4 text (the first IPv4 answer). On failure `out` keeps what it held.
void ResolveHostToIp(const QString &host, QString &out);
// Resolves the host of the server shown as `displayName` into ServerIp; nothing in local-login mode.
void ResolveServerAddress(const QString &displayName, const ServerHostList &hosts, bool localLoginMode);

// The small text files of the console in its temporary folder: lines of a key, a
// colon and a value, each ended by CR LF.
namespace LocalFiles {

constexpr const char *ServerConfigName = "ServerConfig.orvi";
constexpr const char *LocalLoginSuffix = "_LocalLogin.orvi";
constexpr const char *AutoLoginSuffix = ".autologin";

// Values of the local login file are stored with every byte lowered by this amount.
QByteArray ShiftBytes(const QByteArray &stored);         // stored -> clear
QByteArray InverseShiftBytes(const QByteArray &clear);  // clear -> stored

// A name typed by the user becomes part of a file name only when it cannot leave the folder.
bool IsSafeFileStem(const QString &stem);

// Lines without their line end (a trailing CR and/or LF only), each cut at its first NUL.
// False when the file cannot be opened.
bool ReadLines(const QString &path, QList<QByteArray> *lines);
// Writes each line followed by CR LF, atomically; `ownerOnly` creates the file 0600.
bool WriteLines(const QString &path, const QList<QByteArray> &lines, bool ownerOnly, QString *error = nullptr);
// The key is the text before the first colon; the value runs to the next colon or the end.
QByteArray KeyOf(const QByteArray &line);
QByteArray ValueOf(const QByteArray &line);

}

// Reads the block of `serverChoice` from "ServerConfig.orvi" into the server fields;
// nothing while `localLoginMode` is set.
void ReadServerConfig(const QString &serverChoice, bool localLoginMode);

// One block of "ServerConfig.orvi", in file order.
struct ServerConfigBlock {
    QString serverName, serverIp, stunServerIp, dbUserId, dbUserPassword;
    QString secondaryServerIp, secondaryStunServerIp, dbServerIp;
};
// Writes the file (owner-only: it holds database passwords). Refuses values that hold
// a colon, a line end or a NUL, which the format cannot carry.
bool WriteServerConfig(const QList<ServerConfigBlock> &blocks, QString *error = nullptr);

struct LocalLoginValues {
    QString firstName, lastName, userName, password, serverLocation, stationId, orviId;
};
// Reads "<userName>_LocalLogin.orvi". Only keys found are written into `values`;
// `status` becomes -1 when the file cannot be opened (or the name is refused) and 0
// when a "Date Time" line was read, else it keeps the caller's value.
void ReadLocalLogin(const QString &userName, LocalLoginValues &values, int &status);
// Writes that file (owner-only: it holds a password), every value scrambled.
bool WriteLocalLogin(const LocalLoginValues &values, const QDate &date, QString *error = nullptr);

// Replaces the value of `name` in "<identity>.autologin" when the file exists.
void SetAutoLoginValue(const QString &identity, const QString &name, const QString &value);

// Present for the server list and the per-user start files, not called by the console.
void LoadServerList(QComboBox *serverLocationCb, ServerHostList &hosts, QLabel *instanceCountLabel,
                    int instanceNumber);
void CreateAutoLoginFile(const QString &identity, QComboBox *serverLocationCb);
QString ReadAutoLoginProcessId(const QString &path);
void CreateInstanceParamFile(int instanceNumber, QComboBox *serverLocationCb);
