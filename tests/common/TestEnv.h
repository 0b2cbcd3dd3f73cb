#pragma once
#include <QString>
#include <QTemporaryDir>

// Gives a test its own application-data, common-data and documents folders and
// its own configuration file, so tests never touch the user's files or each other's.
class TestEnv
{
public:
    TestEnv();
    ~TestEnv();
    QString root() const { return m_dir.path(); }
    QString appData() const { return m_dir.path() + "/appdata"; }
    QString commonData() const { return m_dir.path() + "/common"; }
    QString documents() const { return m_dir.path() + "/documents"; }

    // A TCP port on loopback that was free a moment ago.
    static quint16 freePort();
    // A UDP port that was free a moment ago.
    static quint16 freeUdpPort();
    // The first of `count` consecutive TCP ports that were free a moment ago; 0
    // when the whole range holds no such block.
    static quint16 freePortBlock(int count);
    // Gives back ports this process reserved, once nothing of its test uses them
    // any more: a reservation otherwise lasts as long as the process.
    static void releasePorts(quint16 first, int count = 1);

private:
    QTemporaryDir m_dir;
};
