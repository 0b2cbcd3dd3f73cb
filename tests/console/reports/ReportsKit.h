#pragma once
#include "../audio/AudioBench.h"
#include "../audio/AudioTestKit.h"
#include "PlaylistFile.h"
#include "WavFormat.h"
// uic makes the forms per target: the report dialogs use these three.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "ConsoleStart.h"
#include "EndRequests.h"
#include "MenuChoice.h"
#include "ReportDialogs.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <csignal>
#include <functional>

// Reports live in their own folder; playlists in the documents folder's playlist folder.
struct ReportFolder {
    QString folder;

    // A 16-bit stereo report of `seconds` at `rate` (small rates keep files small).
    QString write(const QString &name, int seconds, quint32 rate = 8000)
    {
        QDir().mkpath(folder);
        const QString path = folder + '/' + name;
        Wav::Write(path, Wav::Pcm16(Wav::Ramp(int(rate) * 2 * seconds), 2, rate));
        return path;
    }
    static QString playlist(const QString &name, const QList<PlaylistRecord> &records)
    {
        const QString path = PlaylistFiles::FileFor(name);
        PlaylistFiles::Write(path, records);
        return path;
    }
    static PlaylistRecord item(const QString &path, int start, int end)
    {
        PlaylistRecord r;
        r.StartPoint = start;
        r.EndPoint = end;
        r.ReportPath = path.toLocal8Bit();
        return r;
    }
};

inline void ClickRow(QTableWidget *table, int row, int column = 0)
{
    const QRect cell = table->visualItemRect(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Empty when a shown table header has the room its sections ask for inside its
// frame (their height for captions, their width for row numbers); otherwise
// how much room it has.
inline QString HeaderCut(const QHeaderView *header)
{
    const bool captions = header->orientation() == Qt::Horizontal;
    const int needed = captions ? header->sizeHint().height() : header->sizeHint().width();
    const int room = captions ? header->viewport()->height() : header->viewport()->width();
    if (header->isVisible() && room >= needed)
        return QString();
    return QStringLiteral("%1 header: %2 of %3 pixels%4")
        .arg(captions ? "caption" : "row number")
        .arg(room)
        .arg(needed)
        .arg(header->isVisible() ? "" : ", hidden");
}

inline QStringList ColumnTexts(const QTableWidget *table, int column = 0)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return out;
}

// The signed-in window with its report dialogs; each test starts with an
// empty playlist folder and no report state.
class SignedInReportsTest : public QObject
{
    Q_OBJECT
protected:
    TestEnv env;
    AudioBench bench;
    CallLineFixture line;
    MainScreen *w = nullptr;
    ReportFolder reports;

    CPlayListManagerDialog *pm() const { return g_MainForm.pPlayListManagerDialog; }
    CReportListDialog *rm() const { return g_MainForm.pReportListDialog; }
    CPreviewOfflineReportProgress *op() const { return g_MainForm.pPreviewOfflineReportProgress; }

    // Two requests of the system while the window is held in a command's wait
    // (the engine took the mute and answers nothing): the second ends the
    // console at once, within its second, and `atEnd` looks at what that end
    // left as it comes; then the engine answers, and the first request's end
    // follows with exit code 0.
    void endAtOnceDuringACommand(const std::function<void()> &atEnd)
    {
        QList<int> exits;
        MainScreen::EndProcess = [&exits](int code) { exits << code; };
        EndOnSystemRequests(w);
        const auto unhook = qScopeGuard([] { StopEndingOnSystemRequests(); });
        RecordedImmediateEnd recorded;
        EngineStandin::Response silent;
        silent.silent = true;
        bench.engine.script("35", silent);
        {
            TwoEndRequests requests(SIGTERM, SIGTERM, TwoEndRequests::Apart, 5000,
                                    [this] {
                                        bench.engine.clearScripts();
                                        bench.engine.endSilence();
                                    },
                                    atEnd);
            QTest::mouseClick(g_MainForm.outputDevSpeakerTb, Qt::LeftButton);
            requests.join();
            QVERIFY2(requests.secondAt() >= 0, "the mute's wait did not show");
            QCOMPARE(requests.codeAfterSecond(), 0);
        }
        QTRY_COMPARE(exits, QList<int>{0});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        Timings::set(Timings::ReportTick, 20);
        Timings::set(Timings::ReportDisplay, 10);
    }
    void init()
    {
        QDir(PlaylistFiles::Folder()).removeRecursively();
        reports.folder = env.root() + "/reports";
        QDir(reports.folder).removeRecursively();
        QVERIFY(bench.signIn());
        w = bench.w;
    }
    void cleanup()
    {
        line.tearDown();
        // A test that failed half-way may leave a question to ask: it is answered
        // by its close, never left waiting on the screen.
        ScriptedDialogs answeredByTheirClose;
        w->StopReports(true);
        LoginBench::reset();
    }
};
