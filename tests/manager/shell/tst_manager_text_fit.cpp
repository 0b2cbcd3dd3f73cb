#include <QtTest>

#include "CBufferStatistics.h"
#include "ChannelArea.h"
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StreamingForms.h"
#include "TextFit.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

// Every text of the manager's windows fits the room its form gives it, drawn
// with the faces the program puts in place of the fonts the forms name: the
// main window with a station open, each dialog and form opened one by one from
// its menu entry or button as the operator opens it, the hidden tuning screen
// and every other window start-up builds, each page of their stacks and tabs
// included. Beside the tuning screen (which lays its widgets out for its own
// size, looked at opened with its own tests), no text of these windows is cut
// by a widget it lies in or runs into a neighbour's text, its own next line or
// a box's title, no widget reaches past its window, and no widget set into a
// table's cell reaches past it. The administration's dialogs, which need the
// central database, are looked at by the administration's census.
class TstManagerTextFit : public QObject
{
    Q_OBJECT

    // What the forms' own geometry cuts with the named fonts' metrics (the
    // faces drawn here have the same widths; bold ones are a little narrower, so
    // a bold text a form cuts by a pixel or two may fit here):
    // "<object name> <detail>", and why.
    const QHash<QString, QString> cutByTheForm = {
        {"qInstanceLabel \"Ins. Number: ", "the statistics label is four pixels short; its trailing blank is what is cut"},
        {"label_25 \"INITIAL LIMITER ATTENUATION\"", "the tuning form's caption is seven pixels short of its text"},
        {"label_31 \"-\"", "the tuning form's dash label is narrower than the dash"},
        {"gainLabel \"CFreq.\"", "the tuning form's label is a pixel short of its text"},
        {"opLock \"Master Lock\"", "the tuning form's lock box is sized for its indicator only"},
        {"removeProfilesApplyTb \"Remove\"", "the profile form's button is a pixel short of its text"},
        {"channelsDetailsTable ,4 (QWidget)", "the instance table's columns (50, 120, 150, 60, 320) are 29 pixels wider "
                                              "than the 670 pixels the window's frames leave it, and the row's controls "
                                              "(seven buttons, the indicator and a meter of up to 100) need more than the "
                                              "320 of its column"},
        {"channelsDetailsTable ,4 holds (VUMeter)", "the instance row's meter lies in its column, past the table's "
                                                    "right edge"},
        {"channelsDetailsTable ,5 (QLineEdit)", "a channel row's delay field is at least 40 x 40 in a row 25 high"},
        {"channelsDetailsTable ,6 (LineEdit)", "a channel row's prescale field is at least 50 x 50 in a row 25 high"},
        {"VUMeter cell", "a meter squeezed by its row has less than the 100 pixels of its three bars' columns"},
        {"removeProfilesLst (QListWidget) in the window", "the remove page's list (10, 5, 250, 160) is wider than its "
                                                          "250-pixel dialog"},
        {"unnamed (QScrollArea) in the window: 178,5 355x550", "the help page's scroll area (178, 5, 355, 550) reaches "
                                                               "23 pixels past its 510-pixel dialog"},
        {"qAdminDetailsFrame (QFrame) in the window", "the sign-in dialog's frame (0, 0, 301, 211) is a pixel wider "
                                                      "than the 300-pixel dialog"},
        {"qpasswordFrame (QFrame) in the window", "the discovery settings' frame (0, 0, 291, 241) is a pixel taller "
                                                  "than its 291 x 240 dialog"},
        {"in  (QLabel) \"Saved Successfully with name as..  ", "the box's first line ends in two blanks, which are "
                                                              "what lies beyond the text's room"},
        {"qAACMasterGB \"AAC HLS Settings\" over", "the HLS form's four pages lie in the same place, and nothing "
                                                  "switches between them"},
        {"qMP3MasterGB \"MP3  Settings\" over", "the HLS form's four pages lie in the same place, and nothing "
                                               "switches between them"},
        {"qOtherDistributionGB \"Other distribution Settings\" over", "the HLS form's four pages lie in the same "
                                                                     "place, and nothing switches between them"},
        {"unnamed \"FTP Upload Settings\" (QGroupBox) in the window",
         "\"FTP Upload Settings\" is 300 x 300 with a list 100 wide beside a box at least 250 wide: the box, and the "
         "fields in it, reach past the window's right edge"},
    };

    QStringList all;
    QStringList shown;    // what the windows looked at show
    QStringList looked;   // the windows looked at, by title

    // Looks at a window as it shows, then leaves it as it was.
    void look(QWidget *window)
    {
        const bool hidden = window->isHidden();
        window->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        all += LookAt(window);
        shown += ShownTexts(window);
        looked << (window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                   : window->windowTitle());
        if (hidden)
            window->hide();
    }

    // Picks `entry` from the open menu `menu` as the operator does.
    static void choose(QMenu *menu, const QString &entry)
    {
        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        for (QAction *a : menu->actions())
            if (a->text() == entry) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        QFAIL(qPrintable("no entry " + entry));
    }

    // Chooses the item `index` of a selector as the operator does.
    static void pick(QComboBox *box, int index)
    {
        box->showPopup();
        QTest::keyClick(box->view(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
    }

private slots:
    void census()
    {
        ManagerWindow manager;
        QVERIFY(QTest::qWaitForWindowExposed(manager.window()));
        auto station = manager.openStation("127.0.0.2", 3);
        QVERIFY(station);
        StationStandin::Instance calling;
        calling.number = 2;
        calling.onCall = true;
        station->setInstance(calling);
        station->setDevices({{0, "Mic A"}, {0, "Mic B"}}, {{0, "Out A"}});
        StartScreenUi &f = manager.ui();
        QTableWidget *table = f.channelsDetailsTable;
        QTRY_COMPARE(table->rowCount(), 3);
        QTRY_VERIFY(table->item(1, 3) && table->item(1, 3)->text() == QLatin1String("On Call"));
        all += LookAt(manager.window());
        shown += ShownTexts(manager.window());

        // Each dialog the operator can open, looked at while it runs.
        ScriptedDialogs dialogs;
        dialogs.onExec([this](QDialog *d) { look(d); });
        choose(f.orviMenu, QStringLiteral("Discoverability Settings"));
        choose(f.toolsMenu, QStringLiteral("FTP Panel"));
        choose(f.toolsMenu, QStringLiteral("Station Email Panel"));
        choose(f.toolsMenu, QStringLiteral("Admin Panel"));
        choose(f.helpMenu, QStringLiteral("About ORVI Manager"));
        QToolButton *tile = manager.tileFor(QStringLiteral("127.0.0.2"));
        ManagerWindow::chooseFromContextMenu(tile, QStringLiteral("About ORVIServer"));
        ManagerWindow::chooseFromContextMenu(tile, QStringLiteral("Directory Info"));
        // A configuration saved under a name typed in, then the list to load from.
        dialogs.answer(QStringLiteral("Morning"));
        QTest::mouseClick(f.saveConfigTb, Qt::LeftButton);
        QTRY_COMPARE(station->configurations().size(), 1);
        QTest::mouseClick(f.loadConfigTb, Qt::LeftButton);
        QTest::mouseClick(f.deleteallTb, Qt::LeftButton);
        // The phone book of an online instance, the statistics of one on a call.
        QTest::mouseClick(manager.window()->m_instanceRows[0].call, Qt::LeftButton);
        QTest::mouseClick(manager.window()->m_instanceRows[1].statistics, Qt::LeftButton);
        QVERIFY(manager.window()->m_bufferStatistics[1]);
        look(manager.window()->m_bufferStatistics[1]);

        // A channel row (no control of the manager adds one) and what its
        // controls open: the sample rate a device asks for, the stream
        // settings, the question before a channel is deleted.
        manager.window()->m_pInstanceTableTimer->stop();
        ResetChannelArea();
        manager.window()->AddNewRowInChannelsTable();
        QTRY_COMPARE(table->rowCount(), 1);
        pick(qobject_cast<QComboBox *>(table->cellWidget(0, ServerDialog::InputColumn)), 1);
        QTest::mouseClick(qobject_cast<QToolButton *>(table->cellWidget(0, ServerDialog::StreamColumn)), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QToolButton *>(table->cellWidget(0, ServerDialog::DeleteColumn)), Qt::LeftButton);
        all += LookAt(manager.window());
        // The forms no control of the manager opens, built as their openers
        // would build them.
        HTTPSettingDialog httpPush;
        StreamSettingHLSForm hls;
        PasswordSettingForm password;
        IPSettingDialog stationAddresses;
        for (QDialog *form : {httpPush.dialog, hls.dialog, password.dialog, stationAddresses.dialog})
            look(form);
        for (const char *title : {"Dialog", "FTP Upload Settings", "ORVI Manager", "CLoadConfigDetails",
                                  "CPhoneBookDetails", "Buffer Statistics", "Select Sample Rate"})
            QVERIFY2(looked.contains(QLatin1String(title)), qPrintable(looked.join(", ")));

        // Every other window built by now.
        int others = 0;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == manager.window() || top->inherits("QMenu") || top->windowType() == Qt::ToolTip
                || top->windowType() == Qt::Popup || top->inherits("QDesktopWidget"))
                continue;
            ++others;
            const bool hidden = top->isHidden();
            top->show();
            all += ClippedTexts(top);
            shown += ShownTexts(top);
            if (!top->inherits("MyDialog"))
                all += ClippedWidgets(top) + OverlappingTexts(top);
            if (hidden)
                top->hide();
        }
        QVERIFY2(others > 0, "no other window was built to look at");
        const QStringList cut = UnknownCuts(all, cutByTheForm.keys());
        for (const QString &entry : cut)
            qWarning().noquote() << entry;
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
        ResetChannelArea();
    }

    // Captions of the tuning screen in point sizes, as the census saw them,
    // drawn whole.
    void captionsFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("loudness control, Arial 7 pt") << "agcLabel" << "LOUDNESS CONTROL";
        QTest::newRow("compression and limiting, two lines of Arial 7 pt") << "LabelCoupling" << "Compression\n& Limiting";
        QTest::newRow("profile, Arial 7 pt") << "currentProfileLabelLeft" << "Profile :";
    }
    void captionsFit()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QString window = QStringLiteral("Dialog");
        const QString why = NotSeenWhole(shown, all, window, name, text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

QTEST_MAIN(TstManagerTextFit)
#include "tst_manager_text_fit.moc"
