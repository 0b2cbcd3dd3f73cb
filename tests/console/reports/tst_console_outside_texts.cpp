#include <QtTest>

#include "CMsgBox.h"
#include "ReportsKit.h"
#include "ShownText.h"

#include <QTemporaryDir>
#include <functional>

// The console's places that show a text from outside, each reached as the
// operator reaches it, show it as written: the names and paths of reports and
// playlists, whose file names may hold anything a tag or an "&" is made of, and
// the operator's own name and the Save button's caption from the engine.
using Reach = std::function<QString()>;
Q_DECLARE_METATYPE(Reach)

namespace {
const QString kTake = QStringLiteral("<b>Take R&D<!--");
}

class TstConsoleOutsideTexts : public QObject
{
    Q_OBJECT
    TestEnv env;
    AudioBench bench;
    CallLineFixture line;
    MainScreen *w = nullptr;
    ReportFolder reports;
    ScriptedDialogs *dialogs = nullptr;

    CPlayListManagerDialog *pm() const { return g_MainForm.pPlayListManagerDialog; }
    CReportListDialog *rm() const { return g_MainForm.pReportListDialog; }
    CPreviewOfflineReportProgress *op() const { return g_MainForm.pPreviewOfflineReportProgress; }

    // A report of the odd name, in a folder whose name is odd too. The line
    // names a report only while it plays, and with the short tick set here a
    // report plays out at a block every tick: a minute of it outlasts any
    // stall of the window's own tick on a busy machine.
    QString take() { return reports.write(kTake + ".wav", 60); }

    // The report played out on a call line from the Report Manager, once the
    // line names it; `gone` removes it between listing and playing.
    QLabel *playedOnALine(bool gone = false)
    {
        const QString path = take();
        if (!ChooseMenuEntry(w->qMenuActions, "Open Report Manager"))
            return nullptr;
        dialogs->answer(reports.folder);
        QTest::mouseClick(rm()->m_pBrowseReportBtn, Qt::LeftButton);
        line.build(w);
        line.tile->GetStatusLabel()->setText("Connected");
        line.page->m_pInputSource2Combo->setCurrentIndex(0);
        if (gone)
            QFile::remove(path);
        ClickRow(rm()->m_pReportListTable, 0);
        QTest::mouseClick(rm()->m_pPlayReportDialogBtn, Qt::LeftButton);
        QLabel *label = line.page->m_pReportTimeLabel;
        return gone || QTest::qWaitFor([label] { return !label->text().isEmpty(); }, StepWaitMs) ? label : nullptr;
    }

    // The Playlist Manager open on a playlist of the odd name holding the report;
    // `inside` runs while it is open and gives what it read.
    QString inPlaylist(const std::function<QString()> &inside)
    {
        const QString path = take();
        ReportFolder::playlist(kTake, {ReportFolder::item(path, 0, 2)});
        QString read;
        dialogs->onExec([&](QDialog *dialog) {
            if (dialog != pm()->Window)
                return;
            ClickRow(pm()->m_pPlaylistTable, 0);
            read = inside();
            pm()->Close();
        });
        return ChooseMenuEntry(w->qMenuActions, "Playlist Manager")
                       && QTest::qWaitFor([&] { return !read.isNull(); }, StepWaitMs)
                   ? read
                   : QString();
    }

    // The offline preview with the report opened; `tip` reads the tool tip.
    QString inOfflinePreview(bool tip)
    {
        const QString path = take();
        QString read;
        dialogs->onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            dialogs->answer(path);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            QLabel *label = op()->m_pOfflineReportNameLabel;
            read = tip ? ShownText(label->toolTip()) : ShownText(label);
            QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
        });
        return ChooseMenuEntry(w->qMenuActions, "Preview offline Report")
                       && QTest::qWaitFor([&] { return !read.isNull(); }, StepWaitMs)
                   ? read
                   : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        Timings::set(Timings::ReportTick, 20);
        Timings::set(Timings::ReportDisplay, 10);
        // The operator's name as the engine has it.
        QByteArray data = bench.demo.loginData();
        QVERIFY(data.contains("$Demo$Operator$"));
        data.replace("$Demo$Operator$", "$<b>R&D</b>$Operator$");
        // The caption of the Save button as the engine has it.
        QVERIFY(data.contains("?*JUX*?Save$"));
        data.replace("?*JUX*?Save$", "?*JUX*?Save & Go$");
        bench.engine.script("43", EngineStandin::Response::accept(data));
    }
    void init()
    {
        QDir(PlaylistFiles::Folder()).removeRecursively();
        reports.folder = env.root() + "/<i>R&D<!--";
        QDir(reports.folder).removeRecursively();
        QVERIFY(bench.signIn());
        w = bench.w;
        dialogs = new ScriptedDialogs;
    }
    void cleanup()
    {
        delete dialogs;
        line.tearDown();
        ScriptedDialogs answeredByTheirClose;
        w->StopReports(true);
        LoginBench::reset();
    }

    void shownAsWritten_data()
    {
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<QString>("shown");
        const QString folder = env.root() + "/<i>R&D<!--";
        const QString path = folder + '/' + kTake + ".wav";
        QTest::newRow("report on a line: its name") << Reach([this] {
            QLabel *label = playedOnALine();
            return label ? ShownText(label) : QString();
        }) << kTake + ".wav";
        QTest::newRow("report on a line: its tool tip") << Reach([this] {
            QLabel *label = playedOnALine();
            return label ? ShownText(label->toolTip()) : QString();
        }) << path;
        QTest::newRow("report gone before it plays") << Reach([this] {
            QString said;
            dialogs->onExec([&](QDialog *dialog) {
                if (auto *box = qobject_cast<CMsgBox *>(dialog))
                    said = ShownText(box->textLabel());
            });
            playedOnALine(true);
            return QTest::qWaitFor([&] { return !said.isEmpty(); }, StepWaitMs) ? said : QString();
        }) << "The report " + path + " cannot be opened.";
        // The label cuts a path of over 30 characters: the folder's path is short
        // wherever the temp folder of the run lies.
        static QTemporaryDir shortFolder("/tmp/<b>R&D-XXXXXX");
        QTest::newRow("Report Manager: the folder") << Reach([this] {
            if (!ChooseMenuEntry(w->qMenuActions, "Open Report Manager"))
                return QString();
            dialogs->answer(shortFolder.path());
            QTest::mouseClick(rm()->m_pBrowseReportBtn, Qt::LeftButton);
            return ShownText(rm()->m_pReportPathLabel);
        }) << shortFolder.path();
        QTest::newRow("playlist on a line: its tool tip") << Reach([this] {
            const QString list = ReportFolder::playlist(kTake, {ReportFolder::item(take(), 0, 2)});
            line.build(w);
            line.tile->GetStatusLabel()->setText("Connected");
            dialogs->answer(list);
            line.page->m_pInputSource2Combo->setCurrentIndex(2);
            // No control of the line calls the choice yet: its slot is called as one would.
            w->AudioCaptureDeviceSelection2("Playlist");
            QLabel *label = line.page->m_pReportTimeLabel;
            QString tip;
            const bool named = QTest::qWaitFor(
                [&] {
                    if (label->text().startsWith(kTake + ".pla:"))
                        tip = ShownText(label->toolTip());
                    return !tip.isNull();
                },
                StepWaitMs);
            return named ? tip : QString();
        }) << kTake + ".pla:" + kTake + ".wav";
        QTest::newRow("Playlist Manager: a playlist's tool tip") << Reach([this] {
            return inPlaylist([this] { return ShownText(pm()->m_pPlaylistTable->item(0, 0)->toolTip()); });
        }) << kTake + ".pla";
        QTest::newRow("Playlist Manager: a report's tool tip") << Reach([this] {
            return inPlaylist([this] { return ShownText(pm()->m_pReportsTable->item(0, 0)->toolTip()); });
        }) << path;
        QTest::newRow("Playlist Manager: the playlist edited") << Reach([this] {
            return inPlaylist([this] {
                dialogs->answer(reports.write("other.wav", 1, 44100));
                QTest::mouseClick(pm()->m_pBrowseReportpushButton, Qt::LeftButton);
                return ShownText(pm()->m_pPlaylistModifiedLabel);
            });
        }) << kTake + ".pla : Modified";
        QTest::newRow("Playlist Manager: the report under preview") << Reach([this] {
            return inPlaylist([this] {
                QTest::mouseClick(qobject_cast<QAbstractButton *>(pm()->m_pReportsTable->cellWidget(0, 1)),
                                  Qt::LeftButton);
                return ShownText(pm()->m_pPreviewReportName) + '|' + ShownText(pm()->m_pPreviewReportName->toolTip());
            });
        }) << kTake + ':' + kTake + ".wav|" + path;
        QTest::newRow("offline preview: the report") << Reach([this] { return inOfflinePreview(false); }) << path;
        QTest::newRow("offline preview: its tool tip") << Reach([this] { return inOfflinePreview(true); }) << path;
        QTest::newRow("user-name button") << Reach([] {
            return ShownWithShortcuts(g_MainForm.UserNameToolButton->text());
        }) << "<b>R&D</b> Operator (DEMO-STATION)";
        QTest::newRow("Save button") << Reach([] {
            return ShownWithShortcuts(g_MainForm.qSaveChangesTb->text());
        }) << "Save & Go";
    }
    void shownAsWritten()
    {
        QFETCH(Reach, reach);
        QFETCH(QString, shown);
        QCOMPARE(reach(), shown);
    }
};

QTEST_MAIN(TstConsoleOutsideTexts)
#include "tst_console_outside_texts.moc"
