#include <QtTest>

#include "../settings/OptionsKit.h"
#include "LoginTestKit.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TextFit.h"

#include <QPushButton>

// Every text of the console's windows fits the room its form gives it, drawn
// with the faces the program puts in place of the fonts the forms name, is not
// cut by a widget it lies in and does not run into a neighbour's text, its own
// next line or a box's title; no widget reaches past its window and none set
// into a table's cell reaches past the cell: the main window on its login
// page and signed in with the demo station's phonebook, the dialogs of the
// multicast streams, every page of the Options dialog, and every dialog and
// form built by then, each page of their stacks and tabs included.
class TstConsoleTextFit : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;

    // Texts the forms' own geometry cuts with the named fonts' metrics (the
    // faces drawn here have the same widths; bold ones are a little narrower, so
    // a bold text a form cuts by a pixel or two may fit here):
    // "<object name> \"<text>\"" and why.
    const QHash<QString, QString> cutByTheForm = {
        {"qDBUserID \"DB User ID:*\"", "the form's label is a pixel short of its text"},
        {"qDBUserPassword \"DB User Password:*\"", "the form's label is a pixel short of its text"},
        {"toolButton_13 \"<\"", "the form puts the status strip's button box below its 30-pixel frame, out of sight"},
        {"toolButton_14 \"4\"", "the form puts the status strip's button box below its 30-pixel frame, out of sight"},
        {"groupBox_16 \"Chats\"", "a decoration box the form puts below its 15-pixel header, out of sight"},
        {"groupBox_18 \"Chats\"", "a decoration box the form puts below its 15-pixel header, out of sight"},
        {"qServerIP \"Server IP:\"", "the form puts the server's red mark at x 60, inside the label's text"},
        {"qSTUNServerIP \"STUN Server IP:\"", "the form puts the STUN server's red mark at x 90, inside the label's text"},
        {"qInputSorceComboBox \"Microphone (Demo)\"", "a device name of the station; the form's combo (141 wide, "
                                                      "18-pixel right padding) shows about 100 pixels of it"},
        {"qAddFromServerRadioButton over qAddFromGroupBox title", "the form puts the radio button at 0, 0 of its box, "
                                                                  "on the box's title"},
        {"qAddFixedIPRadioButton over qAddFromGroupBox title", "the form puts the radio button at 0, 14 of its "
                                                               "30-pixel box, on the box's title"},
        {"qSendCB over qADOptionsGB title", "the form puts \"Send\" at 8, 12 of its box, on the box's title"},
        {"qInterfaceLabel over qUDPModeGB title", "the form puts the label at 10, 13 of its box, on the box's title"},
        {"m_pResetButton over qResetGB title", "the form puts \"Reset\" at 10, 13 of its box, on the box's title"},
        {"qRepeatOnRB over qRepeatModeGB title", "the form puts \"On\" at 10, 10 of its box, on the box's title"},
        {"frame (QFrame) in the window: 110,20 400x491", "the Options dialog's page frame (110, 20, 400, 491) "
                                                         "reaches 3 pixels past the 507-pixel dialog"},
        {"m_pBackgroundFame1 (QFrame) in the window", "the playlist manager's panes are 300 high in its 299-pixel "
                                                      "window"},
        {"m_pBackgroundFame2 (QFrame) in the window", "the playlist manager's panes are 300 high in its 299-pixel "
                                                      "window"},
        {"m_pBackgroundFame3 (QFrame) in the window", "the playlist manager's panes are 300 high in its 299-pixel "
                                                      "window"},
        {"m_pBackgroundFame (QFrame) in the window", "the report manager's frame (0, 0, 371, 355) is a pixel "
                                                     "taller than its dialog"},
        {"qTrackTimeInfo (QLabel) \"00:00\"", "the report manager's time label is 10 pixels high, less than a "
                                              "line of its font"},
        {"qRemainingTimeInfo (QLabel) \"00:00\"", "the report manager's time label is 10 pixels high, less than a "
                                                  "line of its font"},
        {"frame (QFrame) in the window: 0,30 241x149", "the call type question's frames are 241 wide in its "
                                                       "240-pixel dialog"},
        {"frame_2 (QFrame) in the window: 0,0 241x31", "the call type question's frames are 241 wide in its "
                                                       "240-pixel dialog"},
    };

    QStringList all;     // what the census found
    QStringList shown;   // what the windows it looked at show

    void look(QWidget *window)
    {
        all += LookAt(window);
        shown += ShownTexts(window);
    }

    // Picks the entry `text` of a selector as the operator does.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        box->showPopup();
        QTest::keyClick(box->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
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
        look(w);
        LoginBench::logIn("walker", "secret", "Demo Server");
        QTRY_VERIFY(LoginState == 1 && LoginBench::setUpFinished(w) && bench.page() == 2);
        // The demo station's contacts fill the phonebook with its rows.
        QTRY_VERIFY(g_MainForm.qPhonebookTable->rowCount() > 0 && g_MainForm.qPhonebookTable->cellWidget(0, 0));
        look(w);
        // The multicast streams' dialogs, which a multicast device without a
        // stream asks for, closed again.
        ScriptedDialogs dialogs;
        dialogs.onExec([this](QDialog *d) {
            if (!d->objectName().startsWith(QLatin1String("Multicast")))
                return;
            d->show();
            look(d);
            QTest::mouseClick(d->findChild<QPushButton *>("qCloseButton"), Qt::LeftButton);
        });
        choose(g_MainForm.audioDeviceCb, "MULTICAST_IN");
        choose(g_MainForm.outputDeviceCb, "MULTICAST_OUT");
        // Each page of the Options dialog, picked from its list as the operator does.
        int pages = 0;
        OpenOptions(w, dialogs, [&](CSettingsDialog &d) {
            QListWidget *list = d.listWidget;
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->isHidden())
                    continue;
                list->scrollToItem(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                ++pages;
                look(d.dialog);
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
            look(top);
            if (hidden)
                top->hide();
        }
        QVERIFY2(others > 0, "no dialog or form was built to look at");
        all.removeDuplicates();
        const QStringList cut = UnknownCuts(all, cutByTheForm.keys());
        for (const QString &entry : cut)
            qWarning().noquote() << entry;
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
        LoginBench::reset();
    }

    // Titles the census looked at, as the windows show them, drawn whole.
    void titlesFit_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("playlist manager, bold 10 pt") << "m_pPMDialog" << "m_pPMLabel" << "Playlist Manager";
        QTest::newRow("report manager, bold 10 pt") << "m_pReportDialog" << "m_pReportLabel" << "Report Manager";
        QTest::newRow("multicast input, 19 pt") << "MulticastInputSettingsDialog" << "qDescLabel"
                                                << "Set Multicast Input Info";
        QTest::newRow("multicast output, 19 pt") << "MulticastOutputSettingsDialog" << "qDescLabel"
                                                 << "Set Multicast Output Info";
    }
    void titlesFit()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString why = NotSeenWhole(shown, all, window, name, text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

QTEST_MAIN(TstConsoleTextFit)
#include "tst_console_text_fit.moc"
