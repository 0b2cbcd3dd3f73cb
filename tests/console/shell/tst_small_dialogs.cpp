/*
 * Builds the console's main window against a scripted engine and opens its small dialogs the way
 * an operator does, through menu entries and the "+" action, then inspects them through g_MainForm
 * or while they execute. Modal dialogs block their opener, so ScriptedDialogs runs a callback
 * inside them; the callback copies out what is compared once the call returns. The engine is
 * started once for the whole run, while the window, the hooks and the log are reset around every
 * data row. Some tests construct a form directly, for states the window does not produce at start.
 */
#include <QtTest>

#include "AboutOrvi.h"
#include "AcceptanceFrame.h"
#include "CAddFixedIP.h"
#include "CallTypeSelectionForm.h"
#include "ConsoleStart.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ui_MainWindow.h"
#include "RenameDialog.h"
#include "ScriptedDialogs.h"
#include "ShellHooks.h"
#include "TestEnv.h"
#include "TraceLog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include <memory>

// The shell's small dialogs and forms, as the main window holds and opens them,
// driven as the operator would.
class TstSmallDialogs : public QObject
{
    Q_OBJECT
    TestEnv env;
    // Shared by the tests of this class and started once; window() changes only its scripted
    // reply.
    EngineStandin engine;

    // The console's window as main() builds it, with the engine reporting the
    // given interface record ("address:broadcast:name" items joined by "$").
    static MainScreen *window(const QString &interfaces, EngineStandin &engine)
    {
        engine.script("57", EngineStandin::Response::accept((interfaces + "#@Demo Server$Local Login").toLatin1()));
        return BuildMainWindow();
    }
    // For tests that need a window but do not care which interfaces it lists.
    MainScreen *window() { return window("10.0.0.2:10.0.0.255:LAN", engine); }

    // Matches the entry's whole text and returns null if there is none. The callers trigger the
    // result directly, so the text they pass has to be exactly the menu's.
    static QAction *helpEntry(MainScreen *w, const QString &text)
    {
        for (QAction *a : w->qMenuHelp->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // The pixels a hinted face's letters may fall short of their outline's width.
    static constexpr int Hinting = 3;
    // The columns from the first to the last pixel of `area` that stands out
    // from the area's background (its top right corner's): the letters drawn.
    static int InkWidth(const QImage &image, const QRect &area)
    {
        // Clipped to the image, so the pixel reads below stay in range when the area reaches past
        // its edge.
        const QRect r = area & image.rect();
        const int background = qGray(image.pixel(r.right(), r.top()));
        int first = -1;
        int last = -1;
        for (int x = r.left(); x <= r.right(); ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // Only a grey difference above 60 counts, which leaves out faint smoothing at the
                // letters' edges: on a background of 255 a pixel of 180 counts and one of 200 does
                // not. One such pixel settles the column, hence the break.
                if (qAbs(qGray(image.pixel(x, y)) - background) > 60) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
            }
        }
        // Both ends are included, so columns 4 to 20 make 17. An area without ink gives 0 rather
        // than a width computed from the -1 marks.
        return first < 0 ? 0 : last - first + 1;
    }

    // A log that cannot be opened, for instance because nothing has been written since it was
    // removed, reads as empty.
    QByteArray readLog()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // The engine has to be running before its port is read below, and the globals have to be
        // set before the first window is built.
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        StartStatusText = "Offline";
    }
    // Runs before every row. A test that fails midway leaves its hooks and logging mode behind, so
    // they are put back here rather than at the end of the tests.
    void init()
    {
        ShellHooks::StlModeActive = nullptr;
        ShellHooks::NetworkInterfaces = nullptr;
        CriticalLogging = true;
        QFile::remove(FrontendLogPath());
    }
    // Runs after every row, failed ones included, so the next one builds a fresh window. Tests
    // that never call window() pass through here too.
    void cleanup()
    {
        MainScreen::ReleaseInstance();
    }

    // The sizes fit 12 per cent of the height cut to whole pixels: 96 gives 11.52 and so 11, 110
    // gives 13.2 and so 13, 200 gives 24.
    void aboutTextFollowsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("fontSize");
        QTest::newRow("minimum") << 96 << 11;
        QTest::newRow("110") << 110 << 13;
        QTest::newRow("200") << 200 << 24;
    }
    void aboutTextFollowsHeight()
    {
        QFETCH(int, height);
        QFETCH(int, fontSize);
        MainScreen *w = window();
        helpEntry(w, "About ORVI Professional")->trigger();
        AboutOrvi *about = g_MainForm.pAboutOrvi;
        QVERIFY(about);
        QVERIFY(about->isVisible());
        about->resize(430, height);
        // Shows that the requested height was not raised by a minimum size, without which the font
        // size below would belong to another height.
        QCOMPARE(about->height(), height);
        QVERIFY(about->TextLabel()->styleSheet().contains(QString("font: bold %1px;").arg(fontSize)));
        QVERIFY(about->TextLabel()->text().contains("Version 18.1.1.3"));
        QCOMPARE(about->windowTitle(), QString("ORVI"));
        QVERIFY(about->isModal());
    }

    // Before it is first resized the box says "hi", as built.
    void aboutBoxAsBuilt()
    {
        AboutOrvi about;
        QCOMPARE(about.TextLabel()->text(), QString("hi"));
    }

    // The two modes log different halves of the same open and close: the critical mode writes the
    // closing line and the verbose mode the opening one.
    void aboutOpenAndOk_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QString>("logged");
        QTest::newRow("critical: only the closing") << true << "at line number: 26674 -> in MainScreen::OnAboutOrviOK() OnAboutOrviDialog closed \n";
        QTest::newRow("verbose: only the opening") << false << "at line number: 26657 -> in MainScreen::OnAboutORVI() information about ORVI requested\n";
    }
    void aboutOpenAndOk()
    {
        QFETCH(bool, critical);
        QFETCH(QString, logged);
        MainScreen *w = window();
        // The log is emptied and the mode set only after the window is built, so lines written
        // during its start do not enter the count of one below.
        QFile::remove(FrontendLogPath());
        CriticalLogging = critical;
        helpEntry(w, "About ORVI Professional")->trigger();
        QVERIFY(g_MainForm.pAboutOrvi);
        // The QPointer turns null when the box is destroyed, which the plain pointer in g_MainForm
        // cannot show.
        QPointer<AboutOrvi> box = g_MainForm.pAboutOrvi;
        QVERIFY(box->isVisible());
        QTest::mouseClick(box->OkButton(), Qt::LeftButton);
        QCOMPARE(g_MainForm.pAboutOrvi, static_cast<AboutOrvi *>(nullptr));
        // The global pointer is cleared by the time the click returns, but the box itself may be
        // deleted later from the event loop, so this waits.
        QTRY_VERIFY(box.isNull());
        const QByteArray log = readLog();
        // Exactly one line: the other half of the open and close must not be logged in this mode.
        QCOMPARE(log.count('\n'), 1);
        QVERIFY2(log.contains(logged.toLatin1()), log.constData());
    }

    void aboutReopenLeavesTheOldBoxAlone()
    {
        MainScreen *w = window();
        QAction *about = helpEntry(w, "About ORVI Professional");
        about->trigger();
        QPointer<AboutOrvi> first = g_MainForm.pAboutOrvi;
        first->close();   // the window's close button only hides it
        // Opening again builds a second box and moves the global pointer to it, even though the
        // first one still exists hidden.
        about->trigger();
        QVERIFY(!first.isNull());
        QVERIFY(g_MainForm.pAboutOrvi != first);
        // The global pointer no longer leads to the first box, so the test deletes it.
        delete first;
    }

    void incomingCallFrameAtStart_data()
    {
        QTest::addColumn<bool>("stl");
        QTest::newRow("normal") << false;
        QTest::newRow("STL on") << true;
    }
    void incomingCallFrameAtStart()
    {
        QFETCH(bool, stl);
        // The window builds its frame before any settings are loaded, so with STL
        // off; a frame built with STL on is one the window never makes at start.
        std::unique_ptr<AcceptanceFrame> own;
        AcceptanceFrame *frame = nullptr;
        if (stl) {
            ShellHooks::StlModeActive = [] { return true; };
            own = std::make_unique<AcceptanceFrame>();
            // The frame pointer only borrows: in the STL case own keeps the frame alive to the end
            // of the test, otherwise the main window's form does.
            frame = own.get();
        } else {
            window();
            frame = g_MainForm.pAcceptanceFrame;
        }
        QVERIFY(frame->FieldReporterChoice()->isChecked());
        QVERIFY(!frame->HostStationChoice()->isChecked());
        QVERIFY(frame->AutoReconnectBox()->isEnabled());
        QVERIFY(!frame->AutoReconnectBox()->isChecked());
        // The frame is not shown, so isVisible() would be false for its children in both rows.
        // isHidden() tells whether the box itself was hidden.
        QCOMPARE(frame->AutoReconnectBox()->isHidden(), stl);
        // The STL mode is read when the frame is built, so a hook that now answers false must
        // leave the box as it was.
        ShellHooks::StlModeActive = [] { return false; };   // a later change does not show it again
        QCOMPARE(frame->AutoReconnectBox()->isHidden(), stl);
        QCOMPARE(frame->AcceptButton()->text(), QString("Accept"));
        QCOMPARE(frame->RejectButton()->text(), QString("Reject"));
        QCOMPARE(frame->FieldReporterChoice()->text(), QString("Field Reporter"));
        QCOMPARE(frame->HostStationChoice()->text(), QString("Host Station"));
        QCOMPARE(frame->AutoReconnectBox()->text(), QString("Auto Reconnect"));
        QVERIFY(frame->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(frame->windowModality(), Qt::ApplicationModal);
        QCOMPARE(frame->size(), QSize(300, 200));
        QVERIFY(!frame->isVisible());
    }

    void incomingCallFrameOpacityFollowsThePointer()
    {
        window();
        AcceptanceFrame &frame = *g_MainForm.pAcceptanceFrame;
        // The opacity is kept in 256 steps.
        QVERIFY(qAbs(frame.windowOpacity() - 0.5) < 0.01);
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        // Enter and leave are sent straight to the frame, so the test depends neither on the real
        // pointer nor on the frame being shown.
        QApplication::sendEvent(&frame, &enter);
        QCOMPARE(frame.windowOpacity(), 1.0);
        QApplication::sendEvent(&frame, &leave);
        QVERIFY(qAbs(frame.windowOpacity() - 0.5) < 0.01);
        frame.ShowCaller("alice", ":/ORVI/Images/logo.png");
        QCOMPARE(frame.NameLabel()->text(), QString("alice calling"));
    }

    void callTypeFormAtStart_data()
    {
        QTest::addColumn<bool>("stl");
        QTest::newRow("normal") << false;
        QTest::newRow("STL on") << true;
    }
    void callTypeFormAtStart()
    {
        QFETCH(bool, stl);
        // As the incoming-call frame: STL on at construction is a form the window
        // never builds at start.
        std::unique_ptr<CallTypeSelectionForm> own;
        QDialog *d = nullptr;
        if (stl) {
            ShellHooks::StlModeActive = [] { return true; };
            own = std::make_unique<CallTypeSelectionForm>();
            // The dialog is reached through its form, so own has to outlive the checks on it.
            d = own->qCallTypeSelectionDialog;
        } else {
            window();
            d = g_MainForm.pCallTypeSelectionForm->qCallTypeSelectionDialog;
        }
        QCOMPARE(d->objectName(), QString("qCallTypeSelectionDialog"));
        QCOMPARE(d->size(), QSize(240, 179));
        QVERIFY(d->windowFlags() & Qt::Tool);
        QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(d->windowModality(), Qt::ApplicationModal);
        // The children are looked up by object name, so these strings must match the form's
        // spelling exactly, "qAuoReconnectCB" included.
        auto *host = d->findChild<QRadioButton *>("qStationHostRadio");
        auto *reporter = d->findChild<QRadioButton *>("qFieldReporterRadio");
        auto *ok = d->findChild<QPushButton *>("qCallTypeSelectionOKButton");
        auto *reconnect = d->findChild<QCheckBox *>("qAuoReconnectCB");
        auto *close = d->findChild<QToolButton *>("qCloseCallTypeSelectionDialogTB");
        // A failed lookup gives null, so the pointers are checked before the lines below use them.
        QVERIFY(host && reporter && ok && reconnect && close && d->findChild<QCheckBox *>("qSaveSettingsCheck"));
        QVERIFY(host->isChecked());
        QVERIFY(!reporter->isChecked());
        QVERIFY(ok->isCheckable() && !ok->isChecked());
        QVERIFY(close->isChecked());
        QVERIFY(reconnect->isEnabled() && !reconnect->isChecked());
        QCOMPARE(reconnect->isHidden(), stl);
        QCOMPARE(reporter->geometry(), QRect(60, 40, 101, 20));
        QCOMPARE(d->findChild<QCheckBox *>("qSaveSettingsCheck")->text(), QString("Do not ask again"));
        // Picking Field Reporter and confirming is up to the main window; the form keeps the states.
        QTest::mouseClick(reporter, Qt::LeftButton);
        // One click changes both buttons, since the two choices exclude each other.
        QVERIFY(reporter->isChecked() && !host->isChecked());
    }

    // Characters are refused one at a time, and the rest of the input still counts: "91a41"
    // becomes "9141". At most four digits fit, so the last 0 of "10000" is dropped and "1000"
    // remains.
    void fixedIpPortEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters refused") << "abc" << "";
        QTest::newRow("mixed") << "91a41" << "9141";
        QTest::newRow("highest") << "9999" << "9999";
        QTest::newRow("five digits refused") << "10000" << "1000";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("sign refused") << "-5" << "5";
        // Whatever the desktop's language: the port goes to the engine as typed.
        QTest::newRow("group separators refused") << "1,2.34" << "1234";
    }
    void fixedIpPortEdit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MainScreen *w = window();
        // AddName opens the dialog that belongs to the chosen radio button, so the choice has to
        // come first.
        g_MainForm.qAddFixedIPRadioButton->setChecked(true);
        ScriptedDialogs dialogs;
        QString text;
        // The callback runs inside AddName while the dialog executes. The text is copied out
        // because the dialog may be gone when AddName returns.
        dialogs.onExec([&](QDialog *d) {
            auto *dialog = dynamic_cast<CAddFixedIP *>(d);
            if (!dialog)
                return;
            QTest::keyClicks(dialog->m_pPortEdit, typed);
            text = dialog->m_pPortEdit->text();
        });
        w->AddName();   // "+" with "Fixed IP" chosen
        QCOMPARE(text, shown);
    }

    // The row without interfaces sends an empty record, which has to give an empty list and not
    // one blank entry.
    void fixedIpDialogAsBuilt_data()
    {
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two interfaces") << QStringList{"192.168.1.20", "10.0.0.5"} << QStringList{"eth0", "wlan0"};
        QTest::newRow("none") << QStringList() << QStringList();
    }
    void fixedIpDialogAsBuilt()
    {
        QFETCH(QStringList, ips);
        QFETCH(QStringList, names);
        QStringList items;
        for (int i = 0; i < ips.size(); ++i)
            items << ips[i] + ":255.255.255.255:" + names[i];
        MainScreen *w = window(items.join('$'), engine);
        g_MainForm.qAddFixedIPRadioButton->setChecked(true);
        ScriptedDialogs dialogs;
        // A failed check in the callback leaves only the callback, and a dialog that never opens
        // runs none of them. This flag proves that they were reached.
        bool ran = false;
        dialogs.onExec([&](QDialog *d) {
            auto *dialog = dynamic_cast<CAddFixedIP *>(d);
            if (!dialog)
                return;
            ran = true;
            dialog->show();
            // The error text is set from the start, but the line stays hidden until there is
            // something to report.
            QVERIFY(!dialog->m_pErrorLine->isVisible());
            QCOMPARE(dialog->m_pErrorLine->text(), QString("Invalid Entry!!!"));
            // The opener shows the name row that the dialog hides when it is built.
            QVERIFY(dialog->m_pNameLabel->isVisible());
            QVERIFY(dialog->m_pNameEdit->isVisible());
            QCOMPARE(dialog->m_pInterfaceList->count(), names.size());
            for (int i = 0; i < names.size(); ++i) {
                QCOMPARE(dialog->m_pInterfaceList->itemText(i), names[i]);
                // The list shows the name and carries the address as the tooltip; the user data
                // stays empty, so code must not look for the address there.
                QCOMPARE(dialog->m_pInterfaceList->itemData(i, Qt::ToolTipRole).toString(), ips[i]);
                QVERIFY(dialog->m_pInterfaceList->itemData(i, Qt::UserRole).isNull());
            }
            QCOMPARE(dialog->size(), QSize(200, 200));
            QCOMPARE(dialog->m_pAddButton->text(), QString("Add"));
            QCOMPARE(dialog->m_pCancelButton->text(), QString("Cancel"));
            // Tab walks the form in order.
            QApplication::setActiveWindow(dialog);
            // Keyboard focus moves only in an active window, so the walk waits for the activation.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QWidget *chain[] = {dialog->m_pIPEdit, dialog->m_pPortEdit, dialog->m_pNameEdit, dialog->m_pInterfaceList,
                                dialog->m_pAddButton, dialog->m_pCancelButton};
            dialog->m_pIPEdit->setFocus();
            // Five Tab presses cover the six widgets, and chain[i + 1] ends at the Cancel button.
            // The key goes to whichever widget has the focus, so a wrong step shows at once.
            for (int i = 0; i + 1 < 6; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), chain[i + 1]);
            }
        });
        w->AddName();   // "+" with "Fixed IP" chosen
        QVERIFY(ran);
    }

    // Every interface name the dialog's row has room for shows whole, in the
    // closed list once chosen and in the open list: its letters are drawn from
    // the first to the last.
    void fixedIpInterfaceNamesShowWhole_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("the demo station's") << QStringList{"Loopback", "Demo LAN"};
        QTest::newRow("longer") << QStringList{"eth0", "Ethernet 2", "Wireless LAN"};
    }
    void fixedIpInterfaceNamesShowWhole()
    {
        QFETCH(QStringList, names);
        QStringList items;
        for (int i = 0; i < names.size(); ++i)
            items << QString("10.0.0.%1:10.0.0.255:").arg(i + 1) + names[i];
        MainScreen *w = window(items.join('$'), engine);
        g_MainForm.qAddFixedIPRadioButton->setChecked(true);
        ScriptedDialogs dialogs;
        // Collects the names that were cut instead of stopping at the first, so one run reports
        // them together.
        QStringList cut;
        bool ran = false;
        dialogs.onExec([&](QDialog *d) {
            auto *dialog = dynamic_cast<CAddFixedIP *>(d);
            if (!dialog)
                return;
            ran = true;
            dialog->show();
            // The window has to be on screen before its list is grabbed as an image.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QComboBox *list = dialog->m_pInterfaceList;
            QVERIFY(list->geometry().right() < dialog->width());
            const QFontMetrics fm = list->fontMetrics();
            for (int i = 0; i < names.size(); ++i) {
                // The first name is already chosen when the dialog opens; each later one is
                // reached with the Down key, as an operator would.
                if (i > 0)
                    QTest::keyClick(list, Qt::Key_Down);
                QCOMPARE(list->currentText(), names[i]);
                QStyleOptionComboBox o;
                o.initFrom(list);
                o.frame = list->hasFrame();
                // Limits the measurement to the text field of the closed list, so that its arrow
                // and frame do not count as letters.
                const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, list);
                const int drawn = InkWidth(list->grab().toImage(), field);
                // The drawn width may fall 3 pixels short of the outline. For a name 40 wide, 37
                // drawn pixels pass and 36 count as cut.
                if (drawn + Hinting < fm.tightBoundingRect(names[i]).width())
                    cut << QString("closed \"%1\": %2 of %3").arg(names[i]).arg(drawn).arg(fm.tightBoundingRect(names[i]).width());
            }
            // Open, each name but the chosen one (drawn on the highlight) is looked at.
            for (int chosen : {0, int(names.size()) - 1}) {
                list->setCurrentIndex(chosen);
                list->showPopup();
                QAbstractItemView *open = list->view();
                // The popup may open with a delay, and a grab taken before it is visible would not
                // show the rows.
                QTRY_VERIFY(open->isVisible());
                const QImage rows = open->viewport()->grab().toImage();
                for (int i = 0; i < names.size(); ++i) {
                    if (i == chosen)
                        continue;
                    // visualRect answers in viewport coordinates, which are those of the grabbed
                    // image.
                    const QRect row = open->visualRect(list->model()->index(i, 0));
                    const int drawn = InkWidth(rows, row);
                    const int whole = open->fontMetrics().tightBoundingRect(names[i]).width();
                    if (drawn + Hinting < whole)
                        cut << QString("open \"%1\": %2 of %3").arg(names[i]).arg(drawn).arg(whole);
                }
                // Closed before the next pass changes the selection and opens it again.
                list->hidePopup();
            }
        });
        w->AddName();   // "+" with "Fixed IP" chosen
        QVERIFY(ran);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
    }

    void rename_data()
    {
        QTest::addColumn<int>("action");   // 0 save, 1 cancel, 2 window closed
        QTest::addColumn<QString>("typed");  // null: left as it was
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("complaint");
        QTest::newRow("unchanged") << 0 << QString() << "Alice" << false;
        QTest::newRow("new name") << 0 << "Bob" << "Bob" << false;
        // Spaces count as a name and come back untrimmed; only an empty text draws the complaint.
        QTest::newRow("only spaces") << 0 << "   " << "   " << false;
        // An empty string is not a null one: here the field is cleared and saved, whereas the null
        // in the first row leaves "Alice" in place.
        QTest::newRow("emptied") << 0 << "" << "" << true;
        // Cancelling and closing return an empty string, so to the caller they look the same as a
        // refused empty name.
        QTest::newRow("cancelled") << 1 << "Bob" << "" << false;
        QTest::newRow("closed") << 2 << "Bob" << "" << false;
    }
    void rename()
    {
        QFETCH(int, action);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, complaint);
        ScriptedDialogs dialogs;
        QString boxTitle;
        // Called for the rename dialog and again for the message box that follows an empty name;
        // the casts tell them apart.
        dialogs.onExec([&](QDialog *d) {
            auto *rename = qobject_cast<RenameDialog *>(d);
            // The icon is folded into the title as " i", so one comparison at the end covers both.
            if (auto *box = qobject_cast<QMessageBox *>(d))
                boxTitle = box->windowTitle() + (box->icon() == QMessageBox::Information ? " i" : "");
            if (!rename)
                return;
            QCOMPARE(rename->windowTitle(), QString("Rename Contact"));
            QCOMPARE(rename->m_NameEdit.text(), QString("Alice"));
            if (!typed.isNull()) {
                rename->m_NameEdit.clear();
                QTest::keyClicks(&rename->m_NameEdit, typed);
            }
            if (action == 0)
                QTest::mouseClick(&rename->m_SaveButton, Qt::LeftButton);
            else if (action == 1)
                QTest::mouseClick(&rename->m_CancelButton, Qt::LeftButton);
            else
                rename->close();
        });
        // GetNewName blocks while the callback above types and clicks, and returns once the dialog
        // has closed.
        QCOMPARE(RenameDialog::GetNewName(nullptr, "Alice"), result);
        // The complaint adds one box to the rename dialog and makes 2; a rename dialog opened
        // again after it would make 3.
        QCOMPARE(dialogs.count(), complaint ? 2 : 1);
        if (complaint) {
            QCOMPARE(dialogs.lastText(), QString("Please enter some name"));
            QCOMPARE(boxTitle, QString("ORVI i"));
        }
    }
};

QTEST_MAIN(TstSmallDialogs)
#include "tst_small_dialogs.moc"
