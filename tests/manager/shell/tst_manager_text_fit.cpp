#include <QtTest>

#include "ManagerWindow.h"
#include "ServerDialog.h"
#include "TextFit.h"

#include <QApplication>

// Every text of the manager's windows fits the room its form gives it, drawn
// with the faces the program puts in place of the fonts the forms name: the
// main window with a station open, the hidden tuning screen and every other
// window start-up builds, each page of their stacks and tabs included. Beside
// the tuning screen (which lays its widgets out for its own size, looked at
// opened with its own tests), no text of these windows is cut by a widget it
// lies in or runs into a neighbour's text, and no widget set into a table's
// cell reaches past it.
class TstManagerTextFit : public QObject
{
    Q_OBJECT

    // Texts the forms' own geometry cuts with the named fonts' metrics (the
    // faces drawn here have the same widths): "<object name> \"<text>\"" and why.
    const QHash<QString, QString> cutByTheForm = {
        {"qInstanceLabel \"Ins. Number: ", "the statistics label is four pixels short; its trailing blank is what is cut"},
        {"label_25 \"INITIAL LIMITER ATTENUATION\"", "the tuning form's caption is seven pixels short of its text"},
        {"label_31 \"-\"", "the tuning form's dash label is narrower than the dash"},
        {"currentProfileLabelLeft \"Profile :\"", "the tuning form's label is a pixel lower than a line"},
        {"agcLabel \"LOUDNESS CONTROL\"", "the tuning form's caption is seven pixels short of its text"},
        {"gainLabel \"CFreq.\"", "the tuning form's label is a pixel short of its text"},
        {"LabelCoupling \"Compression", "the tuning form's two-line caption is lower than its lines"},
        {"opLock \"Master Lock\"", "the tuning form's lock box is sized for its indicator only"},
        {"removeProfilesApplyTb \"Remove\"", "the profile form's button is a pixel short of its text"},
        {"channelsDetailsTable cell", "the instance table's columns (50, 120, 150, 60, 320) are 29 pixels wider than the "
                                      "670 pixels the window's frames leave it, and the row's controls (seven buttons, "
                                      "the indicator and a meter of up to 100) need more than the 320 of its column"},
        {"VUMeter cell", "a meter squeezed by its row has less than the 100 pixels of its three bars' columns"},
    };

    QStringList unexpected(const QStringList &clipped) const
    {
        QStringList out;
        for (const QString &entry : clipped) {
            bool known = false;
            for (auto it = cutByTheForm.begin(); it != cutByTheForm.end() && !known; ++it)
                known = entry.contains(" / " + it.key().section(' ', 0, 0) + " ")
                        && entry.contains(it.key().section(' ', 1));
            if (!known)
                out << entry;
        }
        return out;
    }

private slots:
    void census()
    {
        ManagerWindow manager;
        QVERIFY(QTest::qWaitForWindowExposed(manager.window()));
        auto station = manager.openStation("127.0.0.2", 2);
        QVERIFY(station);
        QStringList all = ClippedTexts(manager.window()) + ClippedWidgets(manager.window())
                          + OverlappingTexts(manager.window());
        int others = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == manager.window() || top->inherits("QMenu") || top->windowType() == Qt::ToolTip
                || top->windowType() == Qt::Popup || top->inherits("QDesktopWidget"))
                continue;
            ++others;
            const bool hidden = top->isHidden();
            top->show();
            all += ClippedTexts(top);
            if (!top->inherits("MyDialog"))
                all += ClippedWidgets(top) + OverlappingTexts(top);
            if (hidden)
                top->hide();
        }
        QVERIFY2(others > 0, "no other window was built to look at");
        all.removeDuplicates();
        const QStringList cut = unexpected(all);
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
    }
};

QTEST_MAIN(TstManagerTextFit)
#include "tst_manager_text_fit.moc"
