#include "ManagerWindow.h"

#include "Config.h"
#include "ManagerStart.h"
#include "MyDialog.h"
#include "PlayController.h"
#include "ProcessControl.h"
#include "QuitSignals.h"
#include "Program.h"
#include "ServerDialog.h"
#include "ShownPictures.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

// A default argument stays null on its way through Start, so no Servers.ini is written; an empty
// but non-null array writes an empty file.
ManagerWindow::ManagerWindow(const QByteArray &serversIni)
    : ManagerWindow(Start{serversIni, {}, TuningScreen::Built, true})
{
}

ManagerWindow::ManagerWindow(const Start &start)
{
    const QByteArray &serversIni = start.serversIni;
    Program::set(OrviProgram::Manager);
    // Set before the windows are built, so that whatever start-up reads is already the short
    // value.
    for (const auto &t : {std::pair{Timings::TuningScreenSettle, 0}, {Timings::StartScreenSettle, 0},
                          {Timings::StatusFirst, 50}, {Timings::StatusInterval, 100}, {Timings::ServerListCheck, 100},
                          {Timings::FirstScreenRefresh, 50}, {Timings::InstanceTableRefresh, 50},
                          {Timings::StationQuiet, 500}, {Timings::ProbeAck, 500}, {Timings::ConnectAttempt, 300},
                          {Timings::DiscoveryRetry, 100}})
        Timings::set(t.first, t.second);
    m_discoveryPort = TestEnv::freeUdpPort();
    qputenv("ORVI_DISCOVERY_PORT", QByteArray::number(m_discoveryPort));
    chooseStationPorts();
    if (!serversIni.isNull()) {
        // QFile creates a missing file but not its missing folders, so the path is made first.
        QDir().mkpath(QFileInfo(serversIniPath()).path());
        QFile f(serversIniPath());
        f.open(QIODevice::WriteOnly);
        f.write(serversIni);
    }
    // Runs after Servers.ini is written, so the callback may replace that file too, and before the
    // windows exist. An empty std::function tests false and is skipped; calling it would throw.
    if (start.files)
        start.files(m_env);
    Stations().clear();
    // Discovery hears from the moment its socket is bound.
    bool listening = false;
    // The lambda writes to a local variable, so its connection must not outlast this constructor.
    // The guard is its context object: declared after `listening`, it is destroyed first and takes
    // the connection with it.
    QObject guard;
    QObject::connect(&PlayThread(), &PlayController::Listening, &guard, [&listening](quint16 port) {
        listening = port != 0;
    });
    // Through main()'s own start: the hidden tuning screen built whole, then the
    // main window. Tests that never open the screen only make it.
    if (start.tuningScreen == TuningScreen::Built) {
        m_window = StartManagerWindows();
    } else {
        CreateTuningScreen();
        m_window = BuildMainWindow();
    }
    if (start.shown)
        m_window->show();
    // The wait keeps the event loop running, through which the signal can arrive. A timeout only
    // warns, and the test goes on with a window that may hear no station.
    if (!QTest::qWaitFor([&listening] { return listening; }, StepWaitMs))
        QWARN("discovery did not start listening");
}

ManagerWindow::~ManagerWindow()
{
    // The manager goes first, while its ports, environment and folder are still in place; m_env,
    // being a member, is destroyed only after this whole body.
    ReleaseManager();
    // The requests to end this window took (InstallWaysOut) go with it: the
    // next test's questions and station commands are not those of a manager
    // whose end has begun.
    QuitSignals::Remove();
    // An announcement heard just before discovery stopped must not reach the
    // next test's lists.
    QCoreApplication::removePostedEvents(&PlayThread());
    Stations().clear();
    for (const char *name : {"ORVI_DISCOVERY_PORT", "ORVI_SERVICE_PORT", "ORVI_ENGINE_BASE_PORT"})
        qunsetenv(name);
    // The stand-ins of the window have ended: a test that opens many windows
    // does not hold all their ports to its end.
    if (m_discoveryPort)
        TestEnv::releasePorts(m_discoveryPort);
    releaseStationPorts();
}

void ManagerWindow::chooseStationPorts()
{
    // On the first call the ports are still 0 and nothing is given back; on a retry the refused
    // ones are returned before others are picked.
    releaseStationPorts();
    m_messagePort = TestEnv::freePort();
    m_servicePort = TestEnv::freePort();
    // Seventeen ports in a row: with a base of 40000 the block is 40000 to 40016, and instance 16
    // listens on 40016. A base of 0 counts as no block found.
    m_engineBase = TestEnv::freePortBlock(EnginePorts);
    Config::setOverride(QStringLiteral("Station/MessagePort"), m_messagePort);
    qputenv("ORVI_SERVICE_PORT", QByteArray::number(m_servicePort));
    qputenv("ORVI_ENGINE_BASE_PORT", QByteArray::number(m_engineBase));
}

void ManagerWindow::releaseStationPorts()
{
    for (quint16 port : {m_messagePort, m_servicePort})
        if (port)
            TestEnv::releasePorts(port);
    if (m_engineBase > 0)
        TestEnv::releasePorts(quint16(m_engineBase), EnginePorts);
    // Zero marks a port as not held, so a second release, as in the destructor after a retry,
    // gives nothing back twice.
    m_messagePort = m_servicePort = 0;
    m_engineBase = 0;
}

// Makes up to three attempts, filling the ports into its own copy of the options each time.
// Stations of one window share these ports and differ by address.
std::unique_ptr<StationStandin> ManagerWindow::startStation(StationStandin::Options o, bool engines)
{
    // Ports found free a moment ago can be taken by a program running beside this
    // test before the stand-in binds them: while no station of this window runs
    // on them yet, they are chosen anew and the manager told, as its settings and
    // environment tell it.
    QString why;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            // Once a station has started, the ports stay fixed for this window's life: new ones
            // would point the manager away from the station already running. A later station
            // therefore gets a single attempt.
            if (m_stationStarted)
                break;
            chooseStationPorts();
        }
        o.messagePort = m_messagePort;
        o.servicePort = m_servicePort;
        o.engineBase = engines ? m_engineBase : 0;
        // Without a block the attempt is spent, and the next one looks for ports again; a station
        // without engines skips this check.
        if (engines && m_engineBase == 0) {
            why = QStringLiteral("no %1 consecutive free ports for its engines").arg(EnginePorts);
            continue;
        }
        auto s = std::make_unique<StationStandin>(o);
        if (s->start()) {
            m_stationStarted = true;
            return s;
        }
        why = s->errorString();
    }
    QWARN(qPrintable(QStringLiteral("stand-in station on %1 did not start: %2").arg(o.address.toString(), why)));
    return nullptr;
}

StartScreenUi &ManagerWindow::ui() const
{
    return g_StartScreenUi;
}

std::unique_ptr<StationStandin> ManagerWindow::station(const char *address, int instances,
                                                      const QByteArray &stationId)
{
    StationStandin::Options o;
    o.address = QHostAddress(QString::fromLatin1(address));
    o.stationId = stationId;
    o.instances = instances;
    o.discoveryPort = m_discoveryPort;
    o.intervalMs = 50;
    return startStation(o, true);
}

std::unique_ptr<StationStandin> ManagerWindow::openStation(const char *address, int instances)
{
    auto s = station(address, instances);
    if (!s)
        return nullptr;
    if (!QTest::qWaitFor([this, address] { return tileFor(QString::fromLatin1(address)) != nullptr; }, StepWaitMs))
        QWARN(qPrintable(QStringLiteral("station %1 was not listed").arg(QLatin1String(address))));
    else if (!clickOpen(QString::fromLatin1(address)))
        QWARN(qPrintable(QStringLiteral("station %1 was not opened").arg(QLatin1String(address))));
    return s;
}

// Both conditions are needed: with another station open the index is already 0 or more, and only
// the address tells that the selection has moved.
bool ManagerWindow::clickOpen(const QString &address)
{
    QToolButton *tile = tileFor(address);
    if (!tile)
        return false;
    click(tile);
    return QTest::qWaitFor(
        [this, &address] { return window()->m_selectedIndex >= 0 && window()->m_selectedAddress == address; },
        StepWaitMs);
}

std::unique_ptr<StationStandin> ManagerWindow::openEnginelessStation()
{
    // Sixteen engine ports fewer leave less to race other programs for.
    StationStandin::Options o;
    o.address = QHostAddress(QStringLiteral("127.0.0.2"));
    o.discoveryPort = m_discoveryPort;
    o.intervalMs = 50;
    auto s = startStation(o, false);
    if (!s)
        return nullptr;
    if (!QTest::qWaitFor([this] { return tileFor(QStringLiteral("127.0.0.2")) != nullptr; }, StepWaitMs)) {
        QWARN("station 127.0.0.2 was not listed");
        return nullptr;
    }
    if (!clickOpen(QStringLiteral("127.0.0.2"))) {
        QWARN("station 127.0.0.2 could not be selected");
        return nullptr;
    }
    // Stopped once the station is open, so that the periodic refresh does not change the instance
    // table under the test.
    window()->m_pInstanceTableTimer->stop();
    return s;
}

void ManagerWindow::chooseFromContextMenu(QWidget *widget, const QString &text)
{
    // The menu runs modally: the entry is clicked from inside it.
    bool chosen = false;
    // Queued before the event is sent, because sendEvent does not return while the menu is open;
    // the zero timer fires in the menu's own event loop.
    QTimer::singleShot(0, [&chosen, text] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                chosen = true;
                return;
            }
        }
        // Without this an absent entry would leave the modal menu open and sendEvent would never
        // return.
        menu->close();
    });
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    if (!chosen)
        QWARN(qPrintable(QStringLiteral("no entry \"%1\" in the context menu").arg(text)));
}

void ManagerWindow::chooseFromMenu(QMenu *menu, const QString &text)
{
    menu->popup(QPoint(10, 10));
    // popup() returns at once, unlike a modal menu, so the click has to wait until the menu is on
    // screen.
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, StepWaitMs))
        QWARN("menu did not open");
    for (QAction *a : menu->actions())
        if (a->text() == text)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

int ManagerWindow::tileCount() const
{
    return g_StartScreenUi.serversTable->rowCount();
}

// Null when the row has no widget in column 1 or it is not a tool button; the count label sits
// beside it in column 2.
QToolButton *ManagerWindow::tile(int row) const
{
    return qobject_cast<QToolButton *>(g_StartScreenUi.serversTable->cellWidget(row, 1));
}

QToolButton *ManagerWindow::tileFor(const QString &address) const
{
    return g_StartScreenUi.TileFor(address);
}

QString ManagerWindow::counts(int row) const
{
    auto *label = qobject_cast<QLabel *>(g_StartScreenUi.serversTable->cellWidget(row, 2));
    return label ? label->text() : QString();
}

bool ManagerWindow::shows(QToolButton *tile, const char *path)
{
    // A missing tile counts as not showing the image, so the result of tileFor can be passed in
    // unchecked.
    if (!tile)
        return false;
    return IconShows(tile->icon(), QString::fromLatin1(path));
}

void ManagerWindow::click(QToolButton *tile)
{
    QTest::mouseClick(tile, Qt::LeftButton);
}

QString ManagerWindow::serversIniPath()
{
    return qEnvironmentVariable("ORVI_COMMON_DATA") + "/JUXLabs/ORVIManager/Servers.ini";
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ManagerWindow::serversIni()
{
    QFile f(serversIniPath());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The ManagerWindow constructor sets none of these four, so this may be called before or after it.
void ShortChannelWaits()
{
    Timings::set(Timings::ChannelSettle, 0);
    Timings::set(Timings::LoadingStatusPause, 0);
    Timings::set(Timings::StationAck, 1500);
    Timings::set(Timings::StationReceive, 700);
}

// The recorder is a member and so is in place before InstallWaysOut runs in the body. The sleep
// lasts ten minutes, long enough to be still running when the test looks at it.
ManagerEndWatch::ManagerEndWatch(ServerDialog *window)
    : console(ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("600")}))
{
    InstallWaysOut(window);
}

// The handlers are removed while the recorder still stands, as members go after the body. Quitting
// on the last closed window returns to Qt's default, and a console that never started (0 or less)
// is not ended.
ManagerEndWatch::~ManagerEndWatch()
{
    QuitSignals::Remove();
    QApplication::setQuitOnLastWindowClosed(true);
    if (console > 0)
        ProcessControl::EndLaunched(console);
}
