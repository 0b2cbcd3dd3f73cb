// Opening a station by its tile.

#include "CBufferStatistics.h"
#include "ChannelArea.h"
#include "ManagerWindow.h"
#include "ProcessControl.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestSelection : public QObject
{
    Q_OBJECT
private slots:
    void openStation();
    void stationNotYetHeard();
    void consolesOfSelectedStationEnd_data();
    void consolesOfSelectedStationEnd();
    void sameTileTwice();
    void stationWithoutInstances();
    void tileOfUnknownStation();
    void listChangeRebuildsTiles();
};

namespace {
const QByteArray kTwoStations = "A 127.0.0.9\nB 127.0.0.10\n";
}

// The click selects the tile's station, widens the window to the channel area
// and builds one row of controls per running instance.
void TestSelection::openStation()
{
    ManagerWindow m(kTwoStations);
    ServerDialog *w = m.window();
    ServerInfo &b = Stations().serverList[1];
    b.firstCount = 3;
    b.messagePort = 4321;
    w->m_bufferStatistics[2]->show();
    ManagerWindow::click(m.tile(1));

    QCOMPARE(w->m_selectedAddress, QStringLiteral("127.0.0.10"));
    QCOMPARE(w->m_selectedStationId, QStringLiteral("B"));
    QCOMPARE(w->m_selectedPort, 4321);
    QCOMPARE(w->m_selectedIndex, 1);
    QCOMPARE(w->width(), 1100);
    QVERIFY(m.ui().channelsFrame->isVisible());
    QCOMPARE(m.ui().label_4->text(), QStringLiteral("B (127.0.0.10)"));
    QVERIFY(!w->m_bufferStatistics[2]->isVisible());
    QCOMPARE(m.tile(1)->styleSheet(), QString::fromLatin1(TileLook::Selected));
    QCOMPARE(m.tile(0)->styleSheet(), QString::fromLatin1(TileLook::Plain));

    QTableWidget *t = m.ui().channelsDetailsTable;
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(w->m_instanceCount, 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            QCOMPARE(t->item(row, column)->text(), QStringLiteral("--"));
        QStringList texts, tips;
        for (QPushButton *b : t->cellWidget(row, 4)->findChildren<QPushButton *>()) {
            texts << b->text();
            tips << b->toolTip();
        }
        QCOMPARE(texts, QStringList({"Config", "Delete", " R ", " C ", " S ", " T ", " M "}));
        QCOMPARE(tips, QStringList({"", "", "Refresh ORVI", "Change Call Status", "Buffer Statistics",
                                    "Generate Tone", "Generate Message"}));
        QVERIFY(w->m_instanceRows[size_t(row)].meters);
    }
    QVERIFY(w->m_pInstanceTableTimer->isActive());
    QCOMPARE(w->m_pInstanceTableTimer->interval(), Timings::ms(Timings::InstanceTableRefresh));
}

// A station read from "Servers.ini" carries the configured message port before
// any datagram of it, so a click on its tile selects that port.
void TestSelection::stationNotYetHeard()
{
    ManagerWindow m(kTwoStations);
    QCOMPARE(Stations().serverList[0].messagePort, int(m.messagePort()));
    ManagerWindow::click(m.tile(0));
    QCOMPARE(m.window()->m_selectedAddress, QStringLiteral("127.0.0.9"));
    QCOMPARE(m.window()->m_selectedPort, int(m.messagePort()));
}

void TestSelection::consolesOfSelectedStationEnd_data()
{
    QTest::addColumn<int>("second");
    QTest::newRow("another tile") << 1;
    QTest::newRow("the same tile") << 0;
}

// A click ends the consoles the manager started for the station selected so far
// and empties their slots; a slot that is not "<text>$<id>" stays, and a process
// the manager did not start is never ended.
void TestSelection::consolesOfSelectedStationEnd()
{
    QFETCH(int, second);
    ManagerWindow m(kTwoStations);
    ManagerWindow::click(m.tile(0));
    const qint64 ours = ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("30")});
    QProcess foreign;
    foreign.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(ours > 0 && foreign.waitForStarted());
    auto &consoles = Stations().serverList[0].consoleSlots;
    consoles[1] = "JUX$" + QString::number(ours);
    consoles[2] = "JUX$" + QString::number(foreign.processId());
    consoles[3] = QStringLiteral("JUX$1$2");
    consoles[16] = QStringLiteral("JUX$none");

    ManagerWindow::click(m.tile(second));
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(ours));
    QCOMPARE(foreign.state(), QProcess::Running);
    QCOMPARE(consoles[1], QString());
    QCOMPARE(consoles[2], QString());
    QCOMPARE(consoles[3], QStringLiteral("JUX$1$2"));
    QCOMPARE(consoles[16], QString());
    foreign.kill();
    foreign.waitForFinished();
}

// A second click on the same tile replaces the refresh timer, never doubles it.
void TestSelection::sameTileTwice()
{
    ManagerWindow m(kTwoStations);
    Stations().serverList[0].firstCount = 2;
    ManagerWindow::click(m.tile(0));
    QPointer<QTimer> first = m.window()->m_pInstanceTableTimer;
    ManagerWindow::click(m.tile(0));
    QVERIFY(!first);
    QCOMPARE(m.window()->findChildren<QTimer *>().count(m.window()->m_pInstanceTableTimer), 1);
    QVERIFY(m.window()->m_pInstanceTableTimer->isActive());
    QCOMPARE(m.ui().channelsDetailsTable->rowCount(), 2);
}

void TestSelection::stationWithoutInstances()
{
    ManagerWindow m(kTwoStations);
    ManagerWindow::click(m.tile(1));
    QCOMPARE(m.ui().channelsDetailsTable->rowCount(), 0);
    QVERIFY(m.window()->m_pInstanceTableTimer->isActive());
}

// A tile whose station the lists no longer hold selects nothing: the operator is
// told and no rows are built.
void TestSelection::tileOfUnknownStation()
{
    ManagerWindow m(kTwoStations);
    ScriptedDialogs dialogs;
    Stations().clear();
    // The channel area of the station shown before is no longer shown.
    Channels().channelAreaFlag = true;
    ManagerWindow::click(m.tile(0));
    QCOMPARE(dialogs.texts(), QStringList({"currentServerIndex =-1"}));
    QVERIFY(!Channels().channelAreaFlag);
    QCOMPARE(m.window()->m_selectedIndex, -1);
    QCOMPARE(m.window()->m_selectedAddress, QStringLiteral("127.0.0.9"));
    QCOMPARE(m.window()->width(), 1100);
    QCOMPARE(m.ui().channelsDetailsTable->rowCount(), 16);
}

// The tiles are rebuilt from "Servers.ini" only after discovery added a station,
// and the new tiles open their station like the first ones.
void TestSelection::listChangeRebuildsTiles()
{
    ManagerWindow m(kTwoStations);
    QPointer<QToolButton> before = m.tile(0);
    QSignalSpy ticks(m.window()->m_pCpuTimer, &QTimer::timeout);
    QTRY_VERIFY(ticks.count() >= 2);
    QCOMPARE(m.tile(0), before.data());

    auto station = m.station("127.0.0.2", 1);
    QVERIFY(station);
    QTRY_COMPARE(m.tileCount(), 3);
    QVERIFY(!before);
    QCOMPARE(m.tile(0)->property("IPADDR").toString(), QStringLiteral("127.0.0.2"));
    ManagerWindow::click(m.tile(0));
    QCOMPARE(m.window()->m_selectedIndex, 2);
    QCOMPARE(m.ui().channelsDetailsTable->rowCount(), 1);
}

QTEST_MAIN(TestSelection)
#include "tst_selection.moc"
