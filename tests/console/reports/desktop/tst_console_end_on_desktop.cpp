// The console program itself (ORVIProfessional) on a desktop with a window
// manager (Xvfb and openbox), signed in to the stand-in engine's demo station,
// with its real message boxes: the system asks it to end (SIGTERM as a kill or
// the session's end sends, SIGINT as Ctrl+C in its terminal) while a question of
// its Playlist Manager waits. The program shows no second question over it and
// waits for its answer; it asks about the edit afterwards only when the question
// answered was Save As's replace question, ends in order with exit code 0, and
// the playlist files hold what the operator answered. The program's windows are found through the X server by its process
// id; where a widget stands in the manager's window is read from the same form
// built here with the program's fonts and styles; the clicks and keys are the X
// server's own. The program's tray menu is out of reach here: openbox shows no
// tray.

// uic makes the forms per target: the report kit uses these three.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "../ReportsKit.h"

#include "DemoStation.h"
#include "DesktopFonts.h"
#include "DesktopSession.h"
#include "EngineStandin.h"
#include "ProgramEnd.h"
#include "XDevices.h"

#include <QApplication>
#include <QScreen>
#include <QProcess>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {

constexpr unsigned kAlt = 0xffe9, kDown = 0xff54, kReturn = 0xff0d, kEscape = 0xff1b, kTab = 0xff09,
                   kBackSpace = 0xff08;

}

class TstConsoleEndOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstConsoleEndOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    EngineStandin engine;
    DemoStation demo;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;
    // The Playlist Manager's form as the program lays it out with a playlist
    // under edit: two playlists listed, two reports in the one chosen.
    std::unique_ptr<CPlayListManagerDialog> m_form;

    QPoint inForm(QWidget *widget) const { return widget->mapTo(m_form->Window, widget->rect().center()); }
    // A point of a button's face clear of its caption.
    QPoint edgeOf(QWidget *button) const { return button->mapTo(m_form->Window, QPoint(8, button->height() * 2 / 3)); }
    QPoint inForm(QTableWidget *table, int row) const
    {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        return table->viewport()->mapTo(m_form->Window, cell.center());
    }
    // A point of a table row clear of its text.
    QPoint inRow(QTableWidget *table, int row) const
    {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        return table->viewport()->mapTo(m_form->Window, QPoint(cell.right() - 3, cell.center().y()));
    }
    // What the screen shows at a point.
    static QColor shownAt(QPoint screen)
    {
        return QGuiApplication::primaryScreen()->grabWindow(0, screen.x(), screen.y(), 1, 1).toImage().pixelColor(0, 0);
    }
    // Colours the screen shows for the same one (a selection drawn over a
    // gradient, a face's antialiasing) differ by a few steps.
    static bool near(const QColor &a, const QColor &b)
    {
        return qAbs(a.red() - b.red()) <= 24 && qAbs(a.green() - b.green()) <= 24 && qAbs(a.blue() - b.blue()) <= 24;
    }
    // A click at `at` of the window, where it stands now, made again while the
    // program did not take the press; then `took` holds once the program has
    // handled it.
    bool clickUntil(WId window, QPoint at, const std::function<bool()> &took) const
    {
        const QString clicked = ClickWindow(*m_pointer, *m_x, window, at);
        if (!clicked.isEmpty())
            qWarning("%s", qPrintable(clicked));
        return clicked.isEmpty() && QTest::qWaitFor(took, DesktopStepMs);
    }

    // A window of the program that is not among `known` (and is `width` wide,
    // unless 0); 0 when there is none.
    WId newWindow(qint64 pid, const QList<WId> &known, int width = 0) const
    {
        for (WId w : m_x->windowsOf(pid)) {
            if (!known.contains(w) && (width == 0 || m_x->onScreen(w).width() == width))
                return w;
        }
        return 0;
    }
    // Such a window once the window manager has made it the active one; 0 when
    // none comes.
    WId newActiveWindow(qint64 pid, const QList<WId> &known, int width = 0) const
    {
        WId found = 0;
        (void)QTest::qWaitFor(
            [&] {
                found = newWindow(pid, known, width);
                return found != 0 && m_x->active() == found;
            },
            DesktopStepMs);
        return found != 0 && m_x->active() == found ? found : 0;
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(engine.start());
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });

        // The program's fonts and looks, then its form.
        DesktopFonts::Install();
        MainScreen::SetApplicationStyles();
        m_form = std::make_unique<CPlayListManagerDialog>();
        QTableWidget *lists = m_form->m_pPlaylistTable;
        QTableWidget *reports = m_form->m_pReportsTable;
        for (const char *name : {"empty", "news"}) {
            const int r = lists->rowCount();
            lists->insertRow(r);
            lists->setRowHeight(r, 20);
            lists->setColumnWidth(0, 200);
            lists->setItem(r, 0, new QTableWidgetItem(name));
            reports->insertRow(r);
            reports->setRowHeight(r, 20);
            reports->setColumnWidth(0, 224);
            reports->setColumnWidth(1, 50);
            reports->setItem(r, 0, new QTableWidgetItem(QString("r%1.wav").arg(r)));
        }
        m_form->m_pBackgroundFame2->show();
        m_form->Window->setFixedWidth(534);
        m_form->Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form->Window));
        m_form->Window->hide();
    }
    void cleanupTestCase() { m_form.reset(); }

    // The question raised by the manager's Close button, by choosing another
    // playlist, or by Save As onto a saved name; then the system's request to
    // end, and that question answered; after the replace question, the save
    // question the end asks answered too.
    void endDuringAQuestion_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("answer");   // to the question the signal came during
        QTest::addColumn<QString>("then");     // to the end's save question; empty: none is asked
        QTest::addColumn<int>("saved");        // records in news.pla afterwards
        QTest::newRow("Close, SIGTERM, NO") << "Close" << SIGTERM << "NO" << "" << 2;
        QTest::newRow("Close, SIGINT, YES") << "Close" << SIGINT << "YES" << "" << 1;
        QTest::newRow("another playlist, SIGTERM, closed") << "another playlist" << SIGTERM << "closed" << "" << 2;
        QTest::newRow("Save As onto a saved name, SIGTERM, NO, then YES") << "Save As" << SIGTERM << "NO" << "YES" << 1;
    }
    void endDuringAQuestion()
    {
        QFETCH(QString, raise);
        QFETCH(int, signal);
        QFETCH(QString, answer);
        QFETCH(QString, then);
        QFETCH(int, saved);
        QDir(PlaylistFiles::Folder()).removeRecursively();
        ReportFolder reports{env.root() + "/reports"};
        const QString a = reports.write("a.wav", 2), b = reports.write("b.wav", 1);
        ReportFolder::playlist("news", {ReportFolder::item(a, 0, 2), ReportFolder::item(b, 0, 1)});
        ReportFolder::playlist("empty", {});
        engine.clearLog();

        QProcess console;
        console.start(ORVI_CONSOLE_BINARY, {"-i", "2", "-ip", "127.0.0.1", "-port", QString::number(engine.port()),
                                            "-status", "Online"});
        QVERIFY(console.waitForStarted(DesktopStepMs));
        const qint64 pid = console.processId();
        const auto end = qScopeGuard([&console] { EndProgram(console); });

        // Signed in: the login data fetched, the status poll running, the main
        // window made active by the window manager.
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("43") == 1 && engine.count("42") >= 2, DesktopStepMs);
        const WId main = newActiveWindow(pid, {});
        QVERIFY(main);

        // Actions ▸ Playlist Manager from the keyboard: Alt+A opens the menu at its
        // first entry, "Playlist Manager" is the fifth. Typed again only while the
        // keys never reached the program (the window manager may still have held
        // the keyboard), never once the program took them.
        WId manager = 0;
        QVERIFY(m_x->windowManagerSettled(DesktopStepMs));
        const unsigned before = m_x->serverTime(DesktopStepMs);
        QVERIFY(before != 0);
        const auto took = [&] {
            const unsigned stamp = m_x->userTime(main);
            return stamp != 0 && qint32(stamp - before) >= 0;
        };
        for (int attempt = 0; attempt < 3 && !manager; ++attempt) {
            QVERIFY(m_keys->chord(kAlt, 'a'));
            for (int i = 0; i < 4; ++i)
                QVERIFY(m_keys->tap(kDown));
            QVERIFY(m_keys->tap(kReturn));
            manager = newActiveWindow(pid, {main}, 266);
            if (!manager) {
                QVERIFY2(!took(), "the program took the keys and opened no Playlist Manager");
                QVERIFY(m_keys->tap(kEscape));
                QVERIFY(m_keys->tap(kEscape));
            }
        }
        QVERIFY2(manager, "the Playlist Manager did not open");

        // "news" chosen (clicked again when the window manager took the click):
        // the window widens for its reports.
        QVERIFY2(clickUntil(manager, inForm(m_form->m_pPlaylistTable, 1),
                            [&] { return m_x->onScreen(manager).width() == 534; }),
                 "the playlist was not chosen");
        // The edit: its first report chosen and removed, each click repeated
        // until the screen shows it took (the row in the selection's colour, the
        // manager's Save button no longer greyed).
        QVERIFY2(clickUntil(manager, inForm(m_form->m_pReportsTable, 0),
                            [&] { return near(shownAt(m_x->onScreen(manager).topLeft() + inRow(m_form->m_pReportsTable, 0)), QColor(51, 153, 255)); }),
                 "the report was not chosen");
        QVERIFY2(clickUntil(manager, inForm(m_form->m_pRemoveReportFromListButton),
                            [&] { return !near(shownAt(m_x->onScreen(manager).topLeft() + edgeOf(m_form->m_pSavePlaylistBtn)), QColor(208, 208, 208)); }),
                 "the report was not removed");
        QList<WId> known{main, manager};
        auto opens = [&] { return newWindow(pid, known) != 0; };
        if (raise == "Close") {
            QVERIFY(clickUntil(manager, inForm(m_form->m_pClosePMDialogButton2), opens));
        } else if (raise == "another playlist") {
            QVERIFY(clickUntil(manager, inForm(m_form->m_pPlaylistTable, 0), opens));
        } else {
            QVERIFY(clickUntil(manager, inForm(m_form->m_pSavePlaylistButton), opens));
            const WId prompt = newActiveWindow(pid, known, 150);
            QVERIFY2(prompt, "the Save As name prompt did not open");
            known << prompt;
            // The prompt's field holds "news": the name of the other playlist typed
            // over it, then its Save button (the next in line) pressed.
            for (int i = 0; i < 4; ++i)
                QVERIFY(m_keys->tap(kBackSpace));
            for (const char c : QByteArray("empty"))
                QVERIFY(m_keys->tap(uchar(c)));
            QVERIFY(m_keys->tap(kTab));
            QVERIFY(m_keys->tap(' '));
        }
        const WId question = newActiveWindow(pid, known);
        QVERIFY2(question, "no question came");
        known << question;

        // The system asks the program to end while the question waits. Then
        // three presses on the question's margin, each made once the program has
        // taken the one before: the request reaches the program before any press
        // made after it, so the program reads it no later than in the round of
        // its event loop that takes the second press, and by the time it takes
        // the third it has shown whatever it shows for the request.
        QCOMPARE(SignalProgram(console, signal), QString());
        for (int press = 0; press < 3; ++press)
            DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, question, QPoint(3, 3)));
        QVERIFY(WindowManagerSettled(*m_x));
        QVERIFY2(newWindow(pid, known) == 0, "the end showed a window over the question");
        QCOMPARE(console.state(), QProcess::Running);
        QCOMPARE(m_x->active(), question);
        auto answerWith = [this](const QString &key) {
            if (key == "closed")
                return m_keys->tap(kEscape);
            if (key == "NO" && !m_keys->tap(kTab))   // from YES to NO
                return false;
            return m_keys->tap(' ');
        };
        QVERIFY(answerWith(answer));
        if (!then.isEmpty()) {
            const WId asked = newActiveWindow(pid, known);
            QVERIFY2(asked, "the end did not ask about the playlist's edit");
            QVERIFY(answerWith(then));
        }

        QVERIFY2(console.waitForFinished(DesktopStepMs), "the program did not end");
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), saved);
        QCOMPARE(QFileInfo(PlaylistFiles::FileFor("empty")).size(), 0);
    }
};

DESKTOP_TEST_MAIN(TstConsoleEndOnDesktop)

#include "tst_console_end_on_desktop.moc"
