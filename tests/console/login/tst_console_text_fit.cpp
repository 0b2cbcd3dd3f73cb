#include <QtTest>

#include "LoginTestKit.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TextFit.h"

// Every text of the console's windows fits the room its form gives it, drawn
// with the faces the program puts in place of the fonts the forms name: the
// main window on its login page and signed in, and every dialog and form it
// has built by then, each page of their stacks and tabs included.
class TstConsoleTextFit : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;

    // Texts the forms' own geometry cuts with the named fonts' metrics (the
    // faces drawn here have the same widths): "<object name> \"<text>\"" and why.
    const QHash<QString, QString> cutByTheForm = {
        {"qDBUserID \"DB User ID:*\"", "the form's label is a pixel short of its text"},
        {"qDBUserPassword \"DB User Password:*\"", "the form's label is a pixel short of its text"},
        {"m_pReportLabel \"Report Manager\"", "the caption's label is two pixels short of its text"},
        {"m_pPMLabel \"Playlist Manager\"", "the caption's label is six pixels short of its text"},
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
    void initTestCase() { QVERIFY(bench.start()); }

    // The names stand for the faces the forms were laid out with.
    void faces_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("face");
        QTest::newRow("dialog font") << "MS Shell Dlg 2" << "Tahoma";
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    }
    void faces()
    {
        QFETCH(QString, family);
        QFETCH(QString, face);
        QCOMPARE(QFontInfo(QFont(family)).family(), face);
    }

    void census()
    {
        MainScreen *w = bench.build();
        MainScreen::EndProcess = [](int) {};
        ShowMainWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QStringList all = ClippedTexts(w);
        LoginBench::logIn("walker", "secret", "Demo Server");
        QTRY_VERIFY(LoginState == 1 && LoginBench::setUpFinished(w) && bench.page() == 2);
        all += ClippedTexts(w);
        int others = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == w || top->inherits("QMenu") || top->windowType() == Qt::ToolTip
                || top->windowType() == Qt::Popup)
                continue;
            ++others;
            const bool hidden = top->isHidden();
            top->show();
            all += ClippedTexts(top);
            if (hidden)
                top->hide();
        }
        QVERIFY2(others > 0, "no dialog or form was built to look at");
        all.removeDuplicates();
        const QStringList cut = unexpected(all);
        QVERIFY2(cut.isEmpty(), qPrintable("cut texts:\n" + cut.join('\n')));
        LoginBench::reset();
    }
};

QTEST_MAIN(TstConsoleTextFit)
#include "tst_console_text_fit.moc"
