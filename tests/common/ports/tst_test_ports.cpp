// The ports the tests reserve for their listeners: a block is found wherever the
// range still holds one, however crowded, and a search leaves nothing of its own
// reserved but what it returns. Reservations live in a folder of this test's own.

#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include <unistd.h>

class TestTestPorts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void blockInACrowdedRange();
    void noBlockLeavesNothingHeld();

private:
    // Reserves the ports of the range that `taken` names for a process that runs
    // on (this test's parent).
    void crowd(const std::function<bool(int)> &taken);
    // The ports whose reservation names this process.
    QList<int> heldByUs() const;

    QTemporaryDir m_tmp;
    QString m_dir;
};

namespace {
constexpr int First = 20000;
constexpr int Count = 12000;
}

void TestTestPorts::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
    m_dir = m_tmp.path() + "/orvi-test-ports";
}

void TestTestPorts::crowd(const std::function<bool(int)> &taken)
{
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
    const QByteArray other = QByteArray::number(qint64(::getppid()));
    for (int port = First; port < First + Count; ++port) {
        if (!taken(port))
            continue;
        QFile f(m_dir + '/' + QString::number(port));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(other);
    }
}

QList<int> TestTestPorts::heldByUs() const
{
    const QByteArray us = QByteArray::number(qint64(::getpid()));
    QList<int> out;
    for (const QString &name : QDir(m_dir).entryList(QDir::Files)) {
        QFile f(m_dir + '/' + name);
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == us)
            out << name.toInt();
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Five gaps of seventeen in twelve thousand reserved ports: the block is one of
// them, held by this process until it is given back.
void TestTestPorts::blockInACrowdedRange()
{
    const QList<int> gaps{20500, 23111, 26000, 28777, 31900};
    crowd([&gaps](int port) {
        return std::none_of(gaps.begin(), gaps.end(), [port](int gap) { return port >= gap && port < gap + 17; });
    });
    const int first = TestEnv::freePortBlock(17);
    QVERIFY2(gaps.contains(first), qPrintable(QString::number(first)));
    QList<int> block;
    for (int i = 0; i < 17; ++i)
        block << first + i;
    QCOMPARE(heldByUs(), block);
    TestEnv::releasePorts(quint16(first), 17);
    QCOMPARE(heldByUs(), QList<int>());
}

// Every seventeenth port taken, so that the gaps hold sixteen, and fifteen at
// the top of the range, which with the sixteen at its bottom a block does not
// wrap round to join: no block, and the runs tried on the way are given back.
void TestTestPorts::noBlockLeavesNothingHeld()
{
    crowd([](int port) { return (port - First) % 17 == 16; });
    QCOMPARE(TestEnv::freePortBlock(17), quint16(0));
    QCOMPARE(heldByUs(), QList<int>());
}

QTEST_MAIN(TestTestPorts)
#include "tst_test_ports.moc"
