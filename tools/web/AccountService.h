#pragma once
#include <QString>

// What the account service does for "deluserdetails.php" in the central database:
// the user of the station goes from `subscriber`, `orvimon`, `usrsec`,
// `userstatus` and `userImage`, from the phonebooks of the station's other users,
// and the user's own phonebook table is dropped. The rows go in one transaction;
// the table is dropped once they are gone.
namespace AccountService {

// Where the service's database is and the account it uses (which may delete rows
// and drop tables).
struct Database {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString name;
    QString user;
    QString password;
    bool isSet() const { return !name.isEmpty() && !user.isEmpty(); }
};

// Reads the group [Database] of an INI file: Host, Port, Name, User, Password.
// Not set (isSet() false) when the file lacks Name or User.
Database ReadSettings(const QString &path);

enum class Outcome { Deleted, NoSuchUser, Failed };

// Deletes `userId` of `stationId`; the reason of a failure in `error`. A user ID
// that cannot name a phonebook table (4 to 32 letters and digits) is no user.
Outcome DeleteUser(const Database &db, const QString &stationId, const QString &userId, QString *error = nullptr);

}
