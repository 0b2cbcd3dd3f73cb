#pragma once
#include "EndRequests.h"
#include "StationStandin.h"
#include "TestEnv.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QMenu;
class QToolButton;
class ServerDialog;
struct StartScreenUi;

// The waits of a channel row's exchanges with a stand-in station, short: no
// settling pauses, and each answer bounded near what a loopback peer needs.
void ShortChannelWaits();

// The manager's windows built as start-up builds them (the hidden tuning screen
// whole, then the main window), in a test folder of their own, with short
// timings, and a discovery port, message port, service port and engine ports of
// their own.
class ManagerWindow
{
public:
    // How the hidden tuning screen is made: built whole before the window, as the
    // program does it, or made only, for tests that never open it.
    enum class TuningScreen { Built, MadeOnly };
    struct Start {
        QByteArray serversIni;                  // written as "Servers.ini" first unless null
        std::function<void(TestEnv &)> files;   // writes further files of the run before it starts
        TuningScreen tuningScreen = TuningScreen::Built;
        bool shown = true;                      // false: the test shows the window itself
    };
    // `serversIni` is written as "Servers.ini" first unless it is null.
    explicit ManagerWindow(const QByteArray &serversIni = QByteArray());
    explicit ManagerWindow(const Start &start);
    ~ManagerWindow();

    ServerDialog *window() const { return m_window; }
    StartScreenUi &ui() const;
    TestEnv &env() { return m_env; }
    quint16 discoveryPort() const { return m_discoveryPort; }
    quint16 messagePort() const { return m_messagePort; }
    quint16 servicePort() const { return m_servicePort; }
    int engineBase() const { return m_engineBase; }

    // A stand-in station on `address` that announces to this manager and
    // answers on its message port, its service port and its engine ports; started.
    // Null, with the reason on the test's output, when it could not be started.
    // `stationId` empty: the stand-in's own identifier.
    std::unique_ptr<StationStandin> station(const char *address, int instances = 0,
                                            const QByteArray &stationId = QByteArray());
    // The same, waited for until the manager lists it, and its tile clicked.
    std::unique_ptr<StationStandin> openStation(const char *address, int instances);
    // A station without engines at 127.0.0.2, opened and its instance table's
    // refresh stopped; null when it could not be opened.
    std::unique_ptr<StationStandin> openEnginelessStation();

    int tileCount() const;
    QToolButton *tile(int row) const;
    QToolButton *tileFor(const QString &address) const;
    // The text of the count label of a tile row.
    QString counts(int row) const;
    // True when the tile shows the image at `path`.
    static bool shows(QToolButton *tile, const char *path);
    // Clicks a tile as the user does.
    static void click(QToolButton *tile);
    // Opens the context menu of `widget` as a right click does and clicks the
    // entry `text` in it.
    static void chooseFromContextMenu(QWidget *widget, const QString &text);
    // Opens `menu` and clicks its entry `text`.
    static void chooseFromMenu(QMenu *menu, const QString &text);

    static QString serversIniPath();
    static QByteArray serversIni();

private:
    // Clicks the station's tile once and waits for the window to open that
    // station; false when it did not.
    bool clickOpen(const QString &address);
    // The engines of instances 1..16 listen on base + n: the base is kept free too.
    static constexpr int EnginePorts = 17;
    // Chooses the station's message, service and engine ports (giving back the
    // ones chosen before) and tells the manager of them.
    void chooseStationPorts();
    void releaseStationPorts();
    std::unique_ptr<StationStandin> startStation(StationStandin::Options o, bool engines);

    TestEnv m_env;
    quint16 m_discoveryPort = 0;
    quint16 m_messagePort = 0;
    quint16 m_servicePort = 0;
    int m_engineBase = 0;
    bool m_stationStarted = false;   // a station runs on the ports chosen
    ServerDialog *m_window = nullptr;
};

// The system's requests to end taken as the program takes them (InstallWaysOut),
// an end at once recorded instead of carried out, and a console the manager
// started (a `sleep`, greater than 0 once it runs): as they were again once the
// object goes.
class ManagerEndWatch
{
public:
    explicit ManagerEndWatch(ServerDialog *window);
    ~ManagerEndWatch();
    ManagerEndWatch(const ManagerEndWatch &) = delete;
    ManagerEndWatch &operator=(const ManagerEndWatch &) = delete;

    const qint64 console;

private:
    RecordedImmediateEnd m_recorded;
};
