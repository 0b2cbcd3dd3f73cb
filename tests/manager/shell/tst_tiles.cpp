// The server panel while the manager runs: counts, looks, hiding the channel
// area, removing dead stations and the tile filters.

#include "CBufferStatistics.h"
#include "ManagerWindow.h"
#include "PlayController.h"
#include "ProcessControl.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationProbe.h"
#include "Timings.h"

#include <QImage>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class TestTiles : public QObject
{
    Q_OBJECT
private slots:
    void countLabels();
    void countChangeRepaintsLabelAlone();
    void looksOfLiveStation_data();
    void looksOfLiveStation();
    void quietDeadStationTakesTheProbe();
    void hideChannelsArea();
    void removeDeadStations_data();
    void removeDeadStations();
    void filters_data();
    void filters();
};

void TestTiles::countLabels()
{
    ManagerWindow m("A 127.0.0.9\nB 127.0.0.10\n");
    ServerInfo &b = Stations().serverList[1];
    b.firstCount = 4;
    b.secondCount = 1;
    QTRY_COMPARE(m.counts(1), QStringLiteral("4\nRunning Instances\n1\n On Call"));
    QCOMPARE(m.counts(0), QStringLiteral("0\nRunning Instances\n0\n On Call"));
    // Tiles made again from the list file start with their own text; counts that
    // did not change since still reach them.
    m.window()->m_serverListChanged = true;
    QVERIFY(QMetaObject::invokeMethod(m.window(), "UpdateCpuPower"));
    QCOMPARE(m.counts(1), QStringLiteral("0\nRunning Instances,\n0\n On Call"));
    QTRY_COMPARE(m.counts(1), QStringLiteral("4\nRunning Instances\n1\n On Call"));
}

namespace {
// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    int painted = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted += event->type() == QEvent::Paint;
        return false;
    }
};
}

void TestTiles::countChangeRepaintsLabelAlone()
{
    ManagerWindow m("A 127.0.0.9\nB 127.0.0.10\n");
    QVERIFY(QTest::qWaitForWindowExposed(m.window()));
    QWidget *label = m.ui().serversTable->cellWidget(1, 2);
    QVERIFY(label);
    QTRY_COMPARE(m.counts(1), QStringLiteral("0\nRunning Instances\n0\n On Call"));
    QTest::qWait(50);
    PaintCounter table, counts;
    m.ui().serversTable->viewport()->installEventFilter(&table);
    label->installEventFilter(&counts);
    Stations().serverList[1].secondCount = 1;
    QTRY_COMPARE(m.counts(1), QStringLiteral("0\nRunning Instances\n1\n On Call"));
    QTRY_VERIFY(counts.painted > 0);
    QCOMPARE(table.painted, 0);
    // As drawn: the white of its sheet behind dark text.
    const QImage drawn = label->grab().toImage();
    QCOMPARE(drawn.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            dark += qGray(drawn.pixel(x, y)) < 128;
    QVERIFY(dark > 20);
}

void TestTiles::looksOfLiveStation_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("no channels") << 2 << QList<int>() << TileLook::Healthy << "";
    QTest::newRow("running channels") << 0 << QList<int>{1, 5} << TileLook::Healthy << "";
    QTest::newRow("stopped, calls") << 2 << QList<int>{2, 1} << TileLook::Warning << "2:Dead\n1:Stopped";
    QTest::newRow("recovering") << 0 << QList<int>{4} << TileLook::Warning << "1:Recovering";
    QTest::newRow("stopped and recovering") << 0 << QList<int>{2, 2, 4} << TileLook::Warning
                                            << "2:Stopped1:Recovering";
    QTest::newRow("dead channel only") << 0 << QList<int>{3} << TileLook::Warning << "";
}

// A station heard within the liveness time looks healthy, or warns when one of
// its channels is stopped, dead or recovering.
void TestTiles::looksOfLiveStation()
{
    QFETCH(int, second);
    QFETCH(QList<int>, states);
    QFETCH(QString, icon);
    QFETCH(QString, toolTip);
    ManagerWindow m("A 127.0.0.9\n");
    ServerInfo &a = Stations().serverList[0];
    a.secondCount = second;
    for (int i = 0; i < states.size(); ++i)
        a.channels[quint64(i + 1)].state = states.at(i);
    Stations().lastSeen.insert(a.address, StationClockMs());
    QTRY_VERIFY(ManagerWindow::shows(m.tile(0), icon.toLatin1()));
    QCOMPARE(m.tile(0)->toolTip(), toolTip);
    QCOMPARE(Stations().serverList[0].alive, 1);
}

// A station already dead that stays quiet still takes the probe thread at each
// liveness pass (the probe only sets its client up and closes it), keeps the dead
// look, and is sent nothing.
void TestTiles::quietDeadStationTakesTheProbe()
{
    ManagerWindow m("A 127.0.0.9\n");
    QSignalSpy started(&ProbeThread(), &QThread::started);
    QSignalSpy probed(&ProbeThread(), &ServerStatusDetectionThread::Probed);
    ServerInfo &a = Stations().serverList[0];
    QCOMPARE(a.alive, 0);
    Stations().lastSeen.insert(a.address, StationClockMs() - 2 * Timings::ms(Timings::StationQuiet));
    QTRY_VERIFY(started.count() >= 2);
    QTRY_VERIFY(!ProbeThread().isRunning());
    QCOMPARE(probed.count(), 0);
    QCOMPARE(Stations().serverList[0].alive, 0);
    QVERIFY(ManagerWindow::shows(m.tile(0), TileLook::Dead));
}

// "Hide" collapses the open station's area, stops its refresh, closes its
// statistics and ends its consoles; the selection stays. On the narrow window
// the same step does nothing.
void TestTiles::hideChannelsArea()
{
    ManagerWindow m("A 127.0.0.9\nB 127.0.0.10\n");
    ServerDialog *w = m.window();
    Stations().serverList[0].firstCount = 1;
    ManagerWindow::click(m.tile(0));
    const qint64 console = ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("30")});
    Stations().serverList[0].consoleSlots[1] = "JUX$" + QString::number(console);
    w->m_bufferStatistics[0]->show();

    QTest::mouseClick(m.ui().saveConfigTb_2, Qt::LeftButton);
    QCOMPARE(w->width(), 400);
    QVERIFY(!m.ui().channelsFrame->isVisible());
    QVERIFY(!w->m_pInstanceTableTimer->isActive());
    QVERIFY(!w->m_bufferStatistics[0]->isVisible());
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(console));
    QCOMPARE(Stations().serverList[0].consoleSlots[1], QString());
    QCOMPARE(w->m_selectedIndex, 0);

    // Removing dead stations hides the area first; already narrow, nothing ends.
    const qint64 kept = ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("30")});
    Stations().serverList[0].consoleSlots[2] = "JUX$" + QString::number(kept);
    ScriptedDialogs dialogs;
    dialogs.answer(1);
    QTest::mouseClick(m.ui().refreshServerBtn, Qt::LeftButton);
    QCOMPARE(Stations().serverList.size(), 0);
    QVERIFY(ProcessControl::IsLaunchedAndRunning(kept));
    ProcessControl::EndLaunched(kept);
}

void TestTiles::removeDeadStations_data()
{
    QTest::addColumn<QString>("dead");
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("message");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QList<int>>("tiles");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("selected");
    const QStringList question{"Do you want to remove Dead Servers?"};
    const QStringList all{"127.0.0.20", "127.0.0.30", "127.0.0.10"};
    const QByteArray allFile = "C 127.0.0.10\nA 127.0.0.20\nB 127.0.0.30\n";
    QTest::newRow("none dead") << "" << "127.0.0.20" << 0 << QStringList{"No Dead Server is identified."} << all
                               << QList<int>{2, 0, 1} << allFile << 0;
    QTest::newRow("answer no") << "127.0.0.30" << "127.0.0.20" << 2 << question << all << QList<int>{2, 0, 1}
                               << allFile << 0;
    QTest::newRow("selection kept") << "127.0.0.30" << "127.0.0.10" << 1 << question
                                    << QStringList{"127.0.0.20", "127.0.0.10"} << QList<int>{1, 0}
                                    << QByteArray("C 127.0.0.10\nA 127.0.0.20") << 1;
    QTest::newRow("selected removed") << "127.0.0.20" << "127.0.0.20" << 1 << question
                                      << QStringList{"127.0.0.30", "127.0.0.10"} << QList<int>{1, 0}
                                      << QByteArray("C 127.0.0.10\nB 127.0.0.30") << -1;
}

// "Refresh" removes the dead stations after asking: from every list, the
// last-seen table, the tiles and "Servers.ini" (one line per station, none after
// the last); the selection follows its station to its new server index.
void TestTiles::removeDeadStations()
{
    QFETCH(QString, dead);
    QFETCH(QString, select);
    QFETCH(int, answer);
    QFETCH(QStringList, message);
    QFETCH(QStringList, addresses);
    QFETCH(QList<int>, tiles);
    QFETCH(QByteArray, file);
    QFETCH(int, selected);
    ManagerWindow m("A 127.0.0.20\nB 127.0.0.30\n");
    ServerInfo heard;
    heard.stationId = "C";
    heard.address = QStringLiteral("127.0.0.10");
    heard.alive = 1;
    PlayController::AddServer(heard);   // as discovery adds it: its tile comes first
    StationLists &s = Stations();
    for (ServerInfo &station : s.serverList) {
        const bool gone = station.address == dead;
        station.alive = gone ? 0 : 1;
        // Heard an hour ago, or (staying fresh) an hour from now.
        s.lastSeen.insert(station.address, StationClockMs() + (gone ? -3600000 : 3600000));
    }
    QTRY_COMPARE(m.tileCount(), 3);
    ManagerWindow::click(m.tileFor(select));

    ScriptedDialogs dialogs;
    dialogs.answer(answer);
    QTest::mouseClick(m.ui().refreshServerBtn, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), message);
    QCOMPARE(s.addressList, addresses);
    QCOMPARE(s.indexList, tiles);
    QCOMPARE(ManagerWindow::serversIni(), file);
    QCOMPARE(m.window()->m_selectedIndex, selected);
    QCOMPARE(s.lastSeen.contains(dead), dead.isEmpty() ? false : answer != 1);
    QCOMPARE(m.tileCount(), tiles.size());
    for (int row = 0; row < tiles.size(); ++row) {
        QCOMPARE(m.tile(row)->property("IPADDR").toString(), s.serverList.at(tiles.at(row)).address);
        QCOMPARE(m.tile(row)->styleSheet() == QString::fromLatin1(TileLook::Selected),
                 s.serverList.at(tiles.at(row)).address == select);
    }
    if (answer == 1) {
        // The rebuilt tiles open their stations.
        ManagerWindow::click(m.tile(0));
        QCOMPARE(m.window()->m_selectedIndex, tiles.at(0));
    }
}

void TestTiles::filters_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("icon");
    QTest::newRow("dead") << "ViewDeadChannels" << QStringList{"127.0.0.9"} << TileLook::Dead;
    QTest::newRow("active") << "ViewActiveChannels" << QStringList{"127.0.0.10"} << TileLook::Healthy;
    QTest::newRow("unconfigured") << "ViewUnconfiguredChannels" << QStringList{"127.0.0.11"} << TileLook::Healthy;
    QTest::newRow("all") << "ViewAllServers" << QStringList{"127.0.0.9", "127.0.0.10", "127.0.0.11"} << QString();
}

// The tile filters no control reaches: each rebuilds the panel from the stations
// that pass and keeps the timers running.
void TestTiles::filters()
{
    QFETCH(QString, slot);
    QFETCH(QStringList, shown);
    QFETCH(QString, icon);
    ManagerWindow m("A 127.0.0.9\nB 127.0.0.10\nC 127.0.0.11\n");
    StationLists &s = Stations();
    s.serverList[1].alive = 1;
    s.serverList[1].firstCount = 2;
    s.serverList[2].alive = 1;
    QVERIFY(QMetaObject::invokeMethod(m.window(), slot.toLatin1()));
    QStringList addresses;
    for (int row = 0; row < m.tileCount(); ++row) {
        addresses << m.tile(row)->property("IPADDR").toString();
        if (!icon.isEmpty())
            QVERIFY(ManagerWindow::shows(m.tile(row), icon.toLatin1()));
    }
    QCOMPARE(addresses, shown);
    QVERIFY(m.window()->m_pStatusTimer->isActive());
    QVERIFY(m.window()->m_pCpuTimer->isActive());
    ManagerWindow::click(m.tile(0));
    QCOMPARE(m.window()->m_selectedAddress, shown.first());
}

QTEST_MAIN(TestTiles)
#include "tst_tiles.moc"
