// The main window as start-up builds it: the form, the builders, the wiring,
// dragging, and the close button that ends the manager.

#include "CBufferStatistics.h"
#include "ChannelArea.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "OrviThermo.h"
#include "PlayController.h"
#include "ProcessControl.h"
#include "Program.h"
#include "ServerDialog.h"
#include "ServerDialogWiring.h"
#include "ShownPictures.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"
#include "TuningScreenUi.h"
#include "VUMeter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <csignal>

class TestStartScreen : public QObject
{
    Q_OBJECT
private slots:
    void formWidgets_data();
    void formWidgets();
    void formSettings();
    void formKeepsTheWindowName();
    void startupWindow();
    void menus();
    void wiring();
    void drag();
    void wideWindowTwice();
    void everyWayOutEndsConsoles_data();
    void everyWayOutEndsConsoles();
    void escapeKeepsManagerRunning();
    void tuningScreenBuiltFirst();
};

void TestStartScreen::formWidgets_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    const char *const rows[][3] = {
        {"headerFrame", "QFrame", "StartScreenDialog"},   {"closeTb", "QToolButton", "headerFrame"},
        {"label", "QLabel", "headerFrame"},               {"minimizeTb", "QToolButton", "headerFrame"},
        {"label_4", "QLabel", "headerFrame"},             {"label_2", "QLabel", "headerFrame"},
        {"thermo5", "QwtThermo", "StartScreenDialog"},    {"middleFrame", "QFrame", "StartScreenDialog"},
        {"tableFrame", "QFrame", "middleFrame"},          {"serversTable", "QTableWidget", "tableFrame"},
        {"dummyFrameTop", "QFrame", "tableFrame"},        {"dummyFrameBottom", "QFrame", "tableFrame"},
        {"refreshServerBtn", "QToolButton", "tableFrame"}, {"modesSeparator", "QFrame", "middleFrame"},
        {"channelsFrame", "QFrame", "middleFrame"},       {"channelsTableFrame", "QFrame", "channelsFrame"},
        {"channelsDetailsTable", "QTableWidget", "channelsTableFrame"},
        {"controlsFrame", "QFrame", "channelsFrame"},     {"saveConfigTb", "QToolButton", "controlsFrame"},
        {"loadConfigTb", "QToolButton", "controlsFrame"}, {"addChannelTb", "QToolButton", "controlsFrame"},
        {"deleteallTb", "QToolButton", "controlsFrame"},  {"frame", "QFrame", "channelsFrame"},
        {"saveConfigTb_2", "QToolButton", "frame"},       {"label_3", "QLabel", "frame"},
        {"footerFrame", "QFrame", "StartScreenDialog"},
    };
    for (const auto &r : rows)
        QTest::newRow(r[0]) << r[1] << r[2];
}

namespace {
// The manager's window as start-up has it once its form is applied and before the
// builders complete it (the first step of the window's start-up).
struct FormApplied {
    explicit FormApplied(const QString &name = QString())
    {
        Program::set(OrviProgram::Manager);
        window = CreateMainWindow();
        if (!name.isEmpty()) {
            // A window that has a name keeps it when the form is applied again.
            window->setObjectName(name);
            g_StartScreenUi.setupUi(window);
        }
    }
    ~FormApplied()
    {
        delete window;
        g_pServerDialog = nullptr;
    }
    ServerDialog *window = nullptr;
};
}

// Every widget of the form, by object name, class and parent, as the form makes
// it before the builders move anything.
void TestStartScreen::formWidgets()
{
    QFETCH(QString, className);
    QFETCH(QString, parent);
    FormApplied applied;
    QCOMPARE(g_pServerDialog, applied.window);
    QWidget *w = applied.window->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w);
    QVERIFY2(w->inherits(className.toLatin1()), w->metaObject()->className());
    QCOMPARE(w->parent()->objectName(), parent);
}

void TestStartScreen::formSettings()
{
    FormApplied applied;
    ServerDialog &window = *applied.window;
    StartScreenUi &form = g_StartScreenUi;
    QCOMPARE(window.objectName(), QStringLiteral("StartScreenDialog"));
    QCOMPARE(window.windowTitle(), QStringLiteral("ORVIManager"));
    QCOMPARE(window.size(), QSize(1016, 708));
    QCOMPARE(form.serversTable->columnCount(), 3);
    QCOMPARE(form.serversTable->rowCount(), 0);
    QCOMPARE(form.channelsDetailsTable->columnCount(), 5);
    QCOMPARE(form.channelsDetailsTable->rowCount(), 16);
    QStringList headers;
    for (int c = 0; c < 5; ++c)
        headers << form.channelsDetailsTable->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"Ins. No.", "ORVI ID", "Name", "Status", "Action"}));
    QCOMPARE(form.channelsDetailsTable->verticalHeaderItem(15)->text(), QStringLiteral("New Row"));
    auto *thermo = qobject_cast<OrviThermo *>(form.thermo5);
    QCOMPARE(thermo->fillColor(), QColor(85, 255, 0));
    QCOMPARE(thermo->alarmColor(), QColor(255, 0, 0));
    // The form's pictures are relative file names that the working folder lacks.
    QVERIFY(form.label_2->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(window.windowIcon().pixmap(16, 16).isNull());

    window.show();
    QTest::mouseClick(form.minimizeTb, Qt::LeftButton);
    QTRY_VERIFY(window.isMinimized());
    QTest::mouseClick(form.closeTb, Qt::LeftButton);
    QTRY_VERIFY(!window.isVisible());
}

void TestStartScreen::formKeepsTheWindowName()
{
    FormApplied named(QStringLiteral("kept"));
    QCOMPARE(named.window->objectName(), QStringLiteral("kept"));
}

// Start-up leaves the narrow, frameless window with its menu bar, the channel
// area hidden, 16 placeholder instance rows and one statistics dialog per instance.
void TestStartScreen::startupWindow()
{
    ManagerWindow m;
    ServerDialog *w = m.window();
    StartScreenUi &f = m.ui();
    QCOMPARE(g_pServerDialog, w);
    // The tuning screen is built first, with its form, and stays hidden.
    QVERIFY(g_pTuningScreen);
    QCOMPARE(g_pTuningScreen->objectName(), QStringLiteral("Dialog"));
    QCOMPARE(g_pTuningScreen->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    QVERIFY(!g_pTuningScreen->isVisible());
    QCOMPARE(w->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
    QCOMPARE(w->geometry(), QRect(0, 30, 400, 800));
    QVERIFY(!f.channelsFrame->isVisible());
    QVERIFY(!f.modesSeparator->isVisible());
    QCOMPARE(f.closeTb->pos(), QPoint(360, 15));
    QCOMPARE(f.minimizeTb->pos(), QPoint(340, 15));
    QVERIFY(!f.label_2->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(IconShows(w->windowIcon(), ":/images/ZIV.png"));
    QVERIFY(f.serversTable->horizontalHeader()->isHidden());
    QCOMPARE(f.serversTable->rowCount(), 0);
    QCOMPARE(m.window()->m_pProgressBar->value(), 0);

    QTableWidget *t = f.channelsDetailsTable;
    QCOMPARE(t->rowCount(), 16);
    QCOMPARE(t->columnWidth(4), 320);
    QCOMPARE(t->item(1, 3)->foreground().color(), QColor(52, 195, 0));
    QCOMPARE(t->item(14, 3)->foreground().color(), QColor(158, 158, 158));
    QCOMPARE(t->item(0, 3)->foreground().color(), QColor(191, 33, 33));
    for (int row = 0; row < 16; ++row) {
        const InstanceRowWidgets &r = f.startupRows[size_t(row)];
        QVERIFY(r.config && r.meters && r.status);
        QCOMPARE(r.call->toolTip(), QStringLiteral("Start Call"));
        QVERIFY(t->cellWidget(row, 4)->isAncestorOf(r.config));
    }
    for (int n = 1; n <= 16; ++n) {
        CBufferStatistics *d = w->m_bufferStatistics[size_t(n - 1)];
        QCOMPARE(d->ui.qInstanceNoLabel->text(), QString::number(n));
        QVERIFY(!d->isVisible());
    }
    // The liveness check runs first after StatusFirst, then every StatusInterval.
    QTRY_COMPARE(w->m_pStatusTimer->interval(), Timings::ms(Timings::StatusInterval));
    QVERIFY(w->m_pCpuTimer->isActive());
    QVERIFY(!w->m_pHideEmptyTimer->isActive());
    QVERIFY(PlayThread().isRunning());
    QCOMPARE(PlayThread().objectName(), QStringLiteral("PlayThread"));
}

namespace {
// Opens `menu` from the menu bar and chooses `action` with the keyboard.
void chooseFromMenu(QMenuBar *bar, QMenu *menu, QAction *action)
{
    bar->setActiveAction(menu->menuAction());
    QTRY_VERIFY(menu->isVisible());
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
}
}

void TestStartScreen::menus()
{
    ManagerWindow m("A 127.0.0.9\n");
    StartScreenUi &f = m.ui();
    QStringList titles;
    for (QAction *a : f.serversMenubar->actions())
        titles << a->text();
    QCOMPARE(titles, QStringList({"&ORVI", "Tools", "&Help"}));
    auto texts = [](QMenu *menu) {
        QStringList l;
        for (QAction *a : menu->actions())
            l << a->text();
        return l;
    };
    QCOMPARE(texts(f.orviMenu), QStringList({"Close", "Exit", "Discoverability Settings"}));
    QCOMPARE(texts(f.toolsMenu), QStringList({"FTP Panel", "Admin Panel", "Station Email Panel"}));
    QCOMPARE(texts(f.helpMenu), QStringList({"About ORVI Manager", "Check For Updates"}));
    QCOMPARE(f.viewMenu->objectName(), QStringLiteral("menuView"));
    QCOMPARE(texts(f.viewMenu), QStringList({"Dead Servers", "Active Servers", "Unconfigured Servers", "All Servers"}));
    QVERIFY(!titles.contains(f.viewMenu->title()) || f.viewMenu->title().isEmpty());

    // "Close" and "Exit" do nothing.
    chooseFromMenu(f.serversMenubar, f.orviMenu, f.closeAction);
    chooseFromMenu(f.serversMenubar, f.orviMenu, f.exitAction);
    QVERIFY(m.window()->isVisible());
    QCOMPARE(Stations().serverList.size(), 1);
    QVERIFY(PlayThread().isRunning());
}

// Each row of the window's tables reaches a slot of the window.
namespace {
QStringList g_warnings;
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}
}

void TestStartScreen::wiring()
{
    ManagerWindow m("A 127.0.0.9\n");
    ServerDialog *w = m.window();
    Stations().serverList[0].firstCount = 2;
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    ManagerWindow::click(m.tile(0));
    QCOMPARE(w->m_instanceCount, 2);
    // The rows are built anew when the station's instances change; rows met again
    // (the instance table's timer) keep their one connection without an alarm.
    Stations().serverList[0].firstCount = 3;
    QTRY_COMPARE(w->m_instanceCount, 3);
    qInstallMessageHandler(previous);
    QCOMPARE(g_warnings.filter("Main window wiring"), QStringList());

    const QVector<WindowConnection> rows =
        StartScreenConnections(w) + TileConnections(w, 0) + InstanceTableConnections(w);
    const QMetaObject *mo = w->metaObject();
    for (const WindowConnection &c : rows) {
        const QString row = QStringLiteral("%1 -> %2").arg(c.signal, c.slot);
        QVERIFY2(c.sender, qPrintable(row));
        const int index = c.sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(c.signal));
        QVERIFY2(index >= 0, qPrintable(row));
        QMetaMethod slot;
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            if (mo->method(i).methodType() == QMetaMethod::Slot && mo->method(i).name() == c.slot)
                slot = mo->method(i);
        QVERIFY2(slot.isValid(), qPrintable(row + " reaches no slot"));
        QVERIFY2(QObject::disconnect(c.sender, c.sender->metaObject()->method(index), w, slot), qPrintable(row));
        QVERIFY2(!QObject::disconnect(c.sender, c.sender->metaObject()->method(index), w, slot),
                 qPrintable(row + " connected twice"));
    }
}

// The frameless window moves with a drag anywhere on it; a move without a pressed
// button only records where the window is.
void TestStartScreen::drag()
{
    ManagerWindow m;
    ServerDialog *w = m.window();
    QWindow *handle = w->windowHandle();
    const QPoint start = w->pos();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(150, 40));
    QTest::mouseMove(handle, QPoint(180, 60));
    QTRY_COMPARE(w->pos(), start + QPoint(30, 20));
    QCOMPARE(g_LastMainWindowPos, start);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(180, 60));
    const QPoint moved = w->pos();
    // Children without mouse tracking keep plain moves to themselves; over the
    // window's own area they reach it.
    QMouseEvent hover(QEvent::MouseMove, QPointF(2, 2), QPointF(w->mapToGlobal(QPoint(2, 2))), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &hover);
    QCOMPARE(w->pos(), moved);
    QCOMPARE(g_LastMainWindowPos, moved);
}

void TestStartScreen::wideWindowTwice()
{
    ManagerWindow m;
    StartScreenUi &f = m.ui();
    f.ShowChannelsArea(true);
    f.ShowChannelsArea(true);
    QCOMPARE(m.window()->width(), 1100);
    QCOMPARE(f.closeTb->pos(), QPoint(1060, 15));
    QCOMPARE(f.minimizeTb->pos(), QPoint(1040, 15));
    QCOMPARE(f.logoLabel->pos(), QPoint(930, 0));
    QVERIFY(f.channelsFrame->isVisible());
}

void TestStartScreen::everyWayOutEndsConsoles_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("close button") << "close button";
    QTest::newRow("close request of the window system") << "close request";
    QTest::newRow("termination signal") << "SIGTERM";
    QTest::newRow("event loop left by an error") << "quit";
}

// The close button ends every console the manager started, stops discovery,
// empties the station lists and leaves the event loop with 0; every other way
// out of the run takes the same steps.
void TestStartScreen::everyWayOutEndsConsoles()
{
    QFETCH(QString, way);
    ManagerWindow m("A 127.0.0.9\nB 127.0.0.10\n");
    InstallWaysOut(m.window());
    const qint64 ours = ProcessControl::Launch(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(ours > 0);
    Stations().serverList[1].consoleSlots[3] = "JUX$" + QString::number(ours);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QTimer::singleShot(0, m.ui().closeTb, [&m, way] {
        if (way == "close button") {
            QTest::mouseClick(m.ui().closeTb, Qt::LeftButton);
        } else if (way == "close request") {
            // What the window system sends for Alt+F4 or its own close control.
            QCloseEvent request;
            QApplication::sendEvent(m.window()->windowHandle(), &request);
        } else if (way == "SIGTERM") {
            ::raise(SIGTERM);
        } else {
            QCoreApplication::quit();
        }
    });
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();
    // What start-up does once the event loop is left.
    m.window()->EndOfRun();
    QVERIFY(!ProcessControl::IsLaunchedAndRunning(ours));
    QVERIFY(Stations().serverList.isEmpty());
    QVERIFY(!PlayThread().isRunning());
    QVERIFY(!m.window()->m_pStatusTimer->isActive());
    if (way != "quit")
        QVERIFY(!m.window()->isVisible());
}

// Escape closes neither the main window nor the tuning screen, and so never ends
// the manager; the close button still does.
void TestStartScreen::escapeKeepsManagerRunning()
{
    ManagerWindow m;
    InstallWaysOut(m.window());
    bool mainShown = false, tuningShown = false, closeClicked = false;
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    QTimer::singleShot(0, m.window(), [&] {
        QTest::keyClick(m.window(), Qt::Key_Escape);
        QTimer::singleShot(0, m.window(), [&] {
            mainShown = m.window()->isVisible();
            // The tuning screen alone on screen, as "Fine Tune" leaves it.
            g_pTuningScreen->show();
            m.window()->hide();
            QTest::keyClick(g_pTuningScreen, Qt::Key_Escape);
            QTimer::singleShot(0, m.window(), [&] {
                tuningShown = g_pTuningScreen->isVisible();
                g_pTuningScreen->hide();
                m.window()->show();
                closeClicked = true;
                QTest::mouseClick(m.ui().closeTb, Qt::LeftButton);
            });
        });
    });
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();
    QVERIFY(closeClicked);
    QVERIFY(mainShown);
    QVERIFY(tuningShown);
}

namespace {
// Notes whether the tuning screen's form and layout were built when the window
// it watches drew itself for the first time.
struct FirstPaint : QObject {
    int paints = 0;
    bool screenBuiltAtFirstPaint = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && paints++ == 0)
            screenBuiltAtFirstPaint = g_pTuningScreen->objectName() == QLatin1String("Dialog")
                                      && g_TuningScreenUi.genreCombo
                                      && g_TuningScreenUi.genreCombo->window() == g_pTuningScreen;
        return false;
    }
};

// Whether the main window existed when the tuning screen's form was applied.
bool g_mainWindowAtForm = true;
}

// The manager's windows as the program starts them: the tuning screen's form and
// layout built, hidden, before the main window is made, so that the main window's
// first drawing finds the screen complete.
void TestStartScreen::tuningScreenBuiltFirst()
{
    ResetChannelArea();
    ManagerWindow::Start start;
    start.shown = false;
    g_mainWindowAtForm = true;
    WatchTuningScreenForm([](MyDialog *) { g_mainWindowAtForm = g_pServerDialog != nullptr; });
    ManagerWindow m(start);
    WatchTuningScreenForm(nullptr);
    QVERIFY(!g_mainWindowAtForm);
    MyDialog *screen = g_pTuningScreen;
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("Dialog"));
    QVERIFY(!screen->isVisible());
    FirstPaint watch;
    m.window()->installEventFilter(&watch);
    m.window()->show();
    QTRY_VERIFY(watch.paints > 0);
    QVERIFY(watch.screenBuiltAtFirstPaint);
    QVERIFY(!screen->isVisible());
    // Built once: the main window's showing adds nothing to it.
    QCOMPARE(screen->findChildren<QToolButton *>(QStringLiteral("toolButton_4")).size(), 1);
    m.window()->removeEventFilter(&watch);
}

QTEST_MAIN(TestStartScreen)
#include "tst_start_screen.moc"
