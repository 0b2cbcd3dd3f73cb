#include <QtTest>

#include "CMsgBox.h"
#include "CWavFilePlayer.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "ThumbLabel.h"
#include "ReportsKit.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

// The Playlist Manager on the signed-in window: opened from the Actions menu,
// driven through its buttons and tables, checked against the ".pla" files.
namespace {
// The end's save question answered with a second request of the system.
constexpr int kAskedAgain = -2;

// Lets the event loop take what comes until `since` has run `ms`, the thread
// asleep in the loop's own wait between events, as it is in the dialog's loop.
void RunEventsUntil(const QElapsedTimer &since, int ms)
{
    while (since.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(int(ms - since.elapsed()), &loop, &QEventLoop::quit);
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
}
}

class TstPlaylistManager : public SignedInReportsTest
{
    Q_OBJECT

    QString a, b, c;

    // Opens the manager from its menu entry and runs `body` while it is open.
    void openManager(ScriptedDialogs &dialogs, const std::function<void()> &body)
    {
        dialogs.onExec([this, body](QDialog *dialog) {
            if (dialog == pm()->Window)
                body();
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        QTRY_VERIFY(!dialogs.requests().isEmpty());
    }
    void choosePlaylist(const QString &name)
    {
        const int row = ColumnTexts(pm()->m_pPlaylistTable).indexOf(name);
        QVERIFY(row >= 0);
        ClickRow(pm()->m_pPlaylistTable, row);
    }
    void fixture()
    {
        a = reports.write("a.wav", 3);
        b = reports.write("b.wav", 2);
        c = reports.write("c.wav", 4);
        ReportFolder::playlist("news", {ReportFolder::item(a, 0, 3), ReportFolder::item(b, 1, 2)});
        ReportFolder::playlist("empty", {});
        Wav::Write(PlaylistFiles::Folder() + "notes.txt", "x");
    }

private slots:
    void refusedDuringCall()
    {
        ScriptedDialogs dialogs;
        w->RunningCallCount = 1;
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        QTRY_COMPARE(dialogs.texts(), QStringList{"Playlists cannot be managed while call is in progress."});
        w->RunningCallCount = 0;
    }

    // Listing, adding, refusing a duplicate, saving, removing and the save question.
    void editAPlaylist()
    {
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), (QStringList{"empty", "news", "notes"}));
            QCOMPARE(pm()->Window->width(), 266);
            QVERIFY(pm()->m_pDeletePlaylistButton->isEnabled());
            QVERIFY(!pm()->m_pSavePlaylistButton->isEnabled());

            choosePlaylist("news");
            QCOMPARE(pm()->Window->width(), 534);
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("news"));
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav"}));
            QCOMPARE(pm()->m_pReportsTable->item(1, 0)->toolTip(), b);

            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav", "c.wav"}));
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            QVERIFY(pm()->m_pSavePlaylistBtn->isEnabled());
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QCOMPARE(dialogs.lastText(), QString("Report aleady present in the list."));
            QCOMPARE(pm()->m_pReportsTable->rowCount(), 3);

            QTest::mouseClick(pm()->m_pSavePlaylistBtn, Qt::LeftButton);
            QCOMPARE(Wav::Read(PlaylistFiles::FileFor("news")),
                     ReportFolder::item(a, 0, 3).Encode() + ReportFolder::item(b, 1, 2).Encode()
                         + ReportFolder::item(c, 0, 4).Encode());
            QVERIFY(pm()->m_pPlaylistModifiedLabel->text().isEmpty());
            QVERIFY(!pm()->m_pSavePlaylistBtn->isEnabled());

            ClickRow(pm()->m_pReportsTable, 0);
            QTest::mouseClick(pm()->m_pRemoveReportFromListButton, Qt::LeftButton);
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"b.wav", "c.wav"}));
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            dialogs.answer(2);   // NO: the removal is dropped
            choosePlaylist("empty");
            QCOMPARE(dialogs.lastText(), QString("Do you want to save modified Playlist"));
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 3);
            QCOMPARE(w->AllPlaylists.at(1).Records.size(), 3);
            QCOMPARE(pm()->m_pReportsTable->rowCount(), 0);
        });
    }

    // The tables' captions and row numbers are shown whole: the panes' thick
    // borders stay off the headers, in the playlists pane and the reports pane.
    void headersShowTheirTexts()
    {
        fixture();
        QList<PlaylistRecord> ten;
        for (int i = 0; i < 10; ++i)
            ten << ReportFolder::item(reports.write(QString("r%1.wav").arg(i), 1), 0, 1);
        ReportFolder::playlist("ten", ten);
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            pm()->Window->show();
            QVERIFY(QTest::qWaitForWindowExposed(pm()->Window));
            choosePlaylist("ten");
            QCOMPARE(pm()->m_pReportsTable->rowCount(), 10);
            QTRY_VERIFY(pm()->m_pReportsTable->verticalHeader()->isVisible());
            for (const QHeaderView *header :
                 {pm()->m_pPlaylistTable->horizontalHeader(), pm()->m_pReportsTable->horizontalHeader(),
                  pm()->m_pReportsTable->verticalHeader()}) {
                const QString cut = HeaderCut(header);
                QVERIFY2(cut.isEmpty(), qPrintable(header->parentWidget()->objectName() + ' ' + cut));
            }
            pm()->Window->hide();
        });
    }

    // NO to the save question drops the changes from memory, whatever the
    // playlist's name: "0" is also what the title reads with none under edit.
    void refusedChangesAreDropped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("news") << "news";
        QTest::newRow("0") << "0";
    }
    void refusedChangesAreDropped()
    {
        QFETCH(QString, name);
        fixture();
        ReportFolder::playlist("0", {ReportFolder::item(a, 0, 3), ReportFolder::item(b, 1, 2)});
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            choosePlaylist(name);
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), name + ".pla : Modified");
            dialogs.answer(2);   // NO
            choosePlaylist("empty");
            QCOMPARE(dialogs.lastText(), QString("Do you want to save modified Playlist"));
            choosePlaylist(name);
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav"}));
            QVERIFY(pm()->m_pPlaylistModifiedLabel->text().isEmpty());
        });
    }

    // A report that does not fit a record or is no WAV file, a missing report
    // and a damaged playlist: each is passed over without a word.
    void badInput()
    {
        fixture();
        Wav::Write(PlaylistFiles::FileFor("cut"), ReportFolder::item(a, 0, 3).Encode() + "z");
        QString deep = reports.folder;
        while (deep.size() < 400)
            deep += '/' + QString(90, 'd');
        deep += "/x.wav";
        QDir().mkpath(QFileInfo(deep).path());
        Wav::Write(deep, Wav::Read(a));
        const QString notWav = reports.folder + "/bad.wav";
        Wav::Write(notWav, "not a wav file at all");
        const QString unreadable = reports.folder + "/folder.wav";   // a folder: it cannot be read
        QDir().mkpath(unreadable);
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            QCOMPARE(dialogs.count(), 1);   // the manager's own run
            QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), (QStringList{"cut", "empty", "news", "notes"}));
            QCOMPARE(w->AllPlaylists.at(0).Records.size(), 1);
            choosePlaylist("empty");
            for (const QString &chosen : {deep, notWav, unreadable, reports.folder + "/gone.wav"}) {
                dialogs.answer(chosen);
                const int asked = dialogs.count();
                QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
                QCOMPARE(dialogs.count(), asked + 1);   // the file dialog only
            }
            QCOMPARE(pm()->m_pReportsTable->rowCount(), 0);
            QVERIFY(pm()->m_pPlaylistModifiedLabel->text().isEmpty());
        });
    }

    // A failed write keeps the changes marked: nothing shows them saved.
    void failedSaveKeepsTheMark()
    {
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QFile::remove(PlaylistFiles::FileFor("news"));
            QDir().mkpath(PlaylistFiles::FileFor("news"));
            const int shown = dialogs.count();
            QTest::mouseClick(pm()->m_pSavePlaylistBtn, Qt::LeftButton);
            QCOMPARE(dialogs.count(), shown);
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            QVERIFY(pm()->m_pSavePlaylistBtn->isEnabled());
        });
    }

    void createSaveAsAndDelete()
    {
        fixture();
        ScriptedDialogs dialogs;
        auto prompt = [&](QDialog *dialog, QLineEdit *edit, QAbstractButton *ok, const QString &name) {
            Q_UNUSED(dialog);
            edit->clear();
            QTest::keyClicks(edit, name);
            QTest::mouseClick(ok, Qt::LeftButton);
        };
        QStringList names{"a b", "a.b", "Morning", "news"};
        QStringList saveAs{"Copy", "empty", "empty"};
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog == w->CreatePlaylistDialog) {
                prompt(dialog, w->CreatePlaylistNameEdit, w->CreatePlaylistCreateButton, names.takeFirst());
                return;
            }
            if (dialog == w->SavePlaylistDialog) {
                prompt(dialog, w->SavePlaylistNameEdit, w->SavePlaylistSaveButton, saveAs.takeFirst());
                return;
            }
            if (dialog != pm()->Window)
                return;
            // A refused name (a blank, a dot) is told in the dialog's label alone.
            for (int i = 0; i < 2; ++i) {
                const int shown = dialogs.count();
                QTest::mouseClick(pm()->m_pAddNewPlaylistButton, Qt::LeftButton);
                QCOMPARE(w->CreatePlaylistMessageLabel->text(), QString("Invalid Name"));
                QCOMPARE(dialogs.count(), shown + 1);   // the name dialog's own run
            }
            QTest::mouseClick(pm()->m_pAddNewPlaylistButton, Qt::LeftButton);
            QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable).last(), QString("Morning"));
            QCOMPARE(QFileInfo(PlaylistFiles::FileFor("Morning")).size(), 0);
            QTest::mouseClick(pm()->m_pAddNewPlaylistButton, Qt::LeftButton);
            QCOMPARE(w->CreatePlaylistMessageLabel->text(), QString("Playlist already exists"));
            QCOMPARE(w->CreatePlaylistNameEdit->maxLength(), 30);

            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            // Save As under a new name: the copy holds the edits, news its file.
            QTest::mouseClick(pm()->m_pSavePlaylistButton, Qt::LeftButton);
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("Copy")).size(), 3);
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 2);
            QCOMPARE(pm()->m_pReportsTable->rowCount(), 2);

            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            dialogs.answer(2);   // NO to the replace question: nothing written, the edits stay
            QTest::mouseClick(pm()->m_pSavePlaylistButton, Qt::LeftButton);
            QCOMPARE(dialogs.lastText(), QString("Playlist already exist.Do you want to replace it."));
            QCOMPARE(QFileInfo(PlaylistFiles::FileFor("empty")).size(), 0);
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            dialogs.answer(1);   // YES
            QTest::mouseClick(pm()->m_pSavePlaylistButton, Qt::LeftButton);
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("empty")).size(), 3);
            // The edits went to "empty"; news shows its own file again, unmarked.
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav"}));
            QVERIFY(pm()->m_pPlaylistModifiedLabel->text().isEmpty());
            QCOMPARE(w->MatchingPlaylist("news")->Records.size(), 2);

            // Deleting the playlist under edit moves the edit to the next row.
            const int rows = pm()->m_pPlaylistTable->rowCount();
            choosePlaylist("news");
            QTest::mouseClick(pm()->m_pDeletePlaylistButton, Qt::LeftButton);
            QVERIFY(!QFileInfo::exists(PlaylistFiles::FileFor("news")));
            QCOMPARE(pm()->m_pPlaylistTable->rowCount(), rows - 1);
            QCOMPARE(w->AllPlaylists.size(), rows - 1);
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("notes"));
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        QTRY_VERIFY(names.isEmpty() && saveAs.isEmpty());
    }

    // Save As onto a playlist file that came into the folder after the manager
    // listed it: YES writes the edited records there and lists the playlist as a
    // row that shows them, while the playlist under edit shows its own file again,
    // so closing has nothing to ask; NO leaves the file as it was, unlisted, and
    // the edits still marked, so closing asks about them.
    void saveAsOntoAFileAddedMeanwhile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("YES") << 1;
        QTest::newRow("NO") << 2;
    }
    void saveAsOntoAFileAddedMeanwhile()
    {
        QFETCH(int, answer);
        fixture();
        // A record as the file holds it: start and end second, little-endian, then
        // the path padded with NULs to 400 bytes.
        const auto record = [](quint32 start, quint32 end, const QString &path) {
            QByteArray r = Wav::U32(start) + Wav::U32(end) + path.toLocal8Bit();
            return r + QByteArray(408 - r.size(), '\0');
        };
        const QByteArray before = record(5, 9, "/elsewhere/x.wav");
        const QByteArray news = record(0, 3, a) + record(1, 2, b);
        QCOMPARE(Wav::Read(PlaylistFiles::FileFor("news")), news);
        const QByteArray edited = news + record(0, 4, c);
        ScriptedDialogs dialogs;
        bool closed = false;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog == w->SavePlaylistDialog) {
                w->SavePlaylistNameEdit->clear();
                QTest::keyClicks(w->SavePlaylistNameEdit, "Later");
                QTest::mouseClick(w->SavePlaylistSaveButton, Qt::LeftButton);
                return;
            }
            if (dialog != pm()->Window)
                return;
            pm()->Window->show();
            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            Wav::Write(PlaylistFiles::FileFor("Later"), before);
            dialogs.answer(answer);
            QTest::mouseClick(pm()->m_pSavePlaylistButton, Qt::LeftButton);
            QCOMPARE(dialogs.lastText(), QString("Playlist already exist.Do you want to replace it."));
            QVERIFY(!w->SavePlaylistDialog->isVisible());
            const QStringList listed{"empty", "news", "notes"};
            if (answer == 2) {
                QCOMPARE(Wav::Read(PlaylistFiles::FileFor("Later")), before);
                QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), listed);
                QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav", "c.wav"}));
                QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
                // Closing asks; NO drops the edits and leaves both files as they were.
                const int asked = dialogs.count();
                dialogs.answer(2);
                QTest::mouseClick(pm()->m_pClosePMDialogButton2, Qt::LeftButton);
                QCOMPARE(dialogs.count(), asked + 1);
                QCOMPARE(dialogs.lastText(), QString("Do you want to save modified Playlist"));
                QVERIFY(!pm()->Window->isVisible());
                QCOMPARE(Wav::Read(PlaylistFiles::FileFor("news")), news);
                QCOMPARE(Wav::Read(PlaylistFiles::FileFor("Later")), before);
                closed = true;
                return;
            }
            QCOMPARE(Wav::Read(PlaylistFiles::FileFor("Later")), edited);
            QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), listed + QStringList{"Later"});
            QCOMPARE(pm()->m_pPlaylistTable->item(3, 0)->toolTip(), QString("Later.pla"));
            QCOMPARE(w->AllPlaylists.size(), 4);
            // The playlist under edit shows what its file holds: the edits went to Later.
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("news"));
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav"}));
            QVERIFY(pm()->m_pPlaylistModifiedLabel->text().isEmpty());
            const int asked = dialogs.count();
            choosePlaylist("Later");
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("Later"));
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav", "c.wav"}));
            choosePlaylist("news");
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav"}));
            // Nothing is left unsaved: choosing and closing ask nothing.
            QTest::mouseClick(pm()->m_pClosePMDialogButton2, Qt::LeftButton);
            QCOMPARE(dialogs.count(), asked);
            QVERIFY(!pm()->Window->isVisible());
            QCOMPARE(Wav::Read(PlaylistFiles::FileFor("news")), news);
            QCOMPARE(Wav::Read(PlaylistFiles::FileFor("Later")), edited);
            closed = true;
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        QTRY_VERIFY(closed);
    }

    // Return or Enter pressed in the manager away from its buttons, in a field
    // (the read-only start point too) or a table, opens nothing: no new-playlist
    // frame, no other window.
    void returnAwayFromTheButtonsOpensNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        QTest::newRow("start point, Return") << "m_pReportStartPointEdit" << int(Qt::Key_Return);
        QTest::newRow("start point, Enter") << "m_pReportStartPointEdit" << int(Qt::Key_Enter);
        QTest::newRow("end point, Return") << "m_pReportEndPointEdit" << int(Qt::Key_Return);
        QTest::newRow("reports table, Return") << "m_pReportsTable" << int(Qt::Key_Return);
        QTest::newRow("playlists table, Enter") << "m_pPlaylistTable" << int(Qt::Key_Enter);
    }
    void returnAwayFromTheButtonsOpensNothing()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            pm()->Window->show();
            QVERIFY(QTest::qWaitForWindowExposed(pm()->Window));
            choosePlaylist("news");
            QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1)), Qt::LeftButton);
            QCOMPARE(pm()->m_pReportStartPointEdit->text(), QString("0"));
            auto *target = pm()->Window->findChild<QWidget *>(field);
            QVERIFY(target);
            target->setFocus();
            const int shown = dialogs.count();
            QTest::keyClick(target, Qt::Key(key));
            QCOMPARE(dialogs.count(), shown);
            QVERIFY(pm()->Window->isVisible());
        });
        for (const DialogSeam::Request &r : dialogs.requests())
            QVERIFY(r.dialog != w->CreatePlaylistDialog);
    }

    // The file choosers run over the console's own styled windows yet draw their
    // file list, labels and buttons dark on light as the desktop draws them, not
    // in the owner's near-white on white; the owner keeps its own look.
    void choosersAreReadable_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::newRow("Edit Profile, Choose...") << "Edit Your Profile..." << "Select an image"
                                                 << "qEditProfileDialog" << "qChangePicture" << "qCancelChanges";
        QTest::newRow("Playlist Manager, Add New Report")
            << "Playlist Manager" << "Choose Report To Add To Report List" << "m_pPMDialog"
            << "m_pBrowseReportpushButton" << "m_pClosePlaylistManagerDialogButton2";
    }
    void choosersAreReadable()
    {
        QFETCH(QString, entry);
        QFETCH(QString, chooser);
        QFETCH(QString, owner);
        QFETCH(QString, open);
        QFETCH(QString, close);
        fixture();
        QString ownerSheet;
        QString title;
        QStringList faint;   // the chooser's widgets whose text hardly stands out
        int checked = 0;
        bool opened = false;
        bool seen = false;
        bool closed = false;
        auto contrast = [](const QWidget *wd, QPalette::ColorRole text, QPalette::ColorRole ground) {
            return qAbs(qGray(wd->palette().color(text).rgb()) - qGray(wd->palette().color(ground).rgb()));
        };
        // Pressed from the event loop: a button's window runs its own loop, in
        // which this timer, still inside its handler, would never fire again.
        auto press = [](QAbstractButton *button) {
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        };
        QTimer step;
        step.setInterval(20);
        connect(&step, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                if (seen)
                    return;
                seen = true;
                title = files->windowTitle();
                for (const char *name : {"listView", "treeView"}) {
                    if (auto *view = files->findChild<QAbstractItemView *>(name)) {
                        ++checked;
                        if (contrast(view->viewport(), QPalette::Text, QPalette::Base) < 120)
                            faint << name;
                    }
                }
                for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                    if (auto *label = files->findChild<QLabel *>(name)) {
                        ++checked;
                        if (contrast(label, QPalette::WindowText, QPalette::Window) < 120)
                            faint << name;
                    }
                }
                // "Open" stays greyed as the desktop greys it until a file is chosen.
                for (QPushButton *button : files->findChild<QDialogButtonBox *>()->findChildren<QPushButton *>()) {
                    if (!button->isEnabled())
                        continue;
                    ++checked;
                    if (contrast(button, QPalette::ButtonText, QPalette::Button) < 120)
                        faint << button->text();
                }
                files->reject();
                return;
            }
            if (modal->objectName() != owner)
                return;
            if (!opened) {
                opened = true;
                ownerSheet = modal->styleSheet();
                if (modal == pm()->Window)
                    choosePlaylist("news");
                press(modal->findChild<QAbstractButton *>(open));
            } else if (seen && !closed) {
                closed = true;
                QCOMPARE(modal->styleSheet(), ownerSheet);
                press(modal->findChild<QAbstractButton *>(close));
            }
        });
        step.start();
        QVERIFY(ChooseMenuEntry(entry == "Playlist Manager" ? w->qMenuActions : w->qMenuORVI, entry));
        QTRY_VERIFY(closed && !QApplication::activeModalWidget());
        QVERIFY(seen);
        QCOMPARE(title, chooser);
        QVERIFY(checked >= 5);
        QCOMPARE(faint.join(", "), QString());
    }

    // Space on the first Close button keeps the manager open; a click closes it.
    void closeByKeyIsIgnored()
    {
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            pm()->Window->show();
            pm()->m_pClosePMDialogButton->setFocus();
            QTest::keyClick(pm()->m_pClosePMDialogButton, Qt::Key_Space);
            QVERIFY(pm()->Window->isVisible());
            QCOMPARE(w->CloseKeyPending, 0);
            QTest::mouseClick(pm()->m_pClosePMDialogButton, Qt::LeftButton);
            QVERIFY(!pm()->Window->isVisible());
        });
    }

    // Each close control in the view where it shows closes the manager and
    // remembers the playlist and the report under preview.
    void closeControls_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("control");
        QTest::newRow("playlists, title icon") << "playlists" << "m_pClosePlaylistManagerDialogButton1";
        QTest::newRow("reports, title icon") << "reports" << "m_pClosePlaylistManagerDialogButton2";
        QTest::newRow("reports, Close") << "reports" << "m_pClosePMDialogButton2";
        QTest::newRow("preview, title icon") << "preview" << "m_pClosePlaylistManagerDialogButton3";
        QTest::newRow("preview, Close") << "preview" << "m_pClosePMDialogButton2";
    }
    void closeControls()
    {
        QFETCH(QString, view);
        QFETCH(QString, control);
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            pm()->Window->show();
            if (view != "playlists")
                choosePlaylist("news");
            if (view == "preview")
                QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(1, 1)), Qt::LeftButton);
            auto *button = pm()->Window->findChild<QAbstractButton *>(control);
            QVERIFY(button && button->isVisible());
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(!pm()->Window->isVisible());
            QCOMPARE(w->SelectedPlaylistRow, view == "playlists" ? -1 : 1);
            QCOMPARE(w->SelectedReportRow, view == "preview" ? 1 : -1);
        });
    }

    // Escape (on the window, or on the table that has the keyboard) and a close
    // request of the window system (the title bar's X, Alt+F4) leave the manager
    // as its Close buttons do: the preview stops, the save question is asked and
    // its answer holds, the playlist is remembered for the next opening. Quit
    // from the tray menu while the manager is open asks the same question.
    void everyWayOutAsksAboutTheEdits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("saved");   // records in news.pla afterwards
        QTest::newRow("Escape on the window, YES") << "Escape on the window" << 1 << 3;
        QTest::newRow("Escape on the window, NO") << "Escape on the window" << 2 << 2;
        QTest::newRow("Escape in the reports table, YES") << "Escape in the table" << 1 << 3;
        QTest::newRow("close request, YES") << "close request" << 1 << 3;
        QTest::newRow("close request, NO") << "close request" << 2 << 2;
        QTest::newRow("quit, YES") << "quit" << 1 << 3;
        QTest::newRow("quit, NO") << "quit" << 2 << 2;
    }
    void everyWayOutAsksAboutTheEdits()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(int, saved);
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Audio::Flow::Render, "Speakers (Demo)", 8000, 2);
        fixture();
        {
            const QSignalBlocker quiet(g_MainForm.outputDeviceCb);
            g_MainForm.outputDeviceCb->setCurrentIndex(0);
        }
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        ScriptedDialogs dialogs;
        bool left = false;
        openManager(dialogs, [&] {
            pm()->Window->show();
            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1)), Qt::LeftButton);
            QTest::mouseClick(pm()->m_pStartReportButton, Qt::LeftButton);
            QVERIFY(CWavFilePlayer::instance()->IsPlaying());

            const int asked = dialogs.count();
            if (way == "quit") {
                dialogs.answer(1);   // quit ORVI: YES
                dialogs.answer(answer);
                QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Quit"));
                QCOMPARE(dialogs.texts().mid(asked),
                         (QStringList{"Would you like to quit ORVI?", "Do you want to save modified Playlist"}));
                QCOMPARE(exits, QList<int>{0});
                // Its own wait is still open: the window stands until it returns.
                QVERIFY(g_MainForm.pPlayListManagerDialog);
                left = true;
                return;
            }
            dialogs.answer(answer);
            if (way == "Escape on the window") {
                QTest::keyClick(pm()->Window, Qt::Key_Escape);
            } else if (way == "Escape in the table") {
                pm()->m_pReportsTable->setFocus();
                QTest::keyClick(pm()->m_pReportsTable, Qt::Key_Escape);
            } else {
                pm()->Window->close();
            }
            QCOMPARE(dialogs.texts().mid(asked), QStringList{"Do you want to save modified Playlist"});
            QVERIFY(!pm()->Window->isVisible());
            QVERIFY(!CWavFilePlayer::instance()->IsPlaying());
            QVERIFY(!pm()->m_pStopReportButton->isEnabled());
            QCOMPARE(w->SelectedPlaylistRow, 1);
            left = true;
        });
        QTRY_VERIFY(left);
        if (way == "quit")
            QTRY_VERIFY(!g_MainForm.pPlayListManagerDialog);
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), saved);
        if (way != "quit")
            QCOMPARE(w->AllPlaylists.at(1).Records.size(), saved);
    }

    // "Do you want to save modified Playlist" closed without an answer (Escape,
    // its close): the manager stays open with the edit, marked and unwritten,
    // wherever the question came from. Deleting another playlist deletes it all
    // the same; the edit stays with the playlist under edit.
    void closedQuestionKeepsTheEdit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Close") << "m_pClosePMDialogButton2";
        QTest::newRow("title icon") << "m_pClosePlaylistManagerDialogButton2";
        QTest::newRow("another playlist chosen") << "another playlist";
        QTest::newRow("Delete of another playlist") << "Delete";
        QTest::newRow("Escape on the window") << "Escape";
        QTest::newRow("close request of the window") << "close request";
    }
    void closedQuestionKeepsTheEdit()
    {
        QFETCH(QString, way);
        fixture();
        ScriptedDialogs dialogs;
        bool checked = false;
        openManager(dialogs, [&] {
            pm()->Window->show();
            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            const int asked = dialogs.count();
            dialogs.answer(0);   // the question closed
            if (way == "another playlist") {
                choosePlaylist("empty");
            } else if (way == "Delete") {
                // "empty" chosen with the keyboard (a click would ask as well).
                pm()->m_pPlaylistTable->setFocus();
                QTest::keyClick(pm()->m_pPlaylistTable, Qt::Key_Up);
                const QList<QTableWidgetItem *> chosen = pm()->m_pPlaylistTable->selectedItems();
                QVERIFY(!chosen.isEmpty());
                QCOMPARE(chosen.first()->text(), QString("empty"));
                QCOMPARE(dialogs.count(), asked);
                QTest::mouseClick(pm()->m_pDeletePlaylistButton, Qt::LeftButton);
                QVERIFY(!QFileInfo::exists(PlaylistFiles::FileFor("empty")));
                QCOMPARE(ColumnTexts(pm()->m_pPlaylistTable), (QStringList{"news", "notes"}));
            } else if (way == "Escape") {
                QTest::keyClick(pm()->Window, Qt::Key_Escape);
            } else if (way == "close request") {
                pm()->Window->close();
            } else {
                QTest::mouseClick(pm()->Window->findChild<QAbstractButton *>(way), Qt::LeftButton);
            }
            QCOMPARE(dialogs.lastText(), QString("Do you want to save modified Playlist"));
            QVERIFY(pm()->Window->isVisible());
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            QVERIFY(pm()->m_pSavePlaylistBtn->isEnabled());
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("news"));
            QCOMPARE(ColumnTexts(pm()->m_pReportsTable), (QStringList{"a.wav", "b.wav", "c.wav"}));
            QCOMPARE(w->MatchingPlaylist("news")->Records.size(), 3);
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 2);
            // The edit is still there to be saved.
            QTest::mouseClick(pm()->m_pSavePlaylistBtn, Qt::LeftButton);
            QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), 3);
            pm()->Window->CloseNow();
            checked = true;
        });
        QVERIFY(checked);
    }

    // The console ended while one of the manager's questions waits: the save
    // question its Close button or another playlist raises, or the replace
    // question of Save As onto a saved name. The end puts no question over it
    // (the tray's Quit only its own "Would you like to quit ORVI?") and has not
    // begun while it waits; the manager's code acts on the answer first, then
    // the end goes on, asking about the edit only when the question answered was
    // the replace question and the edit is still unsaved. The system asking
    // again ends the console at once, the question answered as closed. The
    // files hold what was answered.
    void endDuringAQuestion_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("answer");   // to the waiting question: 1 YES, 2 NO, 0 closed
        QTest::addColumn<int>("then");     // to the save question the end asks afterwards; -1: none asked
        QTest::addColumn<int>("news");     // records in news.pla afterwards
        QTest::addColumn<int>("empty");    // records in empty.pla afterwards
        QTest::newRow("Close, SIGTERM, NO") << "Close" << "SIGTERM" << 2 << -1 << 2 << 0;
        QTest::newRow("Close, SIGINT, YES") << "Close" << "SIGINT" << 1 << -1 << 3 << 0;
        QTest::newRow("Close, SIGHUP, closed") << "Close" << "SIGHUP" << 0 << -1 << 2 << 0;
        QTest::newRow("Close, tray Quit, YES") << "Close" << "tray Quit" << 1 << -1 << 3 << 0;
        QTest::newRow("Close, SIGTERM then SIGINT") << "Close" << "SIGTERM then SIGINT" << 0 << -1 << 2 << 0;
        // A session's end: SIGTERM and SIGHUP at one moment.
        QTest::newRow("Close, SIGTERM then SIGHUP of the same moment, NO")
            << "Close" << "SIGTERM then SIGHUP" << 2 << -1 << 2 << 0;
        QTest::newRow("another playlist, SIGTERM, YES") << "another playlist" << "SIGTERM" << 1 << -1 << 3 << 0;
        QTest::newRow("another playlist, tray Quit, closed") << "another playlist" << "tray Quit" << 0 << -1 << 2 << 0;
        QTest::newRow("Save As onto a saved name, SIGTERM, YES") << "Save As" << "SIGTERM" << 1 << -1 << 2 << 3;
        QTest::newRow("Save As onto a saved name, SIGINT, NO, then YES") << "Save As" << "SIGINT" << 2 << 1 << 3 << 0;
        QTest::newRow("Save As onto a saved name, SIGTERM, NO, then asked again during the end's question")
            << "Save As" << "SIGTERM" << 2 << kAskedAgain << 2 << 0;
        QTest::newRow("Save As onto a saved name, tray Quit, closed, then NO")
            << "Save As" << "tray Quit" << 0 << 2 << 2 << 0;
    }
    void endDuringAQuestion()
    {
        QFETCH(QString, raise);
        QFETCH(QString, end);
        QFETCH(int, answer);
        QFETCH(int, then);
        QFETCH(int, news);
        QFETCH(int, empty);
        fixture();
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        // The system's requests reach the console as main() has it.
        EndOnSystemRequests(w);
        const auto unhook = qScopeGuard([] { StopEndingOnSystemRequests(); });
        RecordedImmediateEnd recorded;
        const QString save = "Do you want to save modified Playlist";
        const QString question = raise == "Save As" ? "Playlist already exist.Do you want to replace it." : save;
        const bool forced = end == "SIGTERM then SIGINT";
        ScriptedDialogs dialogs;
        bool waited = false;
        QElapsedTimer since;   // from the first request
        bool done = false;
        bool heldBack = false;
        QStringList whileWaiting;
        int answeredAt = 0;
        std::function<void()> body;
        dialogs.onExec([&](QDialog *dialog) {
            if (pm() && dialog == pm()->Window) {
                body();
                return;
            }
            if (dialog == w->SavePlaylistDialog && !waited) {
                w->SavePlaylistNameEdit->clear();
                QTest::keyClicks(w->SavePlaylistNameEdit, "empty");
                QTest::mouseClick(w->SavePlaylistSaveButton, Qt::LeftButton);
                return;
            }
            auto *box = qobject_cast<CMsgBox *>(dialog);
            if (box && waited && box->textLabel()->text() == save && then == kAskedAgain) {
                // The system asks again during the end's own question: the
                // console ends at once, the question answered as closed.
                RunEventsUntil(since, 500);
                ::raise(SIGINT);
                QTRY_COMPARE(RecordedImmediateEnd::code().load(), 0);
                dialogs.answer(0);
                return;
            }
            if (box && waited && box->textLabel()->text() == save && then >= 0) {
                dialogs.answer(then);   // the end's save question
                return;
            }
            if (!box || waited || box->textLabel()->text() != question)
                return;
            waited = true;
            const int asked = dialogs.count();
            since.start();
            if (end == "tray Quit") {
                dialogs.answer(1);   // "Would you like to quit ORVI?"
                QVERIFY(ChooseMenuEntry(w->m_pTrayMenu, "&Quit"));
            } else {
                ::raise(end == "SIGINT" ? SIGINT : end == "SIGHUP" ? SIGHUP : SIGTERM);
                // The second of one moment comes back to back with the first: a
                // second that waited for the first to be taken came, on a loaded
                // machine, past the moment, as a request of its own.
                if (end == "SIGTERM then SIGHUP") {
                    ::raise(SIGHUP);
                    QVERIFY2(since.elapsed() < QuitSignals::SameRequestMs, "the two signals were not of one moment");
                }
                // Taken: held back, or asked about at once.
                QTRY_VERIFY(w->EndHeld != 0 || dialogs.count() > asked || !exits.isEmpty());
            }
            whileWaiting = dialogs.texts().mid(asked);
            heldBack = w->EndHeld != 0 && !w->ShutdownStarted && exits.isEmpty() && pm()->Window->isVisible();
            if (forced) {
                // Asked again half a second later: a request of its own.
                RunEventsUntil(since, 500);
                ::raise(SIGINT);
                QTRY_VERIFY(!exits.isEmpty());
                QCOMPARE(exits, QList<int>{0});
                // Asked again: the console ends at once, what the end owes done first.
                QCOMPARE(RecordedImmediateEnd::code().load(), 0);
                // The waiting code has not returned yet: the manager stands.
                QVERIFY(pm());
            }
            dialogs.answer(answer);   // the waiting question's, as its box returns it
            answeredAt = dialogs.count();
        });
        body = [&] {
            pm()->Window->show();
            choosePlaylist("news");
            dialogs.answer(c);
            QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("news.pla : Modified"));
            if (raise == "Close")
                QTest::mouseClick(pm()->m_pClosePMDialogButton2, Qt::LeftButton);
            else if (raise == "another playlist")
                choosePlaylist("empty");
            else
                QTest::mouseClick(pm()->m_pSavePlaylistButton, Qt::LeftButton);
            QVERIFY(waited);
            QVERIFY(pm());
            done = true;
        };
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
        QVERIFY(done);
        QCOMPARE(whileWaiting, end == "tray Quit" ? QStringList{"Would you like to quit ORVI?"} : QStringList());
        QVERIFY(heldBack);
        // The end runs its course once; asked again during its question, it
        // ended at once as well (recorded above instead), and went on from there.
        const QList<int> ended{0};
        QTRY_COMPARE(exits, ended);
        QTRY_VERIFY(!g_MainForm.pPlayListManagerDialog);
        QCOMPARE(exits, ended);
        QCOMPARE(dialogs.texts().mid(answeredAt), then >= 0 || then == kAskedAgain ? QStringList{save} : QStringList());
        if (!forced && then != kAskedAgain)
            QCOMPARE(RecordedImmediateEnd::code().load(), -1);
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("news")).size(), news);
        QCOMPARE(PlaylistFiles::ReadRecords(PlaylistFiles::FileFor("empty")).size(), empty);
    }

    // The selected row of either table shows the form's highlight colour; a
    // disabled playlists table a lighter one (the reports table's style sheet
    // keeps its selection colour in every state).
    void selectionColour_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QColor>("disabled");
        QTest::newRow("playlists") << "m_pPlaylistTable" << QColor(85, 170, 255);
        QTest::newRow("reports") << "m_pReportsTable" << QColor(51, 153, 255);
    }
    void selectionColour()
    {
        QFETCH(QString, table);
        QFETCH(QColor, disabled);
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            pm()->Window->show();
            choosePlaylist("news");
            auto *view = pm()->Window->findChild<QTableWidget *>(table);
            ClickRow(view, 0);
            QVERIFY(view->item(0, 0)->isSelected());
            const QRect cell = view->visualItemRect(view->item(0, 0));
            // Right of the text, inside the row.
            const QPoint blank(cell.right() - 3, cell.center().y());
            QCOMPARE(QColor(view->viewport()->grab().toImage().pixel(blank)), QColor(51, 153, 255));
            view->setEnabled(false);
            QCOMPARE(QColor(view->viewport()->grab().toImage().pixel(blank)), disabled);
            view->setEnabled(true);
        });
    }

    // Loading a report into the preview pane corrects its points; set and reset.
    void previewPoints()
    {
        fixture();
        ReportFolder::playlist("pts", {ReportFolder::item(a, 9, 0), ReportFolder::item(b, 1, 2)});
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            choosePlaylist("pts");
            auto *preview = qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1));
            QTest::mouseClick(preview, Qt::LeftButton);
            QCOMPARE(pm()->Window->width(), 839);
            QCOMPARE(pm()->m_pPreviewReportName->text(), QString("pts:a.wav"));
            QCOMPARE(pm()->m_pReportStartPointEdit->text(), QString("0"));
            QCOMPARE(pm()->m_pReportEndPointEdit->text(), QString("3"));
            QCOMPARE(pm()->m_pEndPointDisplayLabel->text(), QString("3s"));
            QVERIFY(!preview->isEnabled());
            QVERIFY(pm()->qPreviousRB->isEnabled());
            QCOMPARE(w->AllPlaylists.at(3).Records.at(0).EndPoint, 3);

            // Reset to the points the file holds, then to the defaults.
            pm()->qPreviousRB->setChecked(true);
            QTest::mouseClick(pm()->m_pResetButton, Qt::LeftButton);
            QCOMPARE(pm()->m_pReportStartPointEdit->text(), QString("9"));
            QCOMPARE(pm()->m_pPlaylistModifiedLabel->text(), QString("pts : Modified"));
            pm()->qDefaultRB->setChecked(true);
            QTest::mouseClick(pm()->m_pResetButton, Qt::LeftButton);
            QCOMPARE(pm()->m_pReportStartPointEdit->text(), QString("0"));
            QCOMPARE(pm()->m_pReportEndPointEdit->text(), QString("3"));
            QCOMPARE(w->AllPlaylists.at(3).Records.at(0).StartPoint, 0);
            dialogs.answer(2);
        });
    }

    // Dragging the preview's thumb seeks; the thumb itself follows the
    // preview's progress (half the track is half the report), not the pointer.
    void thumbFollowsTheSeek()
    {
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Audio::Flow::Render, "Speakers (Demo)", 8000, 2);
        fixture();
        {
            const QSignalBlocker quiet(g_MainForm.outputDeviceCb);
            g_MainForm.outputDeviceCb->setCurrentIndex(0);
        }
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            choosePlaylist("news");
            QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1)), Qt::LeftButton);
            QTest::mouseClick(pm()->m_pStartReportButton, Qt::LeftButton);
            QVERIFY(pm()->m_pStopReportButton->isEnabled());
            ThumbLabel *thumb = pm()->Thumb;
            QTRY_COMPARE(thumb->pos(), QPoint(610, 180));

            QTest::mousePress(thumb, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            QMouseEvent move(QEvent::MouseMove, QPoint(710 - thumb->x(), 2), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(thumb, &move);
            QCOMPARE(thumb->pos(), QPoint(610, 180));   // the drag only seeks
            QTest::mouseRelease(thumb, Qt::LeftButton);
            QCOMPARE(pm()->m_pReportFileProgressBar->value(), 500);
            QTRY_COMPARE(thumb->pos(), QPoint(710, 180));
            QCOMPARE(thumb->toolTip(), QString("1 secs"));

            QTest::mouseClick(pm()->m_pStopReportButton, Qt::LeftButton);
            QCOMPARE(thumb->pos(), QPoint(610, 180));
            dialogs.answer(2);
        });
    }

    // Without a sound device the preview keeps its Play button. A device the
    // main window names but this machine lacks is said so, and the list stays
    // editable; with no output device chosen at all (index -1) nothing is said
    // and Delete and Remove stay disabled, as Play left them.
    void previewWithoutSoundDevice_data()
    {
        QTest::addColumn<int>("outputDevice");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("listEditable");
        QTest::newRow("device not on this machine")
            << 0 << "The report cannot be played: the output device is not available." << true;
        QTest::newRow("no output device chosen") << -1 << QString() << false;
    }
    void previewWithoutSoundDevice()
    {
        QFETCH(int, outputDevice);
        QFETCH(QString, shown);
        QFETCH(bool, listEditable);
        FakeBackendScope noDevices;
        fixture();
        {
            // As the login data leaves the box when the engine names no device of its list.
            const QSignalBlocker quiet(g_MainForm.outputDeviceCb);
            g_MainForm.outputDeviceCb->setCurrentIndex(outputDevice);
        }
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            choosePlaylist("news");
            QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1)), Qt::LeftButton);
            QVERIFY(pm()->m_pStartReportButton->isEnabled());
            const QStringList before = dialogs.texts();
            QTest::mouseClick(pm()->m_pStartReportButton, Qt::LeftButton);
            QCOMPARE(dialogs.texts().mid(before.size()), shown.isEmpty() ? QStringList() : QStringList{shown});
            QVERIFY(!pm()->m_pStartReportButton->isHidden() && pm()->m_pStartReportButton->isEnabled());
            QVERIFY(pm()->m_pPauseReportButton->isHidden());
            QVERIFY(!pm()->m_pStopReportButton->isEnabled());
            QCOMPARE(pm()->m_pDeletePlaylistButton->isEnabled(), listEditable);
            QCOMPARE(pm()->m_pRemoveReportFromListButton->isEnabled(), listEditable);
            QVERIFY(!CWavFilePlayer::instance()->IsPlaying());
            dialogs.answer(2);
        });
    }

    // A press on a control that is out of use (the start point's field while a
    // report is previewed) is no grip on the frameless window: dragged from
    // there, the manager stays where it is; dragged from its own background, it
    // follows the pointer.
    void pressOnDisabledControlKeepsTheWindow_data()
    {
        QTest::addColumn<QString>("pressed");   // the control, empty for the background
        QTest::addColumn<bool>("moves");
        QTest::newRow("start point field during a preview") << "m_pReportStartPointEdit" << false;
        QTest::newRow("the window's background") << QString() << true;
    }
    void pressOnDisabledControlKeepsTheWindow()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, moves);
        fixture();
        ScriptedDialogs dialogs;
        openManager(dialogs, [&] {
            QWidget *window = pm()->Window;
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QPoint at(130, 8);
            if (!pressed.isEmpty()) {
                choosePlaylist("news");
                QTest::mouseClick(qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1)),
                                  Qt::LeftButton);
                auto *control = window->findChild<QWidget *>(pressed);
                QVERIFY(control && control->isVisible() && !control->isEnabled());
                at = control->mapTo(window, control->rect().center());
            }
            // Under the pointer: the control, or the window's own enabled surface.
            QWidget *under = window->childAt(at);
            QVERIFY(under && (pressed.isEmpty() ? under->isEnabled() : under->objectName() == pressed));
            const QPoint start = window->pos();
            const auto back = qScopeGuard([window, start] { window->move(start); });
            QWindow *handle = window->windowHandle();
            QTest::mouseMove(handle, at);
            QTest::mousePress(handle, Qt::LeftButton, {}, at);
            QTest::mouseMove(handle, at + QPoint(30, 20));
            if (moves)
                QTRY_COMPARE(window->pos(), start + QPoint(30, 20));
            else
                QCOMPARE(window->pos(), start);
            QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(30, 20));
        });
    }
};

QTEST_MAIN(TstPlaylistManager)
#include "tst_playlist_manager.moc"
