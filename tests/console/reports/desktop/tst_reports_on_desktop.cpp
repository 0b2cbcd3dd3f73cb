// The Playlist Manager on a desktop with a window manager (Xvfb and openbox):
// it changes its width as the operator works in it (266, 534 and 839 pixels)
// and stays where the window manager put it, its left edge in place, however
// often it is opened again. Places and sizes are read from the X server; the
// clicks are the X server's own.

// uic makes the forms per target: the report kit uses these three.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "../ReportsKit.h"

#include "DesktopSession.h"
#include "WayOut.h"
#include "XPointer.h"
#include "XWindows.h"

#include <QApplication>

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

    static CPlayListManagerDialog *pm() { return g_MainForm.pPlayListManagerDialog; }

    void clickOn(QWidget *widget, QPoint at) { m_pointer->click(m_pointer->onScreen(widget, at)); }
    void clickRow(QTableWidget *table, int row, int column = 0)
    {
        const QRect cell = table->visualRect(table->model()->index(row, column));
        clickOn(table->viewport(), cell.center());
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
        QVERIFY(QTest::qWaitForWindowExposed(w));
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
                QTRY_COMPARE(m_x->size(pm()->Window).width(), width);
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
                    QTRY_COMPARE(m_x->active(), pm()->Window->winId());
                    placed = m_pointer->onScreen(pm()->Window);
                    const int row = ColumnTexts(pm()->m_pPlaylistTable).indexOf(playlist);
                    QVERIFY(row >= 0);
                    clickRow(pm()->m_pPlaylistTable, row);
                    widthIs(534);
                    if (QTest::currentTestFailed())
                        return;
                    QTRY_COMPARE(pm()->m_pPreviewReportName->text(), playlist);
                    auto *preview = qobject_cast<QPushButton *>(pm()->m_pReportsTable->cellWidget(0, 1));
                    QVERIFY(preview);
                    // The table places its row's button once it lays the rows out.
                    const QRect cell = pm()->m_pReportsTable->visualRect(pm()->m_pReportsTable->model()->index(0, 1));
                    QTRY_VERIFY(preview->isVisible() && preview->geometry() == cell);
                    clickOn(preview, preview->rect().center());
                    widthIs(839);
                    if (QTest::currentTestFailed())
                        return;
                    clickOn(pm()->m_pClosePMDialogButton2, pm()->m_pClosePMDialogButton2->rect().center());
                    QTRY_VERIFY(!pm()->Window->isVisible());
                });
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
            QTRY_VERIFY(work.started());
            QTRY_VERIFY(!pm()->Window->isVisible());
            QVERIFY2(work.finished(), qPrintable(QString("round %1").arg(round)));
            QVERIFY2(moves.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(moves.join("; "))));
        }
    }
};

int main(int argc, char **argv)
{
    // The desktop comes first: the application connects to its display.
    DesktopSession desktop;
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TstReportsOnDesktop test(desktop.running());
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_reports_on_desktop.moc"
