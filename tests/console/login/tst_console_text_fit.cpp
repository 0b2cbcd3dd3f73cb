#include <QtTest>

#include "../settings/OptionsKit.h"
#include "LoginTestKit.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TextFit.h"

// Every text of the console's windows fits the room its form gives it, drawn
// with the faces the program puts in place of the fonts the forms name, is not
// cut by a widget it lies in and does not run into a neighbour's text; no
// widget set into a table's cell reaches past it: the main window on its login
// page and signed in with the demo station's phonebook, every page of the
// Options dialog, and every dialog and form built by then, each page of their
// stacks and tabs included.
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
        {"toolButton_13 \"<\"", "the form puts the status strip's button box below its 30-pixel frame, out of sight"},
        {"toolButton_14 \"4\"", "the form puts the status strip's button box below its 30-pixel frame, out of sight"},
        {"groupBox_16 \"Chats\"", "a decoration box the form puts below its 15-pixel header, out of sight"},
        {"groupBox_18 \"Chats\"", "a decoration box the form puts below its 15-pixel header, out of sight"},
        {"qServerIP \"Server IP:\"", "the form puts the server's red mark at x 60, inside the label's text"},
        {"qSTUNServerIP \"STUN Server IP:\"", "the form puts the STUN server's red mark at x 90, inside the label's text"},
        {"qInputSorceComboBox \"Microphone (Demo)\"", "a device name of the station; the form's combo (141 wide, "
                                                      "18-pixel right padding) shows about 100 pixels of it"},
    };

    static QStringList look(QWidget *window)
    {
        return ClippedTexts(window) + ClippedWidgets(window) + OverlappingTexts(window);
    }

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
        QStringList all = look(w);
        LoginBench::logIn("walker", "secret", "Demo Server");
        QTRY_VERIFY(LoginState == 1 && LoginBench::setUpFinished(w) && bench.page() == 2);
        // The demo station's contacts fill the phonebook with its rows.
        QTRY_VERIFY(g_MainForm.qPhonebookTable->rowCount() > 0 && g_MainForm.qPhonebookTable->cellWidget(0, 0));
        all += look(w);
        // Each page of the Options dialog, picked from its list as the operator does.
        ScriptedDialogs dialogs;
        int pages = 0;
        OpenOptions(w, dialogs, [&](CSettingsDialog &d) {
            QListWidget *list = d.listWidget;
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->isHidden())
                    continue;
                list->scrollToItem(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                ++pages;
                all += look(d.dialog);
            }
            d.dialog->reject();
        });
        QTRY_VERIFY(pages > 0);
        int others = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == w || top->inherits("QMenu") || top->windowType() == Qt::ToolTip
                || top->windowType() == Qt::Popup)
                continue;
            ++others;
            const bool hidden = top->isHidden();
            top->show();
            all += look(top);
            if (hidden)
                top->hide();
        }
        QVERIFY2(others > 0, "no dialog or form was built to look at");
        all.removeDuplicates();
        const QStringList cut = unexpected(all);
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
        LoginBench::reset();
    }
};

QTEST_MAIN(TstConsoleTextFit)
#include "tst_console_text_fit.moc"
