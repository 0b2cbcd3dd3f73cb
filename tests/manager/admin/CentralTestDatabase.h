#pragma once
#include <QList>
#include <QString>
#include <QStringList>

typedef struct st_mysql MYSQL;

// A database of the test's own on the private server that CTest started (or the
// one in the folder ORVI_TEST_DATABASE_DIR names, set before the first): made from
// the schema of the given server (0 global, 1 North America), dropped again at the
// end. It points the manager's settings (database, password, hosts, ports) and the
// certificate folder at the private server and lets the internet check pass. Set
// up a TestEnv first: the settings and the registry go to its folders.
class CentralTestDatabase
{
public:
    explicit CentralTestDatabase(int serverIndex = 0);
    ~CentralTestDatabase();
    CentralTestDatabase(const CentralTestDatabase &) = delete;
    CentralTestDatabase &operator=(const CentralTestDatabase &) = delete;

    bool isReady() const { return m_admin != nullptr; }
    QString name() const { return m_name; }
    int port() const;
    QString tlsFolder() const;
    // The administrator account of the private server (a stand-in service uses it).
    QString adminUser() const;
    QString adminPassword() const;

    // Statements run by the administrator account inside this database.
    bool exec(const QString &sql);
    QList<QStringList> rows(const QString &sql);
    QString value(const QString &sql);   // first column of the first row
    int count(const QString &table);
    // The checksums of these tables ("a, b"), to tell whether anything changed;
    // a table that is not there fails the running test.
    QString checksum(const QString &tables);
    bool tableExists(const QString &table);

    // The manager's database user's connections on the server, for cutting them.
    void killManagerConnections();
    // Restarts the server of these databases on its port with the same data.
    static bool restartServer();

private:
    MYSQL *m_admin = nullptr;
    QString m_name;
};
