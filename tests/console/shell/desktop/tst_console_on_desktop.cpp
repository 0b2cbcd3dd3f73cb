// The console's frameless main window and its Report Manager on a desktop with
// a window manager (Xvfb and openbox): what the manager makes of the tray's
// Maximize and Restore, and which window stands in front when the Report
// Manager is opened. Sizes, states and the stacking order are read from the X
// server, as the window manager set them.

#include "../../login/LoginTestKit.h"

#include "DesktopSession.h"
#include "MenuChoice.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "ViewState.h"
#include "XPointer.h"
#include "XWindows.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>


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

    MainScreen *shownWindow()
    {
        MainScreen *w = bench.build();
        w->show();
        return QTest::qWaitForWindowExposed(w) ? w : nullptr;
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        m_x = std::make_unique<XWindows>();
        m_pointer = std::make_unique<XPointer>();
        QVERIFY(m_x->ok() && m_pointer->ok());
        QVERIFY(bench.start());
    }
    void cleanup()
    {
        g_bChatAreaOpen = false;
        LoginBench::reset();
    }

    // The tray's Restore after its Maximize: the window manager gives the window
    // back its base size, no longer maximised, in the middle of the screen.
    void restoreAfterMaximize_data()
    {
        QTest::addColumn<bool>("chatsOpen");
        QTest::newRow("chats closed") << false;
        QTest::newRow("chats open") << true;
    }
    void restoreAfterMaximize()
    {
        QFETCH(bool, chatsOpen);
        MainScreen *w = shownWindow();
        QVERIFY(w);
        g_bChatAreaOpen = chatsOpen;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        for (int round = 0; round < 2; ++round) {
            QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "Ma&ximize"));
            QTRY_VERIFY(m_x->maximised(w));
            QTRY_COMPARE(m_x->size(w), screen.size());

            QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Restore"));
            const QSize base(chatsOpen ? 2 * g_nMinWindowWidth : g_nMinWindowWidth, g_nMinWindowHeight);
            QTRY_VERIFY(!m_x->maximised(w));
            QTRY_COMPARE(m_x->size(w), base);
            QTRY_COMPARE(m_pointer->onScreen(w),
                         screen.topLeft() + MainScreen::CentredPosition(screen.size(), base.width(), base.height()));
            QVERIFY(!w->isMaximized());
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
        QTRY_VERIFY(LoginBench::setUpFinished(w) && LoginDataLoaded);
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
            // A click the window manager takes while it still settles the last
            // activation is lost: the operator clicks again. The main window is
            // in front once the window manager calls it active and the program
            // has taken that in: the program handles a click in its own time, and
            // a click on a window that is not its active one asks the window
            // manager to activate that window (the toolkit's click to activate).
            // An operator's next choice waits behind the click in the program's
            // queue; the menu entry chosen below does not, so it waits here.
            const auto inFront = [&] { return m_x->active() == w->winId() && w->isActiveWindow(); };
            for (int click = 0; click < 3 && !inFront(); ++click) {
                m_pointer->click(m_pointer->onScreen(w, corner));
                if (QTest::qWaitFor(inFront, 1500))
                    break;
            }
            QTRY_VERIFY2(inFront(), "the main window did not come to the front");
            if (round > 0)
                QTRY_VERIFY(m_x->above(w, rm));
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
            QTRY_VERIFY(rm->isVisible());
            QTRY_VERIFY2(m_x->above(rm, w), "the Report Manager stands behind the main window");
            QTRY_COMPARE(m_x->active(), rm->winId());
        }
    }
};

int main(int argc, char **argv)
{
    // The desktop comes first: the application connects to its display.
    DesktopSession desktop;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstConsoleOnDesktop test(desktop.running());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_console_on_desktop.moc"
