// The Playlist Manager on a desktop with a window manager (Xvfb and openbox):
// it changes its width as the operator works in it (266, 534 and 839 pixels)
// and stays where the window manager put it, its left edge in place, however
// often it is opened again; its name prompts open over it and take what is
// typed each time they open. Places, sizes and the active window are read from the X server; the
// clicks and keys are the X server's own.

// uic makes the forms per target: the report kit uses these three.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "../ReportsKit.h"

#include "CMsgBox.h"
#include "DesktopSession.h"
#include "WayOut.h"
#include "XDevices.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Steps that run one after the other inside whatever modal run the program is
// in by then, each once `ready` holds and the step before it has begun: a click
// that opens a window returns once the program has taken it, which may be once
// that window has gone, so the next step runs from within the step before.
// Whatever fails on the way, `closeAll` takes the windows down (the innermost
// first): the menu's slot waits for them.
class StepChain
{
public:
    explicit StepChain(std::function<void()> closeAll) : m_closeAll(std::move(closeAll)) {}
    void then(std::function<bool()> ready, std::function<void()> act)
    {
        const size_t before = m_steps.size();
        m_steps.push_back(std::make_unique<InsideWait>(
            [this, before, ready] { return (before == 0 || m_steps[before - 1]->started()) && ready(); },
            [this, act] {
                act();
                if (QTest::currentTestFailed())
                    m_closeAll();
            }));
    }
    // Empty when every step ran to its end; otherwise the first that did not.
    QString unfinished() const
    {
        for (size_t i = 0; i < m_steps.size(); ++i) {
            if (!m_steps[i]->finished())
                return QString("step %1").arg(i + 1);
        }
        return QString();
    }

private:
    std::vector<std::unique_ptr<InsideWait>> m_steps;
    std::function<void()> m_closeAll;
};

std::function<bool()> Shown(QWidget *window)
{
    return [window] { return window->isVisible() && window->windowHandle()->isExposed(); };
}

// A question box of the program on the screen.
CMsgBox *AskedBox()
{
    auto *box = qobject_cast<CMsgBox *>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->windowHandle()->isExposed() ? box : nullptr;
}

}

class TstReportsOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstReportsOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    AudioBench bench;
    ReportFolder reports;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

    static CPlayListManagerDialog *pm() { return g_MainForm.pPlayListManagerDialog; }

    QString clickRow(QTableWidget *table, int row, int column = 0)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        return ClickWidget(*m_pointer, *m_x, table->viewport(), cell.center());
    }
    QString clickButton(QWidget *button) { return ClickWidget(*m_pointer, *m_x, button); }

    // The operator's typing in a name prompt once it shows with the keyboard: the
    // prompt's text erased and the name typed, on the X server's keyboard; the
    // keys go to the field the prompt gave the focus.
    void typeName(QDialog *prompt, QLineEdit *edit, const QString &name)
    {
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, prompt));
        QVERIFY(HasKeyboard(*m_x, prompt));
        QTRY_VERIFY2_WITH_TIMEOUT(edit->hasFocus(), "the name field has not the keyboard", DesktopStepMs);
        const int typed = edit->text().size();
        for (int i = 0; i < typed; ++i)
            QVERIFY(m_keys->tap(0xff08));   // BackSpace
        for (const QChar c : name)
            QVERIFY(m_keys->tap(c.unicode()));
        QTRY_COMPARE_WITH_TIMEOUT(edit->text(), name, DesktopStepMs);
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(bench.start());
    }
    void cleanup() { LoginBench::reset(); }

    // Opened five times from the menu; each time a playlist chosen and one of
    // its reports previewed: the window keeps the place it was shown at while
    // it widens and narrows, instead of jumping to the screen's corner over the
    // main window's title and menus.
    void playlistManagerKeepsItsPlace()
    {
        QDir(PlaylistFiles::Folder()).removeRecursively();
        reports.folder = env.root() + "/reports";
        const QString a = reports.write("a.wav", 3), b = reports.write("b.wav", 2);
        ReportFolder::playlist("news", {ReportFolder::item(a, 0, 3), ReportFolder::item(b, 0, 2)});
        ReportFolder::playlist("sport", {ReportFolder::item(b, 0, 2)});
        QVERIFY(bench.signIn());
        MainScreen *w = bench.w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        ScriptedDialogs dialogs;
        dialogs.onExec([](QDialog *dialog) {
            if (dialog == pm()->Window)
                dialog->exec();   // the real modal run, on the screen
        });

        for (int round = 0; round < 5; ++round) {
            const QString playlist = round % 2 ? "sport" : "news";
            QStringList moves;
            QPoint placed;
            auto widthIs = [&](int width) {
                QTRY_COMPARE_WITH_TIMEOUT(m_x->size(pm()->Window).width(), width, DesktopStepMs);
                const QPoint now = m_pointer->onScreen(pm()->Window);
                if (now != placed)
                    moves << QString("at %1 pixels wide: %2,%3 instead of %4,%5")
                                 .arg(width).arg(now.x()).arg(now.y()).arg(placed.x()).arg(placed.y());
            };
            InsideWait work(
                [] { return pm()->Window->isVisible() && pm()->Window->windowHandle()->isExposed(); },
                [&] {
                    // Whatever fails here, the window goes: the menu's slot waits for it.
                    struct End {
                        ~End()
                        {
                            if (pm()->Window->isVisible())
                                pm()->Window->CloseNow();
                        }
                    } end;
                    // Managed and given the focus by the window manager: framed and placed.
                    QVERIFY(HasKeyboard(*m_x, pm()->Window));
                    DESKTOP_VERIFY(ShownAsPlaced(*m_x, pm()->Window));
                    placed = m_pointer->onScreen(pm()->Window);
                    const int row = ColumnTexts(pm()->m_pPlaylistTable).indexOf(playlist);
                    QVERIFY(row >= 0);
                    DESKTOP_VERIFY(clickRow(pm()->m_pPlaylistTable, row));
                    widthIs(534);
                    if (QTest::currentTestFailed())
                        return;
                    QTRY_COMPARE_WITH_TIMEOUT(pm()->m_pPreviewReportName->text(), playlist, DesktopStepMs);
                    auto *preview = qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1));
                    QVERIFY(preview);
                    // The table places its row's button once it lays the rows out.
                    const QRect cell = pm()->m_pReportsTable->visualRect(pm()->m_pReportsTable->model()->index(0, 1));
                    QTRY_VERIFY_WITH_TIMEOUT(preview->isVisible() && preview->geometry() == cell, DesktopStepMs);
                    DESKTOP_VERIFY(clickButton(preview));
                    widthIs(839);
                    if (QTest::currentTestFailed())
                        return;
                    DESKTOP_VERIFY(clickButton(pm()->m_pClosePMDialogButton2));
                    QTRY_VERIFY_WITH_TIMEOUT(!pm()->Window->isVisible(), DesktopStepMs);
                });
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
            QTRY_VERIFY_WITH_TIMEOUT(work.started(), DesktopStepMs);
            QTRY_VERIFY_WITH_TIMEOUT(!pm()->Window->isVisible(), DesktopStepMs);
            QVERIFY2(work.finished(), qPrintable(QString("round %1").arg(round)));
            QVERIFY2(moves.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(moves.join("; "))));
        }
    }

    // Opened from the menu five times, a report opened and played each time and
    // the window closed with Alt+F4 while it plays: the preview opens again where
    // it was first shown, not at the screen's corner.
    void offlinePreviewReopensInPlace()
    {
        reports.folder = env.root() + "/reports";
        const QString report = reports.write("long.wav", 30);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Audio::Flow::Render, "Speakers (Demo)", 8000, 2);
        QVERIFY(bench.signIn());
        MainScreen *w = bench.w;
        g_MainForm.outputDeviceCb->setCurrentIndex(0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        CPreviewOfflineReportProgress *op = g_MainForm.pPreviewOfflineReportProgress;
        ScriptedDialogs dialogs;
        dialogs.onExec([op](QDialog *dialog) {
            if (dialog == op->Dialog)
                dialog->exec();   // the real modal run, on the screen
        });

        QPoint first;
        QStringList places;
        for (int round = 0; round < 5; ++round) {
            dialogs.answer(report);   // the report chosen in the file dialog
            InsideWait work(
                [op] { return op->Dialog->isVisible() && op->Dialog->windowHandle()->isExposed(); },
                [&] {
                    struct End {
                        QDialog *dialog;
                        ~End()
                        {
                            if (dialog->isVisible())
                                dialog->reject();
                        }
                    } end{op->Dialog};
                    QVERIFY(HasKeyboard(*m_x, op->Dialog));
                    // The program knows where the window stands before anything is done in it:
                    // a close now would otherwise bring it back where the program believes it is.
                    DESKTOP_VERIFY(ShownAsPlaced(*m_x, op->Dialog));
                    const QPoint at = m_pointer->onScreen(op->Dialog);
                    if (round == 0)
                        first = at;
                    else if (at != first)
                        places << QString("round %1: %2,%3").arg(round).arg(at.x()).arg(at.y());
                    DESKTOP_VERIFY(clickButton(op->m_pOpenReportButton));
                    QTRY_COMPARE_WITH_TIMEOUT(op->m_pOfflineReportNameLabel->text(), report, DesktopStepMs);
                    DESKTOP_VERIFY(clickButton(op->m_pStartPreviewButton));
                    QTRY_VERIFY_WITH_TIMEOUT(op->m_pStopPreviewButton->isEnabled(), DesktopStepMs);
                    QVERIFY(HasKeyboard(*m_x, op->Dialog));
                    QVERIFY(m_keys->chord(0xffe9, 0xffc1));   // Alt+F4
                    QTRY_VERIFY_WITH_TIMEOUT(!op->Dialog->isVisible(), DesktopStepMs);
                });
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
            QVERIFY2(work.finished(), qPrintable(QString("round %1").arg(round)));
        }
        QVERIFY2(places.isEmpty(), qPrintable(QString("first shown at %1,%2; then %3")
                                                  .arg(first.x()).arg(first.y()).arg(places.join("; "))));
    }

    // Save As onto a playlist that exists, answered YES, then Save As under a
    // new name, then Add: each name prompt opens over the Playlist Manager and
    // has the keyboard, so the name typed at once is the name saved or created,
    // not the playlist's own name left in the field; Return takes the name as
    // the prompt's "Save" or "Create" button does.
    void namePromptsTakeTheTypedName_data()
    {
        QTest::addColumn<bool>("byReturn");   // the name confirmed with Return, else with the button
        QTest::newRow("button clicked") << false;
        QTest::newRow("Return pressed") << true;
    }
    void namePromptsTakeTheTypedName()
    {
        QFETCH(bool, byReturn);
        QDir(PlaylistFiles::Folder()).removeRecursively();
        reports.folder = env.root() + "/reports";
        const QString a = reports.write("a.wav", 2);
        ReportFolder::playlist("news", {ReportFolder::item(a, 0, 2)});
        ReportFolder::playlist("sport", {});
        QVERIFY(bench.signIn());
        MainScreen *w = bench.w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        ScriptedDialogs dialogs;
        QStringList questions;
        dialogs.onExec([&](QDialog *dialog) {
            // The real modal runs, on the screen; a box's answer is the button clicked.
            if (auto *box = qobject_cast<CMsgBox *>(dialog)) {
                questions << box->textLabel()->text();
                box->exec();
                dialogs.answer(box->result);
            } else if (dialog == pm()->Window || dialog == w->SavePlaylistDialog
                       || dialog == w->CreatePlaylistDialog) {
                dialog->exec();
            }
        });

        // Whatever fails on the way, the windows go, the innermost first: the
        // menu's slot waits for them.
        auto closeAll = [w] {
            if (auto *box = qobject_cast<CMsgBox *>(QApplication::activeModalWidget()))
                box->reject();
            for (QDialog *prompt : {w->SavePlaylistDialog, w->CreatePlaylistDialog})
                if (prompt->isVisible())
                    prompt->reject();
            if (pm()->Window->isVisible())
                pm()->Window->CloseNow();
        };
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, closeAll);
        deadline.start(2 * DesktopStepMs);

        // Each step runs inside the modal run its window is in, once its window
        // shows and the step before it has finished.
        StepChain steps(closeAll);
        auto then = [&steps](std::function<bool()> ready, std::function<void()> act) {
            steps.then(std::move(ready), std::move(act));
        };
        const auto shown = Shown;
        auto asked = [] { return AskedBox() != nullptr; };
        auto yes = [this] {
            DESKTOP_VERIFY(clickButton(static_cast<CMsgBox *>(QApplication::activeModalWidget())->firstButton()));
        };
        // The prompt stands over the Playlist Manager, in its middle, as the window
        // manager shows them.
        auto overManager = [this](QDialog *prompt) {
            auto centred = [this, prompt] {
                const QRect p = m_x->placement(prompt).onScreen, m = m_x->placement(pm()->Window).onScreen;
                return m.contains(p) && (p.center() - m.center()).manhattanLength() <= 2;
            };
            if (QTest::qWaitFor(centred, DesktopStepMs))
                return;
            const QRect p = m_x->placement(prompt).onScreen, m = m_x->placement(pm()->Window).onScreen;
            QFAIL(qPrintable(QString("the prompt stands at %1,%2 (%3 x %4), the Playlist Manager at %5,%6 (%7 x %8)")
                                 .arg(p.x()).arg(p.y()).arg(p.width()).arg(p.height())
                                 .arg(m.x()).arg(m.y()).arg(m.width()).arg(m.height())));
        };
        auto confirm = [this, byReturn](QToolButton *button) {
            if (byReturn)
                QVERIFY(m_keys->tap(0xff0d));   // Return
            else
                DESKTOP_VERIFY(clickButton(button));
        };
        then(shown(pm()->Window), [&] {
            QVERIFY(HasKeyboard(*m_x, pm()->Window));
            DESKTOP_VERIFY(clickRow(pm()->m_pPlaylistTable, ColumnTexts(pm()->m_pPlaylistTable).indexOf("news")));
            QTRY_COMPARE_WITH_TIMEOUT(pm()->m_pPreviewReportName->text(), QString("news"), DesktopStepMs);
            DESKTOP_VERIFY(clickButton(pm()->m_pSavePlaylistButton));
        });
        then(shown(w->SavePlaylistDialog), [&] {
            overManager(w->SavePlaylistDialog);
            typeName(w->SavePlaylistDialog, w->SavePlaylistNameEdit, "sport");
            if (!QTest::currentTestFailed())
                confirm(w->SavePlaylistSaveButton);
        });
        then(asked, yes);
        then([&] { return !w->SavePlaylistDialog->isVisible(); },
             [&] { DESKTOP_VERIFY(clickButton(pm()->m_pSavePlaylistButton)); });
        then(shown(w->SavePlaylistDialog), [&] {
            overManager(w->SavePlaylistDialog);
            typeName(w->SavePlaylistDialog, w->SavePlaylistNameEdit, "weather");
            if (!QTest::currentTestFailed())
                confirm(w->SavePlaylistSaveButton);
        });
        then([&] { return !w->SavePlaylistDialog->isVisible(); },
             [&] { DESKTOP_VERIFY(clickButton(pm()->m_pAddNewPlaylistButton)); });
        then(shown(w->CreatePlaylistDialog), [&] {
            overManager(w->CreatePlaylistDialog);
            typeName(w->CreatePlaylistDialog, w->CreatePlaylistNameEdit, "traffic");
            if (!QTest::currentTestFailed())
                confirm(w->CreatePlaylistCreateButton);
        });
        then([&] { return !w->CreatePlaylistDialog->isVisible(); },
             [&] { DESKTOP_VERIFY(clickButton(pm()->m_pClosePMDialogButton2)); });

        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        const QString unfinished = steps.unfinished();
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished));
        QCOMPARE(questions, QStringList{"Playlist already exist.Do you want to replace it."});
        for (const char *name : {"news", "sport", "weather"})
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor(name)).size(), 1);
        QVERIFY(QFileInfo(PlaylistFiles::FileFor("traffic")).exists());
    }

    // "Do you want to save modified Playlist", a real box, closed without an
    // answer (Escape, or the window manager's close: Alt+F4): the manager stays
    // open with the edit, wherever the question came from (its Close button,
    // another playlist chosen, Delete of another playlist, Escape on the manager
    // itself); saved then, the edit is in the file.
    void closedQuestionKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("close");
        QTest::newRow("Close, Escape") << "Close" << "Escape";
        QTest::newRow("Close, Alt+F4") << "Close" << "Alt+F4";
        QTest::newRow("another playlist, Escape") << "another playlist" << "Escape";
        QTest::newRow("Delete of another playlist, Alt+F4") << "Delete" << "Alt+F4";
        QTest::newRow("Escape on the manager, Escape") << "Escape on the manager" << "Escape";
    }
    void closedQuestionKeepsTheEdit()
    {
        QFETCH(QString, way);
        QFETCH(QString, close);
        QDir(PlaylistFiles::Folder()).removeRecursively();
        reports.folder = env.root() + "/reports";
        const QString a = reports.write("a.wav", 2), b = reports.write("b.wav", 1);
        ReportFolder::playlist("news", {ReportFolder::item(a, 0, 2), ReportFolder::item(b, 0, 1)});
        ReportFolder::playlist("sport", {ReportFolder::item(b, 0, 1)});
        QVERIFY(bench.signIn());
        MainScreen *w = bench.w;
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        ScriptedDialogs dialogs;
        QStringList questions;
        dialogs.onExec([&](QDialog *dialog) {
            // The real modal runs, on the screen; a box's answer is what it was left with.
            if (auto *box = qobject_cast<CMsgBox *>(dialog)) {
                questions << box->textLabel()->text();
                box->exec();
                dialogs.answer(box->result);
            } else if (dialog == pm()->Window) {
                dialog->exec();
            }
        });
        auto closeAll = [] {
            if (CMsgBox *box = AskedBox())
                box->reject();
            if (pm()->Window->isVisible())
                pm()->Window->CloseNow();
        };
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, closeAll);
        deadline.start(2 * DesktopStepMs);

        StepChain steps(closeAll);
        steps.then(Shown(pm()->Window), [&] {
            QVERIFY(HasKeyboard(*m_x, pm()->Window));
            DESKTOP_VERIFY(clickRow(pm()->m_pPlaylistTable, ColumnTexts(pm()->m_pPlaylistTable).indexOf("news")));
            QTRY_COMPARE_WITH_TIMEOUT(pm()->m_pPreviewReportName->text(), QString("news"), DesktopStepMs);
            DESKTOP_VERIFY(clickRow(pm()->m_pReportsTable, 0));
            QTRY_VERIFY_WITH_TIMEOUT(pm()->m_pReportsTable->item(0, 0)->isSelected(), DesktopStepMs);
            DESKTOP_VERIFY(clickButton(pm()->m_pRemoveReportFromListButton));
            QTRY_COMPARE_WITH_TIMEOUT(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"),
                                      DesktopStepMs);
            if (way == "Close") {
                DESKTOP_VERIFY(clickButton(pm()->m_pClosePMDialogButton2));
            } else if (way == "another playlist") {
                DESKTOP_VERIFY(clickRow(pm()->m_pPlaylistTable, ColumnTexts(pm()->m_pPlaylistTable).indexOf("sport")));
            } else if (way == "Delete") {
                // "sport" chosen with the keyboard (a click would ask already).
                pm()->m_pPlaylistTable->setFocus();
                QVERIFY(HasKeyboard(*m_x, pm()->Window));
                QVERIFY(m_keys->tap(0xff54));   // Down
                QTRY_VERIFY_WITH_TIMEOUT(pm()->m_pPlaylistTable->item(1, 0)->isSelected(), DesktopStepMs);
                DESKTOP_VERIFY(clickButton(pm()->m_pDeletePlaylistButton));
            } else {
                QVERIFY(HasKeyboard(*m_x, pm()->Window));
                QVERIFY(m_keys->tap(0xff1b));   // Escape
            }
        });
        steps.then([] { return AskedBox() != nullptr; }, [&] {
            QVERIFY(HasKeyboard(*m_x, AskedBox()));
            if (close == "Escape")
                QVERIFY(m_keys->tap(0xff1b));
            else
                QVERIFY(m_keys->chord(0xffe9, 0xffc1));   // Alt+F4
        });
        steps.then([] { return !QApplication::activeModalWidget() || QApplication::activeModalWidget() == pm()->Window; },
                   [&] {
                       QVERIFY(pm()->Window->isVisible());
                       QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
                       QCOMPARE(pm()->m_pPreviewReportName->text(), QString("news"));
                       QCOMPARE(ColumnTexts(pm()->m_pReportsTable), QStringList{"b.wav"});
                       QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 2);
                       if (way == "Delete") {
                           QVERIFY(!QFileInfo::exists(PlaylistFiles::FileFor("sport")));
                           QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), QStringList{"news"});
                       }
                       DESKTOP_VERIFY(clickButton(pm()->m_pSavePlaylistBtn));
                       QTRY_VERIFY_WITH_TIMEOUT(pm()->m_pPlaylistModifiedLabel->text().isEmpty(), DesktopStepMs);
                       DESKTOP_VERIFY(clickButton(pm()->m_pClosePMDialogButton2));
                       QTRY_VERIFY_WITH_TIMEOUT(!pm()->Window->isVisible(), DesktopStepMs);
                   });

        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        const QString unfinished = steps.unfinished();
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished));
        QCOMPARE(questions, QStringList{"Do you want to save modified Playlist"});
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 1);
    }
};

DESKTOP_TEST_MAIN(TstReportsOnDesktop)

#include "tst_reports_on_desktop.moc"
