// The console's frameless main window and its Report Manager on a desktop with
// a window manager (Xvfb and openbox): what the manager makes of the tray's
// Maximize and Restore, and which window stands in front when the Report
// Manager is opened. Sizes, states and the stacking order are read from the X
// server, as the window manager set them.

#include "../../login/LoginTestKit.h"

#include "ChatArea.h"
#include "FileTransferDialog.h"
#include "ConsoleStart.h"
#include "ConsoleWindowLink.h"
#include "ContactRowWidgets.h"
#include "ManagerLinkThreads.h"
#include "WorkerThreads.h"

#include "DesktopSession.h"
#include "MenuChoice.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "ViewState.h"
#include "XDevices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QUdpSocket>
#include <QWindow>

#include <future>
#include <optional>


// The state the window manager last gave a window, as the program read it; the
// program's own requests do not count.
class ReportedState : public QObject
{
public:
    explicit ReportedState(QWindow *window) : m_window(window) { window->installEventFilter(this); }
    Qt::WindowStates states;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange)
            states = m_window->windowStates();
        return false;
    }

private:
    QWindow *m_window;
};

class TstConsoleOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstConsoleOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    LoginBench bench;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

    MainScreen *shownWindow()
    {
        MainScreen *w = bench.build();
        w->show();
        return QTest::qWaitForWindowExposed(w, DesktopStepMs) ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(bench.start());
    }
    void cleanup()
    {
        g_bChatAreaOpen = false;
        g_OrviManagerReceiverThread.Stop();
        InstanceNumber = 0;
        LoginBench::reset();
        ChatArea::Reset();
    }

    // Restored after the tray's Maximize, by the tray's Restore, the manager's
    // "RestoreToFront" or its request to raise the console: the window manager
    // gives the window back its base size, no longer maximised, twice as wide
    // while a chat is open; the tray's Restore puts it in the middle of the
    // screen. The chat is opened from a contact row's chat button before the
    // window is maximised or while it is, and closed or left by logging out
    // while it is maximised.
    void restoreAfterMaximize_data()
    {
        QTest::addColumn<QString>("step");   // what the operator does besides
        QTest::addColumn<QString>("way");    // "tray Restore", "RestoreToFront" or "raise"
        QTest::addColumn<bool>("chatOpen");  // at the Restore
        for (const char *way : {"tray Restore", "RestoreToFront", "raise"}) {
            QTest::addRow("%s, chats closed", way) << "" << way << false;
            QTest::addRow("%s, chat open", way) << "chat opened" << way << true;
            QTest::addRow("%s, chat opened while maximised", way) << "chat opened while maximised" << way << true;
        }
        QTest::newRow("tray Restore, chat closed while maximised") << "chat closed while maximised" << "tray Restore"
                                                                   << false;
        QTest::newRow("tray Restore, logged out while maximised") << "logged out while maximised" << "tray Restore"
                                                                  << false;
    }
    void restoreAfterMaximize()
    {
        QFETCH(QString, step);
        QFETCH(QString, way);
        QFETCH(bool, chatOpen);
        MainScreen *w = shownWindow();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        // The chat button of Alice's row.
        const auto openChat = [w] {
            for (int i = 0; i < w->PhonebookContacts.size() && i < w->PhonebookRows.size(); ++i) {
                if (w->PhonebookContacts[i].Name == "Alice Archer")
                    QTest::mouseClick(w->PhonebookRows[i].chatButton, Qt::LeftButton);
            }
            return g_MainForm.chatsTable->columnCount() == 1;
        };
        if (!step.isEmpty()) {
            LoginBench::logIn("demo-user", "secret");
            QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w) && LoginDataLoaded, DesktopStepMs);
        }
        if (step == "chat opened" || step == "chat closed while maximised" || step == "logged out while maximised") {
            QVERIFY(openChat());
            QTRY_COMPARE_WITH_TIMEOUT(m_x->size(w).width(), 2 * g_nMinWindowWidth, DesktopStepMs);
        }
        quint16 port = 0;
        if (way == "raise") {
            // The console as its start shows it, serving the manager's requests;
            // its socket in this test's own folder, the runtime folder of its user.
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(env.root()));
            InstanceNumber = 1;
            ShowMainWindow(w);
        }
        if (way == "RestoreToFront") {
            // The manager's request to bring the console to the front.
            port = TestEnv::freeUdpPort();
            qputenv("ORVI_RESTORE_BASE_PORT", QByteArray::number(port - InstanceNumber));
            g_OrviManagerReceiverThread.start();
            QTRY_VERIFY_WITH_TIMEOUT(g_OrviManagerReceiverThread.Listening(), DesktopStepMs);
        }
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "Ma&ximize"));
            QTRY_VERIFY_WITH_TIMEOUT(m_x->maximised(w), DesktopStepMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_x->size(w), screen.size(), DesktopStepMs);
            if (round == 0 && step == "chat opened while maximised")
                QVERIFY(openChat());
            if (round == 0 && step == "chat closed while maximised") {
                QTest::mouseClick(g_MainForm.currentChatMinTb, Qt::LeftButton);
                QCOMPARE(g_MainForm.chatsTable->columnCount(), 0);
            }
            if (round == 0 && step == "logged out while maximised") {
                QVERIFY(ChooseMenuEntry(w->qMenuORVI, "LogOut"));
                QTRY_COMPARE_WITH_TIMEOUT(g_MainForm.startUpStackedWidget->currentIndex(), 0, DesktopStepMs);
            }
            // Still maximised once the window manager has done what the step asked
            // of it: it was maximised before the step, so a wait would pass at once.
            QVERIFY(WindowManagerSettled(*m_x));
            QVERIFY(m_x->maximised(w));
            QCOMPARE(m_x->size(w), screen.size());

            if (way == "RestoreToFront") {
                QUdpSocket().writeDatagram("RestoreToFront", QHostAddress::LocalHost, port);
            } else if (way == "raise") {
                // The manager waits for the console's answers; the console answers
                // from its event loop.
                auto raised = std::async(std::launch::async, [] {
                    return ConsoleWindowLink::Raise(EngineAddress, InstanceNumber, QCoreApplication::applicationPid(), DesktopStepMs);
                });
                QTRY_VERIFY_WITH_TIMEOUT(raised.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                                         DesktopStepMs);
                QVERIFY(raised.get());
            } else {
                QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Restore"));
            }
            const QSize base(chatOpen ? 2 * g_nMinWindowWidth : g_nMinWindowWidth, g_nMinWindowHeight);
            if (way == "tray Restore") {
                // The window ends restored, at its base size, in the middle of the
                // screen; the window manager may take its time on a loaded machine.
                // State, size and place are read as one: the manager unmaximises
                // and moves the window in separate steps. On its way the window
                // may stand for a moment where it stood before it was maximised:
                // the manager gives that place back first and ignores any other
                // asked for while the window is maximised.
                const QRect middle(screen.topLeft()
                                       + MainScreen::CentredPosition(screen.size(), base.width(), base.height()),
                                   base);
                const auto inMiddle = [&] {
                    const XWindows::Placement p = m_x->placement(w);
                    return !p.maximised && p.onScreen == middle;
                };
                QTRY_VERIFY_WITH_TIMEOUT(inMiddle(), DesktopStepMs);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!m_x->maximised(w), DesktopStepMs);
            QTRY_COMPARE_WITH_TIMEOUT(m_x->size(w), base, DesktopStepMs);
            QTRY_VERIFY_WITH_TIMEOUT(!w->isMaximized(), DesktopStepMs);
        }
    }

    // Actions > Open Report Manager puts the Report Manager in front of the main
    // window and makes it the active window, also when it is chosen again while
    // the Report Manager stands open behind the main window.
    void reportManagerComesToTheFront()
    {
        MainScreen *w = shownWindow();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        LoginBench::logIn("demo-user", "secret");
        QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w) && LoginDataLoaded, DesktopStepMs);
        QWidget *rm = w->ReportManagerWindow();
        QVERIFY(rm);
        for (int round = 0; round < 2; ++round) {
            // The operator brings the main window forward by clicking it, at a
            // corner the Report Manager does not cover; a window manager may
            // refuse a program's own request to take the focus.
            QPoint corner;
            for (const QPoint &at : {QPoint(2, 2), QPoint(w->width() - 3, 2), QPoint(2, w->height() - 3),
                                     QPoint(w->width() - 3, w->height() - 3)}) {
                if (!rm->isVisible() || !rm->frameGeometry().contains(m_pointer->onScreen(w, at))) {
                    corner = at;
                    break;
                }
            }
            // The main window is in front once the window manager calls it active
            // and the program has taken that in: the program handles a click in
            // its own time, and a click on a window that is not its active one
            // asks the window manager to activate that window (the toolkit's click
            // to activate). An operator's next choice waits behind the click in
            // the program's queue; the menu entry chosen below does not, so it
            // waits here.
            DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, w, corner));
            QVERIFY2(HasKeyboard(*m_x, w), "the main window did not come to the front");
            if (round > 0)
                QTRY_VERIFY_WITH_TIMEOUT(m_x->above(w, rm), DesktopStepMs);
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
            QTRY_VERIFY_WITH_TIMEOUT(rm->isVisible(), DesktopStepMs);
            QTRY_VERIFY2_WITH_TIMEOUT(m_x->above(rm, w), "the Report Manager stands behind the main window",
                                      DesktopStepMs);
            // Active once the program has taken it in too: a program that has not
            // yet read that its window was mapped still asks to activate it then,
            // and would take the focus back from the operator's next click.
            QVERIFY(HasKeyboard(*m_x, rm));
        }
    }

    // ORVI > Close takes the console off the screen, to the tray, or minimised
    // where there is no tray: the Report Manager and a waiting file offer open
    // beside the main window go with it, and come back with it.
    void closeTakesTheOtherWindowsAlong_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("to the tray") << true << false;
        QTest::newRow("no tray: minimised") << false << false;
        QTest::newRow("no tray: minimised from maximised") << false << true;
    }
    void closeTakesTheOtherWindowsAlong()
    {
        QFETCH(bool, tray);
        QFETCH(bool, maximised);
        const auto hadTray = MainScreen::SystemTrayAvailable;
        auto restoreTray = qScopeGuard([hadTray] { MainScreen::SystemTrayAvailable = hadTray; });
        MainScreen::SystemTrayAvailable = tray ? +[] { return true; } : +[] { return false; };
        // A local sign-in with a fixed-IP contact to offer a file to; it
        // listens for peer texts on a port of this test's own.
        qputenv("ORVI_PEER_PORT", QByteArray::number(TestEnv::freePort()));
        bench.demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        MainScreen *w = shownWindow();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        LoginBench::logIn("demo-user", "secret", "Local Login");
        QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w) && LoginDataLoaded && !w->PhonebookRows.isEmpty(), DesktopStepMs);
        QWidget *rm = w->ReportManagerWindow();
        QVERIFY(rm);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
        QFile take(env.root() + "/take.wav");
        QVERIFY(take.open(QIODevice::WriteOnly) && take.write("audio") == 5);
        take.close();
        QCOMPARE(w->PhonebookContacts.at(0).Name, QString("Studio"));
        QTest::mouseClick(w->PhonebookRows.at(0).nameLabel, Qt::LeftButton);
        dialogs.answer(take.fileName());
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Send File"));
        QCOMPARE(OutgoingTransferDialogs.size(), 1);
        QPointer<QWidget> offer = OutgoingTransferDialogs.first();
        auto cancelOffer = qScopeGuard([&offer] { delete offer.data(); });
        const qint64 pid = QCoreApplication::applicationPid();
        const auto onScreen = [this, pid](QWidget *window) { return m_x->windowsOf(pid).contains(window->winId()); };
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(rm) && onScreen(offer), DesktopStepMs);

        // The tray icon's own window: the one top-level window the window
        // manager is not to manage.
        const auto trayIconShown = [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->windowType() == Qt::Window && (window->windowFlags() & Qt::X11BypassWindowManagerHint)
                    && window->isVisible())
                    return true;
            }
            return false;
        };
        if (tray)
            QVERIFY(m_x->serveSystemTray(true));
        auto endTray = qScopeGuard([this] { m_x->serveSystemTray(false); });

        ReportedState reported(w->windowHandle());
        // Twice: the second time the tray icon is on the screen already.
        for (int round = 0; round < 2; ++round) {
            if (maximised) {
                w->showMaximized();
                QTRY_VERIFY_WITH_TIMEOUT(reported.states == Qt::WindowMaximized, DesktopStepMs);
            }
            {
                // Minimised from maximised, the window manager is asked to drop
                // the maximised state, to iconify, and to maximise again. Held,
                // with its first step taken here, it leaves a window the console
                // reads as neither maximised nor minimised, still on the screen.
                std::optional<HeldWindowManager> held;
                if (maximised) {
                    held.emplace();
                    QVERIFY(held->ok());
                }
                QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Close"));
                if (maximised) {
                    QVERIFY(m_x->dropMaximised(w));
                    QTRY_VERIFY_WITH_TIMEOUT(!(reported.states & Qt::WindowMaximized), DesktopStepMs);
                    QVERIFY2(!rm->isVisible(), "the Report Manager came back while the window was leaving");
                    QVERIFY2(!offer->isVisible(), "the offer came back while the window was leaving");
                }
            }
            if (tray)
                QTRY_VERIFY_WITH_TIMEOUT(!onScreen(w), DesktopStepMs);
            else
                QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized(), DesktopStepMs);
            QTRY_VERIFY2_WITH_TIMEOUT(!onScreen(rm), "the Report Manager stays on the screen", DesktopStepMs);
            QTRY_VERIFY2_WITH_TIMEOUT(!onScreen(offer), "the offer stays on the screen", DesktopStepMs);
            // Gone from the screen as the program has taken it in: hidden, or
            // minimised by the window manager.
            QTRY_VERIFY_WITH_TIMEOUT(!w->windowHandle()->isExposed(), DesktopStepMs);
            // The way back stays: the icon is not among the windows taken along.
            if (tray)
                QVERIFY2(trayIconShown(), qPrintable(QStringLiteral("the tray icon left with the window (Close %1)").arg(round + 1)));

            // Back by a click on the tray icon, or from the taskbar.
            MappedPlaces mapped;
            if (tray)
                w->IconActivated(QSystemTrayIcon::Trigger);
            else if (maximised)
                w->showMaximized();
            else
                w->showNormal();
            QTRY_VERIFY_WITH_TIMEOUT(onScreen(w) && !w->isMinimized(), DesktopStepMs);
            QTRY_VERIFY_WITH_TIMEOUT(onScreen(rm) && onScreen(offer), DesktopStepMs);
            QVERIFY(offer);
            QCOMPARE(OutgoingTransferDialogs.size(), 1);
            // In front of the main window, as they stood when it left, once the
            // window manager is through with bringing it back: the program asks for
            // the main window's activation as it reads that the window was mapped.
            QTRY_VERIFY_WITH_TIMEOUT(mapped.at.contains(w->winId()), DesktopStepMs);
            QVERIFY(WindowManagerSettled(*m_x));
            QVERIFY2(m_x->above(rm, w), "the Report Manager came back behind the main window");
            QVERIFY2(m_x->above(offer, w), "the offer came back behind the main window");
        }
    }

    // The tray's menu, and its Quit, stay within reach while a wait holds the
    // windows with a modal window of its own (a question, a download's progress):
    // on a tray that embeds the icon's own window, a right click there opens
    // the menu as it does when nothing waits.
    void trayMenuOpensDuringAWait()
    {
        const auto hadTray = MainScreen::SystemTrayAvailable;
        auto restoreTray = qScopeGuard([hadTray] { MainScreen::SystemTrayAvailable = hadTray; });
        MainScreen::SystemTrayAvailable = +[] { return true; };
        QVERIFY(m_x->serveSystemTray(true));
        auto endTray = qScopeGuard([this] { m_x->serveSystemTray(false); });
        MainScreen *w = shownWindow();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        LoginBench::logIn("ann", "pw", "Demo Server");
        QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w) && LoginDataLoaded, DesktopStepMs);
        // The icon comes as the window goes to the tray, and stays once it is back.
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Close"));
        QWidget *icon = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(icon = [] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->windowType() == Qt::Window && (window->windowFlags() & Qt::X11BypassWindowManagerHint)
                    && window->isVisible()
                    && window->windowHandle())
                    return window;
            }
            return static_cast<QWidget *>(nullptr);
        }(), DesktopStepMs);
        w->IconActivated(QSystemTrayIcon::Trigger);
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible() && !w->isMinimized(), DesktopStepMs);

        QDialog wait(w);
        wait.setWindowModality(Qt::ApplicationModal);
        wait.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wait, DesktopStepMs));
        QVERIFY2(!w->m_pTrayMenu->isVisible(), "the tray's menu was open before the click");
        QTest::mouseClick(icon->windowHandle(), Qt::RightButton, {}, QPoint(4, 4));
        QTRY_VERIFY2_WITH_TIMEOUT(w->m_pTrayMenu->isVisible(), "the tray's menu stays shut during the wait",
                                  DesktopStepMs);
        w->m_pTrayMenu->hide();
        wait.hide();
    }

    // Over to local login for a fixed-IP call, the interface chooser (a
    // frameless form the window manager would place) opens where it stays; a
    // click on its selector opens the list at the selector, not at the top left
    // of the screen.
    void interfaceListOpensAtItsSelector()
    {
        MainScreen *w = shownWindow();
        QVERIFY(w);
        ScriptedDialogs dialogs;
        LoginBench::logIn("ann", "pw", "Demo Server");
        QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w) && LoginDataLoaded, DesktopStepMs);
        QRect box, list;
        QPoint mappedAt, keptAt;
        MappedPlaces mapped;
        bool chooserSeen = false;
        // The chooser is shown as its run shows it; the user opens its list.
        dialogs.onExec([&](QDialog *chooser) {
            if (chooser->windowTitle() != QLatin1String("Select Interface"))
                return;
            chooserSeen = true;
            chooser->setWindowModality(Qt::ApplicationModal);
            chooser->show();
            auto hideChooser = qScopeGuard([chooser] { chooser->hide(); });
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, chooser));
            keptAt = chooser->geometry().topLeft();
            QTRY_VERIFY_WITH_TIMEOUT(mapped.at.contains(chooser->winId()), DesktopStepMs);
            mappedAt = mapped.at.value(chooser->winId());
            auto *combo = chooser->findChild<QComboBox *>(QStringLiteral("qInterfaceChoice"));
            QVERIFY(combo);
            QVERIFY(HasKeyboard(*m_x, chooser));
            QWidget *popup = combo->view()->window();
            PlaceAtShow opened(popup);
            DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, combo));
            box = QRect(m_pointer->onScreen(combo, QPoint(0, 0)), combo->size());
            QTRY_VERIFY_WITH_TIMEOUT(opened.place.isValid(), DesktopStepMs);
            list = opened.place;
            combo->hidePopup();
            QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), DesktopStepMs);
        });
        // What "Yes" to the fixed-IP call's question starts.
        w->m_pSwitchLoginModeTimer->start(10);
        QTRY_VERIFY_WITH_TIMEOUT(chooserSeen, DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(LoginBench::setUpFinished(w), DesktopStepMs);
        QVERIFY(!list.isEmpty());
        // Mapped at the place it keeps, so the click aimed at its selector as it
        // appears lands there.
        QVERIFY2(mappedAt == keptAt, qPrintable(QStringLiteral("mapped at (%1, %2), then moved to (%3, %4)")
                                                    .arg(mappedAt.x()).arg(mappedAt.y())
                                                    .arg(keptAt.x()).arg(keptAt.y())));
        const QString seen = QStringLiteral("list at (%1, %2) %3 x %4, its selector at (%5, %6) %7 x %8")
                                 .arg(list.x()).arg(list.y()).arg(list.width()).arg(list.height())
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(qAbs(list.left() - box.left()) <= 4, qPrintable(seen));
        QVERIFY2(list.top() <= box.bottom() + 4 && list.bottom() >= box.top() - 4, qPrintable(seen));
    }
};

DESKTOP_TEST_MAIN(TstConsoleOnDesktop)

#include "tst_console_on_desktop.moc"
