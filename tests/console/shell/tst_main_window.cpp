#include <QtTest>

#include "ui_MainWindow.h"
#include "AboutOrvi.h"
#include "CBufferStatistics.h"
#include "CVUMeter.h"
#include "ConsoleStart.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ProfilePage.h"
#include "RequestUserIdForm.h"
#include "ScriptedDialogs.h"
#include "ShellHooks.h"
#include "ShownPictures.h"
#include "TestEnv.h"
#include "TraceLog.h"
#include "UserDetailsFrame.h"
#include "Config.h"
#include "SetupDownload.h"
#include "Timings.h"
#include "ViewState.h"
#include "WebStandin.h"
#include "WindowWiring.h"
#include "AcceptanceFrame.h"
#include "AccountForms.h"
#include "CallTypeSelectionForm.h"
#include "WorkerThreads.h"
// uic makes the report forms per target: the report dialogs' header needs these.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "ReportDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

// The console's main window as main() builds it against the stand-in engine:
// layout, looks, menus, tray, timers, login page, wiring and the shell slots.
class TstMainWindow : public QObject
{
    Q_OBJECT
    TestEnv env;
    // Outlives the single tests: initTestCase starts it, and init passes its port on to each new
    // window.
    EngineStandin engine;
    // Valid from init to cleanup only. The MainScreen singleton holds the object, so it is given
    // up through ReleaseInstance() and not deleted through this pointer.
    MainScreen *w = nullptr;
    // The original function, saved when the test object is made and thus before a test can replace
    // it; cleanup puts it back.
    bool (*realTray)() = MainScreen::SystemTrayAvailable;

    // Compares the raw text, mnemonic ampersand included, so "Logging" does not find "&Logging".
    // It looks at the menu's direct entries only, which is why the logging menu is reached through
    // the Help menu. Without a match the result is null.
    static QAction *findAction(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Static, so it asks the singleton for the window and does not use w. It needs the window that
    // init built; the result is null for an unknown title.
    static QMenu *barMenu(const QString &title)
    {
        for (QAction *a : MainScreen::instance()->menuHelpBar->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }
    // Entries as the operator reads them: "-" for a separator.
    static QStringList entries(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QString("-") : a->text());
        return out;
    }
    // Pixmaps are compared as images, pixel by pixel. The null check matters because two null
    // images count as equal, so an icon and a resource that both failed to load would otherwise
    // pass.
    static bool sameImage(const QPixmap &shown, const char *resource)
    {
        return !shown.isNull() && shown.toImage() == QPixmap(resource).toImage();
    }
    // Sends the event straight to the window, past its child widgets, with the local position
    // worked out from the global one. Qt reports the buttons still down after an event, so a
    // release carries none, while a move carries the button being held.
    void sendMouse(QEvent::Type type, QPoint global, Qt::MouseButton button)
    {
        QMouseEvent e(type, w->mapFromGlobal(global), global, button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

private slots:
    void initTestCase()
    {
        // Only a started engine has a port to give, and init reads that port before each test.
        QVERIFY(engine.start());
    }
    void init()
    {
        engine.script("57", EngineStandin::Response::accept("10.0.0.2:10.0.0.255:LAN#@Demo Server$Local Login"));
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        InstanceNumber = 3;
        StartStatusText = "Offline";
        // Emptied before the build, so that the faults wiringTable reads belong to this window and
        // not to an earlier one.
        WindowWiring::ClearRecord();
        w = BuildMainWindow();
        ShowMainWindow(w);
        // Later checks of focus, geometry and visibility need a window that is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void cleanup()
    {
        // The window goes first, while the replaced tray function is still in place; the pointer
        // is cleared so that nothing reaches the deleted object.
        MainScreen::ReleaseInstance();
        w = nullptr;
        MainScreen::SystemTrayAvailable = realTray;
        // These are globals, which a new window does not reset by being built anew: tests open the
        // chat area, hide to the tray and switch the logging, and the next test must not see that.
        g_bChatAreaOpen = false;
        g_bMinimizedToTray = false;
        CriticalLogging = true;
        // requestUserId installs a function that refers to a local list of that test, so it must
        // not stay installed once the test has returned.
        RequestUserIdForm::SetNavigator(nullptr);
    }

    void trayActivation_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("restores");
        QTest::newRow("single click") << int(QSystemTrayIcon::Trigger) << true;
        QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << true;
        // These two reasons reach the same slot as the clicks above, and must leave the window in
        // the tray.
        QTest::newRow("right click") << int(QSystemTrayIcon::Context) << false;
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false;
    }
    void trayActivation()
    {
        QFETCH(int, reason);
        QFETCH(bool, restores);
        // A lambda without captures turns into a plain function pointer. Replacing the query makes
        // the outcome independent of whether the desktop running the test has a tray.
        MainScreen::SystemTrayAvailable = [] { return true; };
        w->MinToTray();
        QVERIFY(!w->isVisible());
        QVERIFY(w->m_pTrayIcon->isVisible());
        QVERIFY(g_bMinimizedToTray);
        // Emitted by hand, as the desktop would cause it; no real icon has to be clicked.
        emit w->m_pTrayIcon->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(w->isVisible(), restores);
        // The flag and the visibility must stay opposites: a restored window that still counted as
        // minimised to the tray would be treated wrongly by later code that reads the flag.
        QCOMPARE(g_bMinimizedToTray, !restores);
    }

    // "Close" of the &ORVI menu, then a double click on the tray icon: the
    // window returns as it was; without a tray "Close" only minimises.
    void closeThenDoubleClick_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("tray, maximised") << true << true;
        QTest::newRow("tray, normal") << true << false;
        QTest::newRow("no tray, maximised") << false << true;
        QTest::newRow("no tray, normal") << false << false;
    }
    void closeThenDoubleClick()
    {
        QFETCH(bool, tray);
        QFETCH(bool, maximised);
        // Chosen before the menu entry is triggered, since "Close" has to decide between hiding to
        // the tray and minimising.
        MainScreen::SystemTrayAvailable = tray ? [] { return true; } : [] { return false; };
        if (maximised)
            w->showMaximized();
        // A window of the console's own beside it leaves and comes back with it.
        QWidget beside;
        beside.show();
        // Waiting until it is exposed makes sure that "Close" has a second visible window to take
        // along.
        QVERIFY(QTest::qWaitForWindowExposed(&beside));
        findAction(barMenu("&ORVI"), "Close")->trigger();
        QVERIFY(!beside.isVisible());
        if (tray) {
            // With a tray the window is hidden altogether. Without one it must stay reachable, so
            // it is minimised and the tray flag stays false.
            QVERIFY(!w->isVisible());
        } else {
            QVERIFY(w->isMinimized());
            QVERIFY(!g_bMinimizedToTray);
        }
        // Emitted in the rows without a tray too, so one restore path has to bring back both a
        // hidden and a minimised window.
        emit w->m_pTrayIcon->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        // Restoring must not fall back to the normal size: a window that was maximised before
        // "Close" is maximised again. The second window may follow a little later, hence the
        // retrying check after this.
        QCOMPARE(w->isMaximized(), maximised);
        QTRY_VERIFY(beside.isVisible());
    }

    void centredPosition_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("topLeft");
        // An odd remainder goes to the right: (1280 - 365) / 2 is 457.5 and 458 is expected, as
        // 640 - 182 gives. The height leaves (1024 - 770) / 2 = 127. With the chats open the width
        // is 730, so x is (1280 - 730) / 2 = 275.
        QTest::newRow("base width") << QSize(1280, 1024) << 365 << 770 << QPoint(458, 127);
        QTest::newRow("chat area open") << QSize(1280, 1024) << 730 << 770 << QPoint(275, 127);
        // Here x is (1024 - 365) / 2 = 329.5, expected as 330, and y is (768 - 730) / 2 = 19.
        QTest::newRow("1024x768, odd halves") << QSize(1024, 768) << 365 << 730 << QPoint(330, 19);
    }
    void centredPosition()
    {
        QFETCH(QSize, screen);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, topLeft);
        QCOMPARE(MainScreen::CentredPosition(screen, width, height), topLeft);
    }

    // The tray menu's "&Restore": base size (twice as wide with the chats open),
    // centred on the screen, in front and normal.
    void restoreDefault_data()
    {
        QTest::addColumn<bool>("chatsOpen");
        QTest::newRow("chats closed") << false;
        QTest::newRow("chats open") << true;
    }
    void restoreDefault()
    {
        QFETCH(bool, chatsOpen);
        // Only the flag is set and the chat area itself stays as it was, so the width found below
        // comes from what the restore action reads in the flag.
        g_bChatAreaOpen = chatsOpen;
        // Starting maximised makes the action undo a state as well as set a size.
        w->showMaximized();
        w->m_pRestoreAction->trigger();
        const int width = chatsOpen ? 730 : 365;
        QVERIFY(!w->isMaximized() && !w->isMinimized());
        // Being brought to the front must not leave the window pinned above all others.
        QVERIFY(!(w->windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(w->size(), QSize(width, g_nMinWindowHeight));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // CentredPosition() knows the size of the screen but not its place, so the screen's own
        // corner is added. It is not (0, 0) on every arrangement of monitors.
        QCOMPARE(w->pos(), screen.topLeft() + MainScreen::CentredPosition(screen.size(), width, g_nMinWindowHeight));
    }

    void dragMovesWindow_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("left") << int(Qt::LeftButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void dragMovesWindow()
    {
        QFETCH(int, button);
        const auto b = Qt::MouseButton(button);
        const QPoint start = w->pos();
        // Pressed on the title bar, which passes the press on to the window.
        QWidget *bar = g_MainForm.topBarFrame;
        QTest::mousePress(bar, b, Qt::NoModifier, QPoint(10, 10));
        // Worked out once, before the first move. The title bar travels with the window, so
        // mapping the same local point later would give another global position and falsify the
        // distances.
        const QPoint grabbed = bar->mapToGlobal(QPoint(10, 10));
        sendMouse(QEvent::MouseMove, grabbed + QPoint(30, 20), b);
        // The window moves by exactly the distance of the pointer, whichever button holds it.
        QCOMPARE(w->pos(), start + QPoint(30, 20));
        sendMouse(QEvent::MouseButtonRelease, grabbed + QPoint(30, 20), b);
        // After the release the pointer goes on to (90, 90) from the grab, but the window has to
        // stay at (30, 20) from its start. A drag that forgot to end would show here.
        sendMouse(QEvent::MouseMove, grabbed + QPoint(90, 90), Qt::NoButton);
        QCOMPARE(w->pos(), start + QPoint(30, 20));
    }

    void saveChanges_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("after");
        const QStringList question{"Would you like to save the session changes?"};
        // The number is what the scripted dialog returns: 1 stands for yes and removes the star
        // from the caption, while 2 for no and 0 for a closed dialog both leave the changes marked
        // as unsaved.
        QTest::newRow("unsaved, yes") << "Save*" << 1 << question << "Save";
        QTest::newRow("unsaved, no") << "Save*" << 2 << question << "Save*";
        QTest::newRow("unsaved, closed") << "Save*" << 0 << question << "Save*";
        // An answer is prepared here too, but the empty list demands that no question comes up.
        QTest::newRow("saved: asks nothing") << "Save" << 1 << QStringList() << "Save";
    }
    void saveChanges()
    {
        QFETCH(QString, caption);
        QFETCH(int, answer);
        QFETCH(QStringList, shown);
        QFETCH(QString, after);
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        // The caption itself carries the state: the star is what makes the click ask, so the test
        // sets the text and needs no real session change.
        g_MainForm.qSaveChangesTb->setText(caption);
        QTest::mouseClick(g_MainForm.qSaveChangesTb, Qt::LeftButton);
        // The whole list is compared, so a second question or another text fails as well as a
        // missing one.
        QCOMPARE(dialogs.texts(), shown);
        QCOMPARE(g_MainForm.qSaveChangesTb->text(), after);
    }

    // Nothing connects it; with no call up it gives back the idle phone area,
    // with one up it leaves everything as it is.
    void disconnectWithNoCallUp()
    {
        // The combo box is disabled and the count set to 2 by hand, so that both a reset and its
        // absence can be seen.
        g_MainForm.codecCb->setEnabled(false);
        w->RunningCallCount = 2;
        g_MainForm.phoneBookGroupBoxTitle->setText("Call 2");
        w->Disconnect(true);
        QVERIFY(!g_MainForm.codecCb->isEnabled());
        QCOMPARE(w->RunningCallCount, 2);
        QCOMPARE(g_MainForm.phoneBookGroupBoxTitle->text(), QString("Call 2"));
        // The argument decides, not the running count: the count is still 2 here, and
        // Disconnect(false) resets it to 0, enables the codec choice and restores the title.
        w->Disconnect(false);
        QVERIFY(g_MainForm.codecCb->isEnabled());
        QCOMPARE(w->RunningCallCount, 0);
        QCOMPARE(g_MainForm.phoneBookGroupBoxTitle->text(), QString("Phone Book"));
    }

    // The reporter's statistics window, which nothing opens: the elapsed time and
    // zeros every 500 ms, from its own clock; a second opening replaces it.
    void reporterStatisticsWindow()
    {
        w->OnBufferStatisticsReporter();
        // A QPointer turns null when its object is deleted, which is how the replacement is
        // noticed further down.
        QPointer<CBufferStatistics> first = w->Calls.ReporterStatisticsDialog;
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(!first->m_isCallLine);
        QVERIFY(first->m_reporterClock.isValid());
        // The reporter's window takes its time from its own clock and has its own timer; the timer
        // of a call window must not exist here.
        QVERIFY(!first->m_callTimer);
        QVERIFY(first->m_reporterTimer && first->m_reporterTimer->isActive());
        QCOMPARE(first->m_reporterTimer->interval(), 500);
        // Values are planted in the labels so that the next timer tick has something to overwrite;
        // labels that merely started at zero would prove nothing.
        first->ui.qMicValueLabel->setText("17");
        first->ui.qMicSRValueLabel->setText("44100.0");
        QTRY_COMPARE(first->ui.qMicValueLabel->text(), QString("0"));
        QCOMPARE(first->ui.qMicSRValueLabel->text(), QString("0"));
        // The first tick comes after about half a second, so less than a whole second has passed
        // and the time still reads zero.
        QCOMPARE(first->ui.qTimeLabel->text(), QString("00:00:00"));
        w->OnBufferStatisticsReporter();
        // Checked without running the event loop, so the second opening has to delete the first
        // window at once and not leave it for later.
        QVERIFY(!first);
        QVERIFY(w->Calls.ReporterStatisticsDialog);
        delete w->Calls.ReporterStatisticsDialog.data();
    }

    void loginMenuBar_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("&ORVI") << "&ORVI" << QStringList{"Close", "-", "Exit"};
        QTest::newRow("&Tools") << "&Tools" << QStringList{"Options"};
        QTest::newRow("&Help") << "&Help"
                               << QStringList{"ORVI Help", "-", "&Logging", "-", "About ORVI Professional",
                                              "Check for Updates..."};
        QTest::newRow("&Logging") << "&Logging" << QStringList{"Critical", "Verbose"};
        // The Status menu is no part of the bar, which has three titles only. The test below
        // reaches it through the window's own pointer.
        QTest::newRow("Status") << "Status" << QStringList{"Online", "Busy", "Invisible", "On Call", "LoginToServer"};
    }
    void loginMenuBar()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        QCOMPARE(w->menuHelpBar->objectName(), QString("menuHelpBar"));
        QCOMPARE(w->menuHelpBar->parentWidget(), static_cast<QWidget *>(g_MainForm.menuFrameHelp));
        QStringList titles;
        for (QAction *a : w->menuHelpBar->actions())
            titles << a->text();
        QCOMPARE(titles, (QStringList{"&ORVI", "&Tools", "&Help"}));
        // Three ways to the menu: the logging menu lies inside Help, Status is held by the window,
        // and the rest are found by title on the bar.
        QMenu *m = menu == "&Logging" ? findAction(barMenu("&Help"), "&Logging")->menu()
                   : menu == "Status" ? w->StatusMenu
                                      : barMenu(menu);
        QVERIFY(m);
        // The fetched variable has the same name as the helper and hides it, so the helper is
        // called through this.
        QCOMPARE(this->entries(m), entries);
        // The two logging entries show a check mark and are exempt; the other menus must have an
        // icon on each entry that is not a separator.
        if (menu != "&Logging")
            for (QAction *a : m->actions())
                QVERIFY2(a->isSeparator() || !a->icon().isNull(), qPrintable(a->text()));
    }

    // The presence button opens the Status menu; each presence action shows its
    // second image while disabled.
    void presenceMenu()
    {
        QCOMPARE(g_MainForm.hostOnlineStatusTb->menu(), w->StatusMenu);
        const struct {
            QAction *action;
            const char *normal, *disabled;
        } rows[] = {{w->StatusMenuOnlineAction, ":/ORVI/Images/Online.png", ":/ORVI/Images/onlineDisabled.png"},
                    {w->StatusMenuBusyAction, ":/ORVI/Images/Busy.png", ":/ORVI/Images/busyDisabled.png"},
                    {w->StatusMenuInvisibleAction, ":/ORVI/Images/Invisible.png", ":/ORVI/Images/offlineDisabled.png"},
                    {w->StatusMenuOnCallAction, ":/ORVI/Images/OnCall.png", ":/ORVI/Images/OnCallDisabled.png"}};
        for (const auto &r : rows) {
            // The icon is asked for in the size of the disabled image, so that it is not scaled
            // and can be compared pixel by pixel. The normal image is asked for in the same size
            // and has to match that way too.
            const QSize size = QPixmap(r.disabled).size();
            // A resource that is not there gives an empty size; it is reported here by its path
            // before the comparison.
            QVERIFY2(!size.isEmpty(), r.disabled);
            QVERIFY2(sameImage(r.action->icon().pixmap(size, QIcon::Disabled), r.disabled), r.disabled);
            QVERIFY2(sameImage(r.action->icon().pixmap(size, QIcon::Normal), r.normal), r.normal);
        }
    }

    void f1TriggersHelp()
    {
        // A window shortcut works only while its window is active, so activation is awaited before
        // the key is sent.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QAction *help = findAction(barMenu("&Help"), "ORVI Help");
        QSignalSpy spy(help, &QAction::triggered);
        // The key goes to the field that has the focus at login, which shows that typing there
        // does not swallow F1.
        g_MainForm.qUserNameCB->setFocus();
        QTest::keyClick(g_MainForm.qUserNameCB, Qt::Key_F1);
        // Exactly one trigger is expected; a key bound to two actions would be ambiguous and
        // trigger neither.
        QCOMPARE(spy.count(), 1);
    }

    void loggingActions()
    {
        QVERIFY(w->CriticalLoggingAction->isCheckable() && w->VerboseLoggingAction->isCheckable());
        QVERIFY(w->CriticalLoggingAction->isChecked());
        QVERIFY(!w->VerboseLoggingAction->isChecked());
        // Choosing Verbose moves the check mark and the trace set over to it.
        w->VerboseLoggingAction->trigger();
        QVERIFY(!CriticalLogging);
        QVERIFY(!w->CriticalLoggingAction->isChecked());
        // Triggering Verbose a second time switches back to Critical. The actions therefore cannot
        // simply be put in an exclusive action group, where a checked action stays checked when it
        // is triggered again.
        w->VerboseLoggingAction->trigger();
        QVERIFY(CriticalLogging);
        QVERIFY(w->CriticalLoggingAction->isChecked());
    }

    void statusBarLabel()
    {
        QLabel *label = w->ServerLinkLabel;
        QCOMPARE(label->parentWidget(), static_cast<QWidget *>(w->statusBar()));
        QCOMPARE(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(label->isVisible());
        // The label has to take the width of the bar, up to 40 pixels, for its centred text to
        // stand in the middle. The check retries because the layout may settle after the window
        // shows.
        QTRY_VERIFY(label->width() > w->statusBar()->width() - 40);
        QCOMPARE(w->statusBar()->styleSheet(), QString("color:white"));
    }

    void layoutAfterStartup()
    {
        MainForm &f = g_MainForm;
        QCOMPARE(f.settingsFrame->pos(), QPoint(190, -10));
        // isHidden() asks whether the widget itself was hidden. isVisible() would also be false
        // merely because the page around it is not showing, and could not tell the two apart.
        QVERIFY(f.expandOnPhoneSideTb->isHidden() && f.collapseOnPhoneSideTb->isHidden());
        QVERIFY(f.TalkbackmainHeader->isHidden());
        // Equal limits fix the height at 15 for the time when the header is shown; it is hidden
        // now.
        QCOMPARE(f.TalkbackmainHeader->maximumHeight(), 15);
        QCOMPARE(f.TalkbackmainHeader->minimumHeight(), 15);
        // The casts bring the members to one pointer type, which the braced list needs for its
        // element type to be deduced.
        for (QWidget *box : {static_cast<QWidget *>(w->TalkGroupBox), static_cast<QWidget *>(w->TalkbackInputGroupBox),
                             static_cast<QWidget *>(w->TalkbackOutputGroupBox)})
            QVERIFY(box->isHidden());
        // The slider has three positions, 1 to 3, and starts on the middle one.
        QCOMPARE(w->PanSlider->minimum(), 1);
        QCOMPARE(w->PanSlider->maximum(), 3);
        QCOMPARE(w->PanSlider->value(), 2);
        QCOMPARE(f.m_pMixOutputTalkbackSlider->maximum(), 10);
        QCOMPARE(f.m_pMixOutputTalkbackSlider->value(), 10);
        QVERIFY(!w->TalkbackCheckBox->isChecked() && w->TalkbackCheckBox->isEnabled());
        QCOMPARE(w->TalkbackCheckBox->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w->m_pLevelMeter->parentWidget(), static_cast<QWidget *>(f.inputDevice1Frame));

        // The title bar, contents and status bar follow the window's width.
        const int before = f.topBarFrame->width();
        // A change relative to the present width keeps the check independent of the starting size.
        // Only the first comparison retries; once the top bar has followed, the other two must
        // already have the same width.
        w->resize(w->width() + 200, w->height());
        QTRY_COMPARE(f.topBarFrame->width(), before + 200);
        QCOMPARE(f.contentsFrame->width(), before + 200);
        QCOMPARE(f.statusBarFrame->width(), before + 200);
    }

    void loginPage()
    {
        MainForm &f = g_MainForm;
        // A widget has the focus only in an active window, so the focus check below depends on
        // this.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(f.startUpStackedWidget->currentIndex(), 0);
        QTRY_VERIFY(f.qUserNameCB->hasFocus());

        const struct {
            QLabel *label;
            const char *text;
        } links[] = {{f.idCreationLabel, "Don't Have ORVI ID?"},
                     {f.forgotPasswordLbl, "Forgot your Password?"},
                     {f.findServersLabel, "Got Own Server. Add Here..."}};
        for (const auto &l : links) {
            // If the label opened links itself, Qt would launch the address and emit no
            // linkActivated, and the slots connected in wiringTable would not run.
            QVERIFY(!l.label->openExternalLinks());
            QVERIFY(l.label->text().startsWith("<a href="));
            // The start and the end of the markup are compared, and the address between them is
            // left open.
            QVERIFY2(l.label->text().endsWith(QString(">%1</a>").arg(l.text)), qPrintable(l.label->text()));
        }

        const struct {
            QWidget *widget;
            const char *property;
            int value;
        } markers[] = {{f.inputDev1SpeakerTb, "Mute", 0},
                       {f.outputDevSpeakerTb, "Mute", 0},
                       {f.qSettingsPanelMinimizeTb, "IsExpanded", 1},
                       {f.qTalkbackPanelMinimizeTb, "IsExpanded", 0},
                       {f.qOpenedCallsDisplayMinimizeTb, "IsExpanded", 1}};
        // The state is kept in properties on the buttons, as the numbers 0 and 1. At the start
        // nothing is muted, and the talkback panel is the one collapsed of the three.
        for (const auto &m : markers)
            QCOMPARE(m.widget->property(m.property), QVariant(m.value));

        // The element type is written out because the pointers are of different widget classes and
        // have no common type to deduce.
        for (QWidget *hidden : std::initializer_list<QWidget *>{
                 f.currentChatGroupBox, f.chatFrame, f.chatAreaStackedWidget, f.callsGroupBox_min,
                 f.chatsGroupBox_min, f.chatsTable, f.callsTable, f.qSaveChangesTb, f.settingsFrame, f.coverUpFrame,
                 f.searchText, f.closeSearchTb, f.statusLabel, f.addToCallApplyTb, f.addToChatApplyTb,
                 f.addToChatCancelTb, w->UserDetailsPopup})
            QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
        QCOMPARE(f.chatsTable->rowCount(), 1);
        QCOMPARE(f.callsTable->rowCount(), 2);
        QCOMPARE(f.chatsTable->columnCount(), 0);
        QCOMPARE(f.qPhonebookTable->columnCount(), 1);
        QCOMPARE(f.qPhonebookTable->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(f.radioStationSettingsGb->maximumHeight(), 100);
        QCOMPARE(f.outputDevSpeakerTb->toolTip(), QString("Mute"));

        // The phone area opens on the profile page: the phonebook toolbar above the table.
        auto *page = dynamic_cast<ProfilePage *>(f.phoneAreaStackWidget->widget(0));
        // The cast gives null if another kind of page stands in position 0, so this has to come
        // before page is used.
        QVERIFY(page);
        QCOMPARE(f.phoneAreaStackWidget->currentIndex(), 0);
        QVERIFY(page->isAncestorOf(f.qPhonebookTable) && page->isAncestorOf(f.phoneBookGadgetsFrame));

        // The playlist name prompts take at most 30 characters.
        for (QLineEdit *edit : {w->SavePlaylistNameEdit, w->CreatePlaylistNameEdit}) {
            // Forty letters are typed as key presses into each field and thirty must remain, so
            // the limit sits in the field itself.
            QTest::keyClicks(edit, QString(40, 'x'));
            QCOMPARE(edit->text().size(), 30);
        }
        QCOMPARE(w->SavePlaylistSaveButton->text(), QString("Save"));
        QCOMPARE(w->CreatePlaylistCreateButton->text(), QString("Create"));
        // Its size; its place is over the Playlist Manager as it shows (the desktop test).
        QCOMPARE(w->CreatePlaylistDialog->size(), QSize(150, 100));
        QCOMPARE(w->SavePlaylistDialog->size(), QSize(150, 100));
        QCOMPARE(w->CreatePlaylistDialog->windowTitle(), QString("ORVI"));
        QVERIFY(w->CreatePlaylistDialog->windowFlags() & Qt::FramelessWindowHint);
    }

    void timers_data()
    {
        QTest::addColumn<QString>("timer");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("singleShot");
        QTest::newRow("LoadingTimer") << "LoadingTimer" << "ShowLoading" << 80 << false;
        // An interval of 0 lets a timer fire whenever the event loop has nothing else to do, so
        // timers like this one must not run before they are needed; the test demands that each of
        // them is stopped after start-up.
        QTest::newRow("SetPip") << "m_pSetPipTimer" << "SetPIP" << 0 << false;
        QTest::newRow("PhonebookUpdate") << "m_pPhonebookUpdateTimer" << "PhonebookUpdateSlot" << 1 << false;
        QTest::newRow("ReportPreview") << "m_pReportPreviewTimer" << "ShowReportPreviewProgress" << 10 << false;
        QTest::newRow("OfflinePreview") << "m_pOfflinePreviewTimer" << "ShowOfflineReportPreviewProgress" << 10
                                        << false;
        QTest::newRow("ReportSending") << "m_pReportSendingTimer" << "AnimateReportSending" << 200 << false;
        QTest::newRow("LocalIp") << "m_pLocalIpTimer" << "PhonebookUpdateLocalIPSlot" << 10 << false;
        QTest::newRow("AutoDial") << "m_pAutoDialTimer" << "AutoDialSelectedList" << 0 << false;
        QTest::newRow("ReconnectCall") << "m_pReconnectCallTimer" << "ReconnectCall" << 5000 << false;
        QTest::newRow("ReconnectParticipant") << "m_pReconnectParticipantTimer" << "ReconnectParticipant" << 0
                                              << false;
        QTest::newRow("LoopLogin") << "m_pLoopLoginTimer" << "LoopLogin" << 0 << false;
        QTest::newRow("Decoding") << "m_pDecodingTimer" << "OnShowDecodingProcess" << 500 << false;
        QTest::newRow("NetworkInterface") << "m_pNetworkInterfaceTimer" << "UpdateNetworkInterface" << 0 << false;
        // The only row that fires once; the others repeat until they are stopped.
        QTest::newRow("SwitchLoginMode") << "m_pSwitchLoginModeTimer" << "SwitchLoginMode" << 10 << true;
    }
    void timers()
    {
        QFETCH(QString, timer);
        QFETCH(QString, slot);
        QFETCH(int, interval);
        QFETCH(bool, singleShot);
        // The data rows are made before a window exists and can therefore carry only names. This
        // table turns a name into the timer of the present window.
        const QHash<QString, QTimer *> all = {
            {"LoadingTimer", w->LoadingTimer},
            {"m_pSetPipTimer", w->m_pSetPipTimer},
            {"m_pPhonebookUpdateTimer", w->m_pPhonebookUpdateTimer},
            {"m_pReportPreviewTimer", w->m_pReportPreviewTimer},
            {"m_pOfflinePreviewTimer", w->m_pOfflinePreviewTimer},
            {"m_pReportSendingTimer", w->m_pReportSendingTimer},
            {"m_pLocalIpTimer", w->m_pLocalIpTimer},
            {"m_pAutoDialTimer", w->m_pAutoDialTimer},
            {"m_pReconnectCallTimer", w->m_pReconnectCallTimer},
            {"m_pReconnectParticipantTimer", w->m_pReconnectParticipantTimer},
            {"m_pLoopLoginTimer", w->m_pLoopLoginTimer},
            {"m_pDecodingTimer", w->m_pDecodingTimer},
            {"m_pNetworkInterfaceTimer", w->m_pNetworkInterfaceTimer},
            {"m_pSwitchLoginModeTimer", w->m_pSwitchLoginModeTimer}};
        QTimer *t = all.value(timer);
        QVERIFY(t);
        // Fourteen names must lead to fourteen different timers. Two members sharing one would
        // start, stop and set the interval of each other's work.
        QCOMPARE(QSet<QTimer *>(all.begin(), all.end()).size(), 14);
        // As a child of the window the timer is deleted with it and cannot fire into a window that
        // has gone.
        QCOMPARE(t->parent(), static_cast<QObject *>(w));
        QVERIFY(!t->isActive());
        QCOMPARE(t->interval(), interval);
        QCOMPARE(t->isSingleShot(), singleShot);
        // The timeout reaches its slot.
        const QMetaMethod timeout = QMetaMethod::fromSignal(&QTimer::timeout);
        // The slot is looked up by name on the window's class. The temporary byte array lives
        // until the end of the whole statement, so the pointer into it is good for the call.
        const QMetaMethod target = FindReceiverSlot(w->metaObject(), timeout, slot.toLatin1().constData());
        QVERIFY2(target.isValid(), qPrintable(slot));
        // disconnect() returns true only if it found the connection, so it proves the wiring
        // without waiting for the timer or running the slot. The timer is unwired afterwards, but
        // the next row gets a new window.
        QVERIFY(QObject::disconnect(t, timeout, w, target));
    }

    void loadingAnimation()
    {
        // Eight pictures make one round, in this uneven order; the ninth entry repeats the first
        // and shows that the frame counter wraps.
        const char *const order[] = {
            ":/ORVI/Images/MultiplePeople1.png", ":/ORVI/Images/MultiplePeople3.png",
            ":/ORVI/Images/MultiplePeople2.png", ":/ORVI/Images/MultiplePeople5.png",
            ":/ORVI/Images/MultiplePeople4.png", ":/ORVI/Images/MultiplePeople7.png",
            ":/ORVI/Images/MultiplePeople6.png", ":/ORVI/Images/MultiplePeople.png",
            ":/ORVI/Images/MultiplePeople1.png"};
        // The frame counter is global and may stand anywhere after an earlier window, so the round
        // is started from a known place.
        LoadingFrame = 0;
        for (const char *image : order) {
            w->ShowLoading();
            QVERIFY2(sameImage(g_MainForm.loadingLabel->pixmap(Qt::ReturnByValue), image), image);
        }
        // Driven by its timer at the login.
        g_MainForm.loadingLabel->clear();
        // The label was cleared just before, so a picture that appears now can only have come from
        // the timer's tick.
        w->LoadingTimer->start();
        QTRY_VERIFY(!g_MainForm.loadingLabel->pixmap(Qt::ReturnByValue).isNull());
        // Stopped again so that no further tick changes the label or the frame counter during the
        // clean-up.
        w->LoadingTimer->stop();
    }

    // The window's phonebook page (position 0 of the phone area) takes the
    // phonebook toolbar and table out of the form's phonebook frame.
    void profilePage()
    {
        MainForm &form = g_MainForm;
        auto *page = dynamic_cast<ProfilePage *>(form.phoneAreaStackWidget->widget(0));
        QVERIFY(page);

        QCOMPARE(form.phoneBookGadgetsFrame->parentWidget(), page);
        QCOMPARE(form.qPhonebookTable->parentWidget(), page);
        // The page holds just the toolbar and the table, with no space between them, so the order
        // of the two layout items is the order on the screen.
        QCOMPARE(page->layout()->count(), 2);
        QCOMPARE(page->layout()->itemAt(0)->widget(), form.phoneBookGadgetsFrame);
        QCOMPARE(page->layout()->itemAt(1)->widget(), form.qPhonebookTable);
        QCOMPARE(page->layout()->spacing(), 0);

        QLayout *toolbar = form.phoneBookGadgetsFrame->layout();
        QCOMPARE(toolbar->contentsMargins(), QMargins(5, 0, 5, 0));
        QCOMPARE(toolbar->itemAt(0)->widget(), form.addContactTb);
        QCOMPARE(toolbar->itemAt(1)->widget(), form.qAddFromGroupBox);
        QCOMPARE(toolbar->itemAt(2)->widget(), form.searchGroupBox);
        // The spacer at the end takes up the free width and keeps the three groups to the left.
        QVERIFY(toolbar->itemAt(3)->spacerItem());

        QLayout *search = form.searchGroupBox->layout();
        QCOMPARE(search->contentsMargins(), QMargins(0, 0, 0, 0));
        // In the search group the spacer comes first and pushes the fields to the right. It takes
        // index 0, so the widgets below are looked up at i + 1.
        QVERIFY(search->itemAt(0)->spacerItem());
        const QList<QWidget *> searchRow{form.searchLabel, form.searchTextTb, form.searchText, form.closeSearchTb};
        for (int i = 0; i < searchRow.size(); ++i)
            QCOMPARE(search->itemAt(i + 1)->widget(), searchRow[i]);

        QCOMPARE(form.addContactTb->toolTip(), QString("Add a contact"));
        QCOMPARE(form.addContactTb->iconSize(), QSize(20, 20));
        QVERIFY(IconShows(form.addContactTb->icon(), ":/ORVI/Images/orviAddSample.png"));

        // Shown, the toolbar stands above the table.
        form.startUpStackedWidget->setCurrentIndex(2);
        // The window starts on page 0, the login, where the phonebook cannot be visible. The outer
        // page has to be switched first, then the phone area inside it.
        form.phoneAreaStackWidget->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY(form.qPhonebookTable->isVisible());
        // Positions within the page mean something only after it has been laid out, so this
        // follows the wait for visibility. The toolbar must end above the table's first line,
        // without overlap.
        QVERIFY(form.phoneBookGadgetsFrame->geometry().bottom() < form.qPhonebookTable->geometry().top());
        QCOMPARE(form.phoneBookGadgetsFrame->height(), 30);
    }

    // The window's start-up wiring, row by row as the window is meant to have it:
    // every row is connected on the window the user sees, and the window's own
    // table holds no row beyond these.
    void wiringTable()
    {
        MainForm &f = g_MainForm;
        AcceptanceFrame *frame = f.pAcceptanceFrame;
        EditProfileForm *profile = f.pEditProfileForm;
        EditPhonebookForm *phonebook = f.pEditPhonebookForm;
        CallTypeSelectionForm *callType = f.pCallTypeSelectionForm;
        // Needed before the table below, whose rows read members of these forms while it is being
        // built.
        QVERIFY(frame && profile && phonebook && callType);
        const bool direct = true, automatic = false;
        // One expected connection. The slot is given by bare name, as FindReceiverSlot() works out
        // the matching signature from the signal. The direct mark is compared with the window's
        // own table only, because breaking a connection does not tell of which type it was.
        const struct Row {
            QObject *sender;
            const char *signal;
            const char *slot;
            bool direct;
        } rows[] = {
            {w->m_pTrayIcon, "activated(QSystemTrayIcon::ActivationReason)", "IconActivated", automatic},
            {w->m_pTrayIcon, "messageClicked()", "TrayIconMessageClosed", automatic},
            {frame->AcceptButton(), "clicked()", "OnConnectPressed", direct},
            {frame->RejectButton(), "clicked()", "OnDisconnectPressed", direct},
            {frame->FieldReporterChoice(), "toggled(bool)", "SetAutoReconnectMode", automatic},
            {f.idCreationLabel, "linkActivated(QString)", "RequestUserID", direct},
            {f.forgotPasswordLbl, "linkActivated(QString)", "ForgotPasswordLink", direct},
            {f.findServersLabel, "linkActivated(QString)", "ServerManagement", direct},
            {f.closeAppTb, "clicked()", "ApplicationShutdown", automatic},
            {f.minimizeAppTb, "clicked()", "showMinimized1", automatic},
            {f.phonebookTb, "clicked()", "ShowPhonebook", automatic},
            {f.chatsGroupBox_min, "toggled(bool)", "AdjustChatsGroupBoxMin", automatic},
            {f.currentChatGroupBox, "toggled(bool)", "AdjustChatArea", automatic},
            {f.addContactTb, "clicked()", "AddName", automatic},
            {f.searchTextTb, "clicked()", "ShowSearchTextField", automatic},
            {f.closeSearchTb, "clicked()", "CloseSearchArea", automatic},
            {f.searchText, "textChanged(QString)", "BoxTextChanged", automatic},
            {f.callsTable, "cellPressed(int,int)", "EmitOnCallSelection", direct},
            {f.chatsTable, "cellPressed(int,int)", "OnChatSelection", direct},
            {f.connectTb, "clicked()", "OnConnectPressed", direct},
            {f.disconnectTb, "clicked()", "OnDisconnectPressed", direct},
            {f.UserNameToolButton, "clicked()", "OnUserNamePressed", direct},
            {f.editProfileToolButton, "clicked()", "OnEditProfileDialogOK", direct},
            {f.currentChatMinTb, "clicked()", "AdjustChatArea", direct},
            {f.addToCallCancelTb, "clicked()", "CloseAddToCallPhoneBookMode", automatic},
            {f.addToCallApplyTb, "clicked()", "AddToCall", automatic},
            {f.addToChatCancelTb, "clicked()", "CloseAddToChatPhoneBookMode", automatic},
            {f.addToChatApplyTb, "clicked()", "AddToChat", automatic},
            {f.phoneAreaStackWidget, "currentChanged(int)", "CurrentDisplayPageChanged", automatic},
            {f.loginTb, "clicked()", "LogIn", automatic},
            {f.passwdLineEdit, "returnPressed()", "LogIn", automatic},
            {f.serverLocationCb, "textActivated(QString)", "LocalLoginSlot", automatic},
            {f.toolButton_17, "clicked()", "OnEditProfileDialogOK", automatic},
            {f.toolButton_20, "clicked()", "ChangePassword", automatic},
            {f.qSaveChangesTb, "clicked()", "SaveChanges", automatic},
            {w->StatusMenuOnlineAction, "triggered()", "OnlineStatus", automatic},
            {&g_DbThread, "finished()", "LoginSuccess", automatic},
            {qApp, "aboutToQuit()", "CreateQuitDialog", automatic},
            {profile->qManagePhonebook, "clicked()", "OnManagePhonebook", direct},
            {profile->qUpdateChanges, "clicked()", "OnEditProfileDialogCheckValues", direct},
            {profile->qCancelChanges, "clicked()", "OnEditProfileDialogCancel", direct},
            {profile->qChangePicture, "clicked()", "OnEditProfileDialogChooseFile", direct},
            {phonebook->qInsertPB, "clicked()", "OnEditPhonebookAddList", direct},
            {phonebook->qRemovePB, "clicked()", "OnEditPhonebookRemoveList", direct},
            {phonebook->qSaveChanges, "clicked()", "OnEditPhonebookSaveChanges", direct},
            {phonebook->qCancelChanges, "clicked()", "OnEditPhonebookDialogCancel", direct},
            {callType->qCallTypeSelectionOKButton, "clicked()", "OnCallTypeSelectionOK", direct},
            {callType->qCloseCallTypeSelectionDialogTB, "clicked()", "OnCallTypeSelectionClose", direct},
            {callType->qFieldReporterRadio, "toggled(bool)", "SetCallAutoReconnectMode", automatic},
            {f.audioDeviceCb, "textActivated(QString)", "AudioCaptureDeviceSelection", direct},
            {f.TalkbackDeviceCb, "textActivated(QString)", "AudioCaptureDeviceSelection3", direct},
            {f.outputDeviceCb, "textActivated(QString)", "ChangeOutputSource", direct},
            {f.codecCb, "textActivated(QString)", "CodecSelectionChanged", direct},
            {f.incomingCodecCb, "textActivated(QString)", "InCodecSelectionChanged", direct},
            {f.inputDev1VolSlider, "valueChanged(int)", "SetInputDevice1Volume", automatic},
            {f.outputDevVolSlider, "valueChanged(int)", "SetOutputDeviceVolume", automatic},
            {f.inputDev1SpeakerTb, "clicked()", "SetInputDevice1Speaker", automatic},
            {f.outputDevSpeakerTb, "clicked()", "SetOutputDeviceSpeaker", automatic},
            {f.m_pMixOutputTalkbackSlider, "valueChanged(int)", "SetTalkbackVolume", automatic},
            {w->PanSlider, "valueChanged(int)", "SetTalkbackPanSlider", automatic},
            {w->PanLeftButton, "clicked()", "SetTalkbackPANLeft", automatic},
            {w->PanCenterButton, "clicked()", "SetTalkbackPANCenter", automatic},
            {w->PanRightButton, "clicked()", "SetTalkbackPANRight", automatic},
            {f.qSettingsPanelMinimizeTb, "clicked()", "ExpandCollapseSettingsPanel", automatic},
            {f.qTalkbackPanelMinimizeTb, "clicked()", "ExpandCollapseTalkbackPanel", automatic},
            {f.qOpenedCallsDisplayMinimizeTb, "clicked()", "ExpandCollapseCallsDisplayPanel", automatic},
            {w->CreatePlaylistCreateButton, "clicked()", "CreateNewPlaylist", automatic},
            {w->CreatePlaylistNameEdit, "textEdited(QString)", "CreatePlaylistErrorResolve", automatic},
            {w->CreatePlaylistCancelButton, "clicked()", "CreatePlaylistCancel", automatic},
            {w->SavePlaylistSaveButton, "pressed()", "SavePlaylist", automatic},
            {w->SavePlaylistCancelButton, "pressed()", "SavePlaylistCancel", automatic},
            {w->SavePlaylistNameEdit, "textEdited(QString)", "SavePlaylistErrorResolve", automatic},
        };
        // Qt stores signatures in normalised form, so the text is normalised before the lookup. An
        // unknown signal gives an invalid method, which the caller checks; the sender itself must
        // not be null.
        const auto signalOf = [](const QObject *sender, const char *signal) {
            const int index = sender->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal));
            return index < 0 ? QMetaMethod() : sender->metaObject()->method(index);
        };

        // The window's own table: nothing in it that is not meant.
        for (const WindowConnection &c : WindowConnections(w)) {
            const QString row = QString("%1 -> %2").arg(c.signal, c.slot);
            // A row counts as meant only if sender, signal, slot and connection type all agree.
            // The same signal and slot on another button, or a direct connection where an
            // automatic one is listed, is reported.
            const bool meant = std::any_of(std::begin(rows), std::end(rows), [&c](const Row &r) {
                return r.sender == c.sender && QMetaObject::normalizedSignature(r.signal)
                       == QMetaObject::normalizedSignature(c.signal) && qstrcmp(r.slot, c.slot) == 0
                       && r.direct == c.direct;
            });
            QVERIFY2(meant, qPrintable(row + " is no connection of the window"));
        }
        // Every meant row is connected, once.
        for (const Row &r : rows) {
            const QString row = QString("%1 -> %2").arg(r.signal, r.slot);
            // Each step needs the one before it: the signal lookup reads the sender, the slot
            // lookup needs a valid signal, and disconnect() needs both. The separate messages tell
            // which of them failed.
            QVERIFY2(r.sender, qPrintable(row + ": no sender"));
            const QMetaMethod signal = signalOf(r.sender, r.signal);
            QVERIFY2(signal.isValid(), qPrintable(row + ": no such signal"));
            const QMetaMethod slot = FindReceiverSlot(w->metaObject(), signal, r.slot);
            QVERIFY2(slot.isValid(), qPrintable(row + " names no slot"));
            // A successful disconnect is the proof that the connection was there. This asks Qt
            // itself, so it also covers connections made elsewhere than through the window's own
            // table.
            QVERIFY2(QObject::disconnect(r.sender, signal, w, slot), qPrintable(row + " is not connected"));
            QVERIFY2(!QObject::disconnect(r.sender, signal, w, slot), qPrintable(row + " is connected twice"));
        }
        // A slot name that could not be resolved while the window was built is recorded as a
        // fault, so the list has to be empty after a correct start.
        QVERIFY2(WindowWiring::Faults().isEmpty(), qPrintable(WindowWiring::Faults().join(", ")));

        // The report dialogs' buttons, wired when the dialogs are made; the close
        // icon of whichever pane of the manager shows last closes it.
        CPlayListManagerDialog *pm = f.pPlayListManagerDialog;
        CPreviewOfflineReportProgress *op = f.pPreviewOfflineReportProgress;
        CReportListDialog *rm = f.pReportListDialog;
        // The rows below read the buttons of these three dialogs, so they must already exist after
        // start-up, although none has been opened.
        QVERIFY(pm && op && rm);
        using M = MainScreen;
        // Takes the slot as a member pointer, so a renamed or removed slot already fails to
        // compile, unlike the slot names in the table above. The result is true only if the
        // connection existed.
        const auto button = [this](QAbstractButton *b, void (M::*slot)()) {
            return QObject::disconnect(b, &QAbstractButton::clicked, w, slot);
        };
        // The initialisers do the disconnecting, so all buttons are tried before the loop checks
        // the first result. The last row is written out in full because it uses toggled, while the
        // helper works on clicked.
        const struct {
            const char *name;
            bool connected;
        } reportRows[] = {
            {"m_pBrowseReportpushButton", button(pm->m_pBrowseReportpushButton, &M::OpenReportToAddInReportList)},
            {"m_pAddNewPlaylistButton", button(pm->m_pAddNewPlaylistButton, &M::AddNewPlaylist)},
            {"m_pSavePlaylistButton", button(pm->m_pSavePlaylistButton, &M::SaveReportsAsPlaylist)},
            {"m_pStartReportButton", button(pm->m_pStartReportButton, &M::PlayReportInPreview)},
            {"m_pPauseReportButton", button(pm->m_pPauseReportButton, &M::PauseReportInPreview)},
            {"m_pStopReportButton", button(pm->m_pStopReportButton, &M::StopReportInPreview)},
            {"m_pSetStartButton", button(pm->m_pSetStartButton, &M::SetPlayPointForReport)},
            {"m_pSetStopButton", button(pm->m_pSetStopButton, &M::SetEndPointForReport)},
            {"m_pResetButton", button(pm->m_pResetButton, &M::ResetPlayPointsToPreviewReport)},
            {"m_pDeletePlaylistButton", button(pm->m_pDeletePlaylistButton, &M::DeleteSelectedPlaylist)},
            {"m_pRemoveReportFromListButton", button(pm->m_pRemoveReportFromListButton, &M::RemoveReportFromReportList)},
            {"m_pSavePlaylistBtn", button(pm->m_pSavePlaylistBtn, &M::SaveModifiedPlaylist)},
            {"m_pClosePMDialogButton", button(pm->m_pClosePMDialogButton, &M::ClosePMDialog)},
            {"m_pClosePMDialogButton2", button(pm->m_pClosePMDialogButton2, &M::ClosePMDialog)},
            {"m_pClosePlaylistManagerDialogButton1", button(pm->m_pClosePlaylistManagerDialogButton1, &M::ClosePMDialog)},
            {"m_pClosePlaylistManagerDialogButton2", button(pm->m_pClosePlaylistManagerDialogButton2, &M::ClosePMDialog)},
            {"m_pClosePlaylistManagerDialogButton3", button(pm->m_pClosePlaylistManagerDialogButton3, &M::ClosePMDialog)},
            {"m_pOpenReportButton", button(op->m_pOpenReportButton, &M::OpenReportToPreview)},
            {"m_pStartPreviewButton", button(op->m_pStartPreviewButton, &M::StartPlayOfflineReport)},
            {"m_pStopPreviewButton", button(op->m_pStopPreviewButton, &M::StopPlayOfflineReport)},
            {"m_pPausePreviewButton", button(op->m_pPausePreviewButton, &M::PauseOfflineReportInPreview)},
            {"m_pClosePreviewDailogButton", button(op->m_pClosePreviewDailogButton, &M::ClosePreviewDialog)},
            {"preview's close icon", button(op->m_pClosePlaylistManagerDialogButton, &M::ClosePreviewDialog)},
            {"m_pCloseReportDialogBtn", button(rm->m_pCloseReportDialogBtn, &M::CloseReportDialog)},
            {"m_pBrowseReportBtn", button(rm->m_pBrowseReportBtn, &M::OpenReportFileDialog)},
            {"m_pPlayReportDialogBtn", button(rm->m_pPlayReportDialogBtn, &M::PlaySelectedReport)},
            {"qPauseReportBtn", button(rm->qPauseReportBtn, &M::PauseSelectedReport)},
            {"m_pStopReportDialogBtn", button(rm->m_pStopReportDialogBtn, &M::StopSelectedReport)},
            {"qRepeatOnRB", QObject::disconnect(rm->qRepeatOnRB, &QAbstractButton::toggled, w, &M::ShowOrHidePlayMode)},
        };
        for (const auto &r : reportRows)
            QVERIFY2(r.connected, r.name);
    }

    // How one row by slot name turns out; a misspelt slot is a fault.
    void wiringOutcome_data()
    {
        QTest::addColumn<bool>("sender");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("outcome");
        using O = WindowWiring::Outcome;
        QTest::newRow("defined") << true << "triggered()" << "LogOut" << int(O::Connected);
        QTest::newRow("defined, by signature") << true << "triggered()" << "LogOut()" << int(O::Connected);
        QTest::newRow("misspelt") << true << "triggered()" << "LogOutt" << int(O::Missing);
        // LocalLoginSlot is connected elsewhere to a signal that carries a string. triggered() has
        // none to hand over, so the slot counts as missing although its name is spelt correctly.
        QTest::newRow("arguments the signal lacks") << true << "triggered()" << "LocalLoginSlot" << int(O::Missing);
        QTest::newRow("signal the sender lacks") << true << "clicked()" << "LogOut" << int(O::NoSender);
        // An absent sender is an outcome of its own and no fault; only a slot that cannot be found
        // adds to the fault list.
        QTest::newRow("no sender") << false << "triggered()" << "LogOut" << int(O::NoSender);
        // The slot is judged before the sender: a misspelt name is reported even where there is no
        // sender to connect.
        QTest::newRow("no sender, misspelt") << false << "triggered()" << "LogOutt" << int(O::Missing);
    }
    void wiringOutcome()
    {
        QFETCH(bool, sender);
        QFETCH(QString, signal);
        QFETCH(QString, slot);
        QFETCH(int, outcome);
        QAction action;
        const bool fault = outcome == int(WindowWiring::Outcome::Missing);
#ifndef QT_NO_DEBUG
        // QtTest fails a test whose announced message does not arrive. It is therefore announced
        // only for the rows with a fault, and only in builds where QT_NO_DEBUG is not set.
        if (fault)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Window wiring fault: "));
#endif
        // The list already holds whatever the window's build left in it, so only the growth is
        // checked.
        const QStringList before = WindowWiring::Faults();
        QCOMPARE(int(WindowWiring::Connect(sender ? &action : nullptr, signal.toLatin1(), w, slot.toLatin1())),
                 outcome);
        QCOMPARE(WindowWiring::Faults().size(), before.size() + (fault ? 1 : 0));
        // Breaking every link from the action to the window succeeds only if one was made, which
        // compares the reported outcome with what Qt really holds. It also leaves the window
        // unwired from an action about to be destroyed.
        QCOMPARE(QObject::disconnect(&action, nullptr, w, nullptr), outcome == int(WindowWiring::Outcome::Connected));
    }

    // Connections whose effect shows, from the sender's side.
    void wiringEffects()
    {
        MainForm &f = g_MainForm;
        ScriptedDialogs dialogs;
        // The rows build on each other and must keep their order: the window is minimised,
        // restored, maximised, minimised and brought back by a tray click, and each check relies
        // on the state the previous row left.
        const struct {
            const char *name;
            std::function<void()> act;
            std::function<bool()> check;
        } rows[] = {
            {"minimizeAppTb", [&] { f.minimizeAppTb->click(); }, [&] { return w->isMinimized(); }},
            {"tray Restore", [&] { w->m_pRestoreAction->trigger(); },
             [&] { return !w->isMinimized() && w->width() == 365; }},
            {"tray Maximize", [&] { w->m_pMaximizeAction->trigger(); }, [&] { return w->isMaximized(); }},
            {"tray Minimize", [&] { w->m_pMinimizeAction->trigger(); }, [&] { return w->isMinimized(); }},
            {"tray icon single click", [&] { emit w->m_pTrayIcon->activated(QSystemTrayIcon::Trigger); },
             [&] { return !w->isMinimized(); }},
            {"chats list open",
             [&] {
                 // The window is first brought to its normal base width of 365, so that opening
                 // the chats has a known width to double to 730.
                 w->showNormal();
                 w->resize(365, w->height());
                 emit f.chatsGroupBox_min->toggled(true);
             },
             [&] { return g_bChatAreaOpen && !f.chatsTable->isHidden() && !f.chatFrame->isHidden() && w->width() == 730; }},
            {"chats list closed", [&] { emit f.chatsGroupBox_min->toggled(false); },
             [&] { return !g_bChatAreaOpen && f.chatsTable->isHidden() && f.coverUpFrame->isHidden(); }},
            {"idCreationLabel link", [&] { emit f.idCreationLabel->linkActivated("x"); },
             [&] {
                 // The count is checked first, so that the first request is read only if there is
                 // one. It must be 1: the rows before this one open no dialog.
                 return dialogs.count() == 1 && dialogs.requests()[0].kind == DialogSeam::Kind::Exec &&
                        f.pRequestUserIdForm && dialogs.requests()[0].dialog == f.pRequestUserIdForm->qRequestUserDialog;
             }},
            {"About", [&] { findAction(barMenu("&Help"), "About ORVI Professional")->trigger(); },
             [&] { return f.pAboutOrvi && f.pAboutOrvi->isVisible(); }},
        };
        for (const auto &r : rows) {
            // The check runs straight after the action without a pause, so each effect has to be
            // complete when the signal returns.
            r.act();
            QVERIFY2(r.check(), r.name);
        }
    }

    // Help > "Check for Updates..." against an update host that publishes no
    // digest beside its setup program: a setup that arrived whole is started,
    // whether the installed console is older or newer than it.
    void updateFromHelpMenu_data()
    {
        QTest::addColumn<QString>("setupVersion");
        QTest::newRow("installed older") << "99.0.0.1";
        QTest::newRow("installed newer") << "1.0.0.0";
    }
    void updateFromHelpMenu()
    {
        QFETCH(QString, setupVersion);
        WebStandin web;
        QVERIFY(web.start());
        // The program is padding around a block of version numbers, which stands 5002 bytes from
        // the start. It is never run, so it needs no working code.
        QByteArray setup = "MZ" + QByteArray(5000, 'a');
        QByteArray info(52, '\0');
        const QStringList parts = setupVersion.split('.');
        qToLittleEndian(quint32(0xFEEF04BD), reinterpret_cast<uchar *>(info.data()));
        qToLittleEndian((parts[0].toUInt() << 16) | parts[1].toUInt(), reinterpret_cast<uchar *>(info.data() + 8));
        qToLittleEndian((parts[2].toUInt() << 16) | parts[3].toUInt(), reinterpret_cast<uchar *>(info.data() + 12));
        setup += info + QByteArray(5000, 'b');
        // The published version and the one inside the program come from the same row, so they
        // agree with each other in both cases.
        web.serve("/ORVIUpgrade/version.ver", setupVersion.toLatin1());
        web.serve("/ORVIUpgrade/OrviProfessionalSetup.exe", setup);
        // Stands in for starting a program. It reads the file at the moment it is asked to run it,
        // and a file that cannot be read gives a text that differs from the setup and shows up in
        // the comparison.
        struct Runner : SetupRunner {
            QByteArray started;
            SetupRun Run(const QString &program, const QStringList &) override
            {
                QFile f(program);
                started = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
                return SetupRun::Finished;
            }
        } runner;
        SetSetupRunner(&runner);
        // Declared after the runner and so destroyed before it: the global pointer is reset while
        // the object it points to still exists.
        struct Restore {   // also when a check fails half-way
            ~Restore() { SetSetupRunner(nullptr); }
        } restore;
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        // Both pauses of the update are cut to nothing, since this test has no interest in its
        // timing.
        Timings::set(Timings::UpdateRunPause, 0);
        Timings::set(Timings::UpdateMessagePause, 0);
        ScriptedDialogs dialogs;
        QMenu *help = barMenu("&Help");
        // popup() shows the menu and returns, where exec() would hold the test until a choice is
        // made. The menu has to be visible before its entry has a place to click on.
        help->popup(w->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(help->isVisible());
        QAction *check = findAction(help, "Check for Updates...");
        QVERIFY(check);
        QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(check).center());
        // Compares every byte with what the host served, so a download cut short or altered on the
        // way fails. The check retries because the download needs the event loop.
        QTRY_COMPARE(runner.started, setup);
        QCOMPARE(dialogs.texts(), QStringList());
        // The digest was asked for although the host has none, and its absence neither stopped the
        // setup nor brought up a message.
        QVERIFY(!web.requestsFor("/ORVIUpgrade/OrviProfessionalSetup.exe.sha256").isEmpty());
        Config::clearOverrides();
        Timings::reset();
    }

    // The setup program runs to its end before the check goes on: a setup that
    // takes 4 s has ended when the check is done.
    // Meanwhile the window takes no input: asking again from the Help menu and
    // closing the window change nothing.
    void updateWaitsForItsSetup()
    {
        WebStandin web;
        QVERIFY(web.start());
        // The setup script writes its progress here, in the test's own directory, and the test
        // reads it back from there.
        const QString log = env.root() + "/setup.log";
        QByteArray info(52, '\0');
        qToLittleEndian(quint32(0xFEEF04BD), reinterpret_cast<uchar *>(info.data()));
        qToLittleEndian(quint32(99 << 16), reinterpret_cast<uchar *>(info.data() + 8));
        qToLittleEndian(quint32(1), reinterpret_cast<uchar *>(info.data() + 12));
        // No runner is installed here, so this is a real script that runs as a process of its own.
        // The version block stands after the exit line, so the shell leaves before it would read
        // those bytes as commands.
        const QByteArray setup = "#!/bin/sh\necho started >> '" + log.toUtf8() + "'\nsleep 4\necho ended >> '"
                                 + log.toUtf8() + "'\nexit 0\n" + info;
        web.serve("/ORVIUpgrade/version.ver", QByteArray("99.0.0.1"));
        web.serve("/ORVIUpgrade/OrviProfessionalSetup.exe", setup);
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        Timings::set(Timings::UpdateRunPause, 300);
        Timings::set(Timings::UpdateMessagePause, 0);
        ScriptedDialogs dialogs;
        QMenu *help = barMenu("&Help");
        QAction *check = findAction(help, "Check for Updates...");
        QVERIFY(check);
        // Called twice, once by the test and once from the timer while the first call is still
        // going on. A failed check in a lambda leaves only the lambda, so the rest of the test
        // runs on.
        auto chooseCheck = [&] {
            help->popup(w->mapToGlobal(QPoint(10, 10)));
            QTRY_VERIFY(help->isVisible());
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(check).center());
        };
        // Gives an empty text as long as the script has not created the file, which the timer
        // below takes as not yet started.
        auto logged = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };

        // What the user tries once the setup runs; the timer goes with this test.
        bool tried = false;
        QTimer meanwhile;
        meanwhile.setInterval(20);
        // Runs inside the first choice of the entry, because the waiting check keeps the event
        // loop going. It acts only while the log holds the first line alone, which is during the
        // script's four seconds of sleep.
        connect(&meanwhile, &QTimer::timeout, [&] {
            if (tried || logged() != "started\n")
                return;
            // Set before the attempt, since choosing the entry runs the event loop again and the
            // next tick would otherwise come back in here and try a second time.
            tried = true;
            chooseCheck();
            help->hide();
            QCloseEvent close;
            // Marks the event as coming from the window system, and it goes to the native window
            // and not to the widget. That is the way a user's click on the close button arrives;
            // w->close() would take another path.
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(w->windowHandle(), &close);
        });
        meanwhile.start();
        // Returns only when the update check is over, so everything the timer does happens during
        // this call.
        chooseCheck();
        meanwhile.stop();
        // Read without waiting: both lines have to be there already, which is the proof that the
        // check did not go on before the script had ended.
        QCOMPARE(logged(), QByteArray("started\nended\n"));
        // Without this the checks below would also pass if the timer had never found its moment.
        QVERIFY(tried);
        // One request for the version file means that the second choice from the menu started no
        // check of its own.
        QCOMPARE(web.requestsFor("/ORVIUpgrade/version.ver").size(), 1);
        QVERIFY(w->isVisible());
        QCOMPARE(dialogs.texts(), QStringList());
        Config::clearOverrides();
        Timings::reset();
    }

    void aboutBox()
    {
        findAction(barMenu("&Help"), "About ORVI Professional")->trigger();
        // The box is followed by a guarded pointer of the test's own, because the form's pointer
        // is cleared when the box closes.
        QPointer<AboutOrvi> box = g_MainForm.pAboutOrvi;
        QVERIFY(box);
        QVERIFY(box->isVisible() && box->isModal());
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        // The form must forget the box at once, so that a new one can be opened. The object itself
        // may be deleted later by the event loop, so the next check retries.
        QVERIFY(!g_MainForm.pAboutOrvi);
        QTRY_VERIFY(box.isNull());
    }

    void requestUserId_data()
    {
        QTest::addColumn<QStringList>("entries");   // name, e-mail, phone, host ID, reporter ID
        QTest::addColumn<QString>("hint");           // the hint label that complains; empty: submitted
        QTest::addColumn<QString>("message");
        // One character over the limit. Lengths from 4 to 32 are accepted: "abc" is refused,
        // "abcd" passes, and the last row uses 32 letters for the reporter ID.
        const QString id33(33, 'a');
        // In each faulty row just one entry is wrong, so the named label is the only one with
        // cause to complain.
        QTest::newRow("empty name") << QStringList{"", "a@b.com", "1", "abcd", "abcd"} << "qNameErrLbl"
                                    << "Fill First Name correctly.";
        QTest::newRow("name begins with a blank") << QStringList{" Bob", "a@b.com", "1", "abcd", "abcd"}
                                                  << "qNameErrLbl" << "Fill First Name correctly.";
        QTest::newRow("one-letter top level") << QStringList{"Bob", "a@b.c", "1", "abcd", "abcd"} << "qEmailErrLbl"
                                              << "Fill Email correctly.";
        QTest::newRow("phone with plus") << QStringList{"Bob", "a@b.com", "+44 1", "abcd", "abcd"} << "qPhoneErrLbl"
                                         << "Fill Phone correctly.";
        QTest::newRow("host ID underscore") << QStringList{"Bob", "a@b.com", "1", "ab_cd", "abcd"} << "qHostIDErrLbl"
                                            << "Fill Host ID correctly.";
        QTest::newRow("host ID short") << QStringList{"Bob", "a@b.com", "1", "abc", "abcd"} << "qHostIDErrLbl"
                                       << "Should be > 3 & < 33 characters.";
        QTest::newRow("reporter ID 33") << QStringList{"Bob", "a@b.com", "1", "abcd", id33} << "qReporterIDErrLbl"
                                        << "Should be > 3 & < 33 characters.";
        QTest::newRow("all good") << QStringList{"Studio Desk", "x.y@mail.example.org", "0123", "abcd", QString(32, 'b')}
                                  << "" << "";
    }
    void requestUserId()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, hint);
        QFETCH(QString, message);
        QList<QUrl> sent;
        // Takes the place of whatever opens the address, so no browser starts; it keeps the
        // address and reports success.
        RequestUserIdForm::SetNavigator([&](const QUrl &url) {
            sent << url;
            return true;
        });
        ScriptedDialogs dialogs;
        bool complainedInRed = false;
        QString shown;
        // Called while the form would be waiting for the user, which is the time to fill it in and
        // press its button. Other dialogs are left alone, because the function returns unless the
        // dialog is the form's own.
        dialogs.onExec([&](QDialog *dialog) {
            RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
            if (!form || dialog != form->qRequestUserDialog)
                return;
            const QList<QLineEdit *> edits = {form->qNameEdit, form->qEmailEdit, form->qPhoneEdit, form->qHostIDEdit,
                                              form->qReporterIDEdit};
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(entries[i]);
            form->qRequestIDButton->click();
            if (!hint.isEmpty()) {
                // Found by object name, as given in the data row. Text and colour are copied out
                // here, while the dialog is certain to exist.
                auto *label = form->qRequestUserDialog->findChild<QLabel *>(hint);
                shown = label->text();
                complainedInRed = label->styleSheet().contains("color: rgb(255, 0, 0)");
            }
        });
        // The link is connected directly, so this call comes back only after the dialog has been
        // filled in and closed, and the results can be checked at once.
        g_MainForm.idCreationLabel->linkActivated("x");
        if (hint.isEmpty()) {
            // One address must have gone out, followed by the confirmation. A refused entry must
            // send nothing at all.
            QCOMPARE(sent.size(), 1);
            QCOMPARE(dialogs.lastText(), QString("User ID Requested. You will receive an email from us soon."));
        } else {
            QVERIFY(sent.isEmpty());
            QCOMPARE(shown, message);
            QVERIFY(complainedInRed);
        }
    }

    // Leaving the name proposes both IDs from it.
    void requestUserIdProposesIds()
    {
        ScriptedDialogs dialogs;
        w->RequestUserID();
        RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
        // Something already typed must not prevent the proposal: the host ID is overwritten below.
        form->qHostIDEdit->setText("typed");
        form->qNameEdit->setText("  Studio   Desk ");
        // setText() does not emit this signal, so leaving the field is imitated by hand. The name
        // loses its blanks at the ends and inside, turns to lower case and gets "host" or "rep"
        // added.
        emit form->qNameEdit->editingFinished();
        QCOMPARE(form->qHostIDEdit->text(), QString("studiodeskhost"));
        QCOMPARE(form->qReporterIDEdit->text(), QString("studiodeskrep"));
    }

    // What the small widgets call reaches the window while it exists, and
    // nothing once it has gone.
    void shellHooks()
    {
        QVERIFY(ShellHooks::TriggerLogIn && ShellHooks::HideContactPicturePopup);
        // The pair comes from the engine's answer scripted in init: the address and the name are
        // passed on, and the broadcast address between them is dropped.
        QCOMPARE(ShellHooks::NetworkInterfaces(), (QList<QPair<QString, QString>>{{"10.0.0.2", "LAN"}}));
        QVERIFY(!ShellHooks::stlModeActive());
        // The hook has to read the window's present value at each call; a value remembered from
        // the first question would still say no.
        w->m_nStlTransmitter = 1;
        QVERIFY(ShellHooks::stlModeActive());

        w->UserDetailsPopup->move(5, 5);
        w->UserDetailsPopup->show();
        // With the cursor at the popup's corner the request to hide is ignored. With the cursor at
        // (40, 40) the same request hides it, so the popup does not vanish under the user's
        // pointer.
        QCursor::setPos(w->mapToGlobal(QPoint(5, 5)));
        ShellHooks::HideContactPicturePopup(w);
        QVERIFY(w->UserDetailsPopup->isVisible());
        QCursor::setPos(w->mapToGlobal(QPoint(40, 40)));
        ShellHooks::HideContactPicturePopup(w);
        QVERIFY(w->UserDetailsPopup->isHidden());

        // Cleanup releases once more, so releasing without a window has to be possible. The hooks
        // must stay callable after it: the first two do nothing, and the query falls back to false
        // although the field was 1.
        MainScreen::ReleaseInstance();
        ShellHooks::TriggerLogIn();
        ShellHooks::HideContactPicturePopup(nullptr);
        QVERIFY(!ShellHooks::stlModeActive());
    }

    // The started window paints its login screen.
    void grabIsNotBlank()
    {
        // Grabbing paints the widget tree into a picture of its own, so other windows on the
        // desktop cannot spoil it.
        const QImage image = w->grab().toImage();
        // The picture is measured in device pixels and the widget in logical ones, so the size is
        // multiplied by the ratio; on a screen with ratio 2 both sides double.
        QCOMPARE(image.size(), w->size() * image.devicePixelRatio());
        QSet<QRgb> colours;
        // Every fourth pixel in both directions is enough: a picture of 365 by 770 gives 92 * 193
        // = 17756 samples. An empty or plainly filled window would show only a few colours, far
        // from the 17 needed here.
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                colours.insert(image.pixel(x, y));
        QVERIFY2(colours.size() > 16, qPrintable(QString::number(colours.size())));
    }
};

// Supplies main() with an application object, which must exist before a widget is made. The
// include after it is needed because the class with its slots is defined in a source file and not
// in a header.
QTEST_MAIN(TstMainWindow)
#include "tst_main_window.moc"
