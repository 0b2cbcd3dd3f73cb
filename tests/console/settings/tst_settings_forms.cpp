/*
 * Builds the settings forms and the main window and checks their contents, limits and reactions to
 * clicks. The Options dialog takes its device and interface entries from global lists, so these
 * are filled before it is constructed and emptied after every test. The multicast, server
 * management and panel tests need a LoginBench: start it, build the window, act, then reset it so
 * that the next test begins without the old window. Forms are owned by holder objects, and the
 * dialog pointers used here are valid only as long as their holder.
 */
#include <QtTest>

#include "OptionsKit.h"

#include "ManageServersDialog.h"
#include "MulticastForms.h"
#include "NetworkInterfaces.h"
#include "ViewState.h"

#include <QGroupBox>
#include <QRadioButton>

// The settings' forms and their holders: what a fresh Options dialog offers, the
// multicast and server management forms, and the window's fold-away panels.
class TstSettingsForms : public QObject
{
    Q_OBJECT
    TestEnv env;

    // Returns the items in box order, either their texts or, with tips set, their tool tips. An
    // item without a tool tip yields an empty string, so a missing tip shows up as a difference.
    static QStringList itemsOf(const QComboBox *box, bool tips = false)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << (tips ? box->itemData(i, Qt::ToolTipRole).toString() : box->itemText(i));
        return items;
    }
    // QIcon has no comparison operator, and two icons loaded from the same path are separate
    // objects. Rendering both at 16 pixels and comparing the images tells whether they look the
    // same.
    static bool sameIcon(const QIcon &icon, const char *path)
    {
        return icon.pixmap(16).toImage() == QIcon(QString::fromLatin1(path)).pixmap(16).toImage();
    }

private slots:
    // QtTest calls this after every test function and every data row, also after a failure.
    // Without it, the device names of one row would turn up in the next dialog built.
    void cleanup()
    {
        InputDeviceList.clear();
        OutputDeviceList.clear();
        InterfaceIpList.clear();
    }

    // The holder fills the run-time lists, every item with its own text as tool tip.
    void freshOptionsDialog_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("interfaces");
        QTest::newRow("logged out") << QStringList() << QStringList() << QStringList();
        QTest::newRow("logged in") << QStringList{"Microphone", "A very long line-in device name hw:1,0"}
                                   << QStringList{"Speakers", "Headphones"}
                                   << QStringList{"10.0.0.2", "192.168.1.5", "172.16.0.9"};
    }
    void freshOptionsDialog()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, interfaces);
        // The lists must be set before the dialog is constructed, since its constructor is what
        // copies them into the boxes.
        InputDeviceList = inputs;
        OutputDeviceList = outputs;
        InterfaceIpList = interfaces;
        CSettingsDialog d;
        QCOMPARE(d.dialog->windowTitle(), QString("Options"));
        // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
        QCOMPARE(d.dialog->minimumSize(), QSize(507, 550));
        QCOMPARE(d.dialog->maximumSize(), QSize(507, 550));
        QVERIFY(d.dialog->isModal());
        QVERIFY(!d.dialog->parent());
        QCOMPARE(itemsOf(d.qInputSorceComboBox), inputs);
        QCOMPARE(itemsOf(d.qInputSorceComboBox, true), inputs);
        // The ring, output and monitoring boxes all draw on the one output list, so each must
        // offer the same devices.
        for (QComboBox *box : {d.qRingOutComboBox, d.qOutputSourceComboBox, d.qMonitoringOutputSourceComboBox}) {
            QCOMPARE(itemsOf(box), outputs);
            QCOMPARE(itemsOf(box, true), outputs);
        }
        QCOMPARE(itemsOf(d.qSelectInterfaceComboBox), interfaces);
        QCOMPARE(itemsOf(d.qSelectInterfaceComboBox, true), interfaces);
        // An empty box has the index -1. Once there are interfaces, the first one is preselected.
        QCOMPARE(d.qSelectInterfaceComboBox->currentIndex(), interfaces.isEmpty() ? -1 : 0);
        QCOMPARE(itemsOf(d.qSelectProtocolComboBox), (QStringList{"Unicast", "Broadcast"}));
        QCOMPARE(itemsOf(d.qSelectCodecComboBox, true),
                 (QStringList{"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"}));
        QCOMPARE(itemsOf(d.qSelectAudioDelayComboBox).size(), 11);
        QCOMPARE(itemsOf(d.qSelectJitterToleranceComboBox),
                 (QStringList{"Least", "Low", "High", "Higher", "Highest"}));
        QCOMPARE(itemsOf(d.qSIPPortCB).first(), QString("9141"));
        QCOMPARE(itemsOf(d.qSIPPortCB).last(), QString("9156"));
        // The dialog has not been shown, so isVisible() would be false for every widget in it.
        // isHidden() is true only for children hidden on purpose, which is what matters here.
        QVERIFY(d.qNwParametersGB->isHidden() && d.qUseErrorConcealment->isHidden());
        // These are the defaults of separate radio groups, so all of them can be checked at the
        // same time.
        QVERIFY(d.qManualModeRB->isChecked() && d.qCallFromAnyoneRadioButton->isChecked());
        QVERIFY(d.qStationHostRadiocallmode->isChecked() && d.qStationHostRadio->isChecked()
                && d.qOnCallStatus->isChecked() && d.qEnableRadioButton->isChecked());
        QVERIFY(!d.pendingOfflineSave);
        QCOMPARE(d.listWidget->count(), 7);
        // No page is preselected: the list has seven entries but neither a current row nor a
        // selection.
        QCOMPARE(d.listWidget->currentRow(), -1);
        QVERIFY(d.listWidget->selectedItems().isEmpty());
        QCOMPARE(d.qUseErrorConcealment->text(), QString("   Use Error \nConcealment"));
    }

    // With all seven pages shown the call page lies on top; the port fields hold
    // five characters and the RTCP field takes no typing.
    void formDetails()
    {
        CSettingsDialog d;
        d.dialog->show();
        // childAt gives the innermost child under the point, which may be a control inside the
        // call page's box and not the box itself. Hence the second test with isAncestorOf, and the
        // check for null in case nothing lies there.
        QWidget *top = d.frame->childAt(200, 240);
        QVERIFY(top && (top == d.qCallSettingsGB || d.qCallSettingsGB->isAncestorOf(top)));
        typeInto(d.qFixedRTPPortLineEdit, "123456");
        QCOMPARE(d.qFixedRTPPortLineEdit->text(), QString("12345"));
        // The field is both disabled and read-only, so enabling it alone would still not let the
        // user type.
        QVERIFY(!d.qFixedRTCPPortLineEdit->isEnabled() && d.qFixedRTCPPortLineEdit->isReadOnly());
        QCOMPARE(d.qFixedRTCPPortLineEdit->maxLength(), 5);
        // The two "Station Host" buttons belong to different groups.
        d.qFieldReporterRadiocallmode->setChecked(true);
        QVERIFY(d.qStationHostRadio->isChecked());
        // Disabling a group box disables its children too, so the list and its insert button need
        // no calls of their own.
        d.qDialListGB->setEnabled(false);
        QVERIFY(!d.qDialList->isEnabled() && !d.qInsertPB->isEnabled());
    }

    void styleFunctions()
    {
        QComboBox box;
        // Applying the style a second time must leave the sheet unchanged. If each call appended
        // its rules, the text would grow with every use.
        ApplyComboBoxStyle(&box);
        const QString once = box.styleSheet();
        ApplyComboBoxStyle(&box);
        QCOMPARE(box.styleSheet(), once);
        QVERIFY(once.contains("min-width: 49px;") && once.contains("downArrowCB.png"));
        QToolButton button;
        // The button starts with a sheet of its own to show that the function does not leave
        // earlier rules in front of its own.
        button.setStyleSheet("color: red;");
        ApplyToolButtonStyle(&button);
        QVERIFY(button.styleSheet().startsWith("QToolButton {border: 2px solid #ac824c;"));
    }

    // Each opening builds a new form; Close rejects the running dialog and stores nothing.
    void multicastForms_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QRect>("header");
        QTest::newRow("input") << true << "MulticastInputSettingsDialog" << "qMulticastInputOKButton"
                               << "Multicast Input Settings" << QRect(15, 50, 301, 31);
        QTest::newRow("output") << false << "MulticastOutputSettingsDialog" << "qMulticastOutputOKButton"
                                << "Multicast Output Settings" << QRect(5, 50, 321, 31);
    }
    void multicastForms()
    {
        QFETCH(bool, input);
        QFETCH(QString, name);
        QFETCH(QString, ok);
        QFETCH(QString, group);
        QFETCH(QRect, header);
        LoginBench bench;
        QVERIFY(bench.start());
        MainScreen *w = bench.build();
        // The test works on the settings object behind the form. A known port is stored so that
        // any write by Close would be noticed.
        MulticastSettings *stored = input ? w->m_pInputMulticast : w->m_pOutputMulticast;
        stored->Port = "5004";
        // As the opening slot does: a fresh holder each time.
        auto open = [input]() -> QDialog * {
            // The old holder is deleted before the new one is made, so at most one exists per
            // direction. Deleting a null pointer on the first opening does nothing. The returned
            // dialog belongs to the holder, so the next call to open() makes the earlier pointer
            // invalid.
            if (input) {
                delete MulticastInputSettingsHolder;
                return (MulticastInputSettingsHolder = new CMulticastInputSettings)->dialog;
            }
            delete MulticastOutputSettingsHolder;
            return (MulticastOutputSettingsHolder = new CMulticastOutputSettings)->dialog;
        };
        QDialog *dialog = open();
        QCOMPARE(dialog->objectName(), name);
        QCOMPARE(dialog->windowTitle(), QString("Create Account"));
        QVERIFY(dialog->findChild<QPushButton *>(ok));
        QCOMPARE(dialog->findChild<QGroupBox *>()->title(), group);
        QCOMPARE(dialog->findChild<QLabel *>("qDescLabel")->geometry(), header);
        // The two arrays run in parallel: the choices at an index belong to the box named at the
        // same index. In each box the first choice is the preset.
        const QStringList combos[] = {{"44100", "48000", "96000"}, {"16", "24", "32"}, {"Mono", "Stereo"},
                                      {"Little", "Big"}};
        const char *comboNames[] = {"qSamplerateCB", "qBitDepthCB", "qChannelsCB", "qEndiannessCB"};
        for (int i = 0; i < 4; ++i) {
            QComboBox *box = dialog->findChild<QComboBox *>(comboNames[i]);
            QCOMPARE(itemsOf(box), combos[i]);
            QCOMPARE(box->currentIndex(), 0);
        }
        auto *address = dialog->findChild<QLineEdit *>("qIPAddressEdit");
        typeInto(address, "239.255.255.255.12345");
        QCOMPARE(address->text().size(), 16);
        auto *port = dialog->findChild<QLineEdit *>("qPortEdit");
        typeInto(port, "500400");
        // The field takes five characters, enough for the highest port, 65535, so the sixth digit
        // of 500400 is dropped. The limit concerns length only, not the value.
        QCOMPARE(port->text(), QString("50040"));

        auto *close = dialog->findChild<QPushButton *>("qCloseButton");
        // The test connects the button to the window's slot itself. Both slots have the same
        // signature, so one conditional expression can pick between them.
        QObject::connect(close, &QPushButton::clicked, w,
                         input ? &MainScreen::CloseMulticastInputSettingsPanel
                               : &MainScreen::CloseMulticastOutputSettingsPanel);
        // open() returns at once, unlike exec(), so the click can follow on the next line while
        // the dialog is running.
        dialog->open();
        click(close);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Closing must not carry the typed 50040 over into the stored settings.
        QCOMPARE(stored->Port, QString("5004"));

        // Opening again frees the first form, so address, port and close must not be used from
        // here on. The empty field shows that the typed text went with the old form.
        dialog = open();
        QVERIFY(dialog->findChild<QLineEdit *>("qIPAddressEdit")->text().isEmpty());
        LoginBench::reset();
        // Reset must also clear the two holder globals. A stale pointer left there would be
        // deleted a second time at the next opening.
        QVERIFY(!MulticastInputSettingsHolder && !MulticastOutputSettingsHolder);
    }

    // Made first at start-up, never shown, freed at shutdown.
    void manageServersForm()
    {
        LoginBench bench;
        QVERIFY(bench.start());
        MainScreen *w = bench.build();
        ShowMainWindow(w);
        CManageServersDialog *h = g_MainForm.pManageServersDialog;
        // The holder and its dialog must both exist after start-up, although nothing has asked for
        // the form yet.
        QVERIFY(h && h->dialog);
        QVERIFY(!h->dialog->isVisible());
        QCOMPARE(h->dialog->objectName(), QString("Dialog"));
        QCOMPARE(h->dialog->windowTitle(), QString("Manage SIP Servers"));
        QCOMPARE(h->dialog->toolTip(), QString("Find Local SIP Servers"));
        QCOMPARE(h->dialog->size(), QSize(449, 349));
        QCOMPARE(h->qDBUserPasswordEdit->echoMode(), QLineEdit::Password);
        // The user id is masked just like the password.
        QCOMPARE(h->qDBUserIDEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(h->qAddServerTB->text(), QString("Add Server"));
        // Shutdown frees the holder and must also clear the global pointer. The local h is invalid
        // after this call.
        w->ApplicationShutdown();
        QVERIFY(!g_MainForm.pManageServersDialog);
        LoginBench::reset();
    }

    // The login page's "Got Own Server. Add Here..." opens a freshly built
    // add-own-server dialog and marks a dialog opened.
    void ownServerDialogMarksADialogOpened()
    {
        LoginBench bench;
        QVERIFY(bench.start());
        MainScreen *w = bench.build();
        ShowMainWindow(w);
        // The flag is a global that may hold an earlier value, so it is zeroed to make the later 1
        // the work of this opening.
        DialogOpenFlag = 0;
        ScriptedDialogs dialogs;
        QString shown;
        // The callback must be in place before the link is activated, because the dialog runs
        // inside that call. The name is copied out here since the dialog need not outlive it.
        dialogs.onExec([&](QDialog *d) { shown = d->objectName(); });
        // Emitting the label's signal stands in for a click on the link, so the test does not
        // depend on where the link text is drawn.
        emit g_MainForm.findServersLabel->linkActivated("#");
        QCOMPARE(shown, QString("AddServerDialog"));
        QCOMPARE(DialogOpenFlag, 1);
        LoginBench::reset();
    }

    // Each minimise button folds and unfolds its panel by its own state.
    void panels()
    {
        LoginBench bench;
        QVERIFY(bench.start());
        MainScreen *w = bench.build();
        ShowMainWindow(w);
        MainForm &f = g_MainForm;

        // The talkback panel starts folded, so the first click opens it to 140 and the second
        // folds it to 15. Equal minimum and maximum heights keep the layout from squeezing or
        // stretching the open panel.
        click(f.qTalkbackPanelMinimizeTb);
        QCOMPARE(f.TalkbackmainHeader->maximumHeight(), 140);
        QCOMPARE(f.TalkbackmainHeader->minimumHeight(), 140);
        QVERIFY(sameIcon(f.qTalkbackPanelMinimizeTb->icon(), ":/ORVI/Images/collapse.png"));
        QVERIFY(!w->TalkGroupBox->isHidden() && !w->TalkbackCheckBox->isHidden());
        click(f.qTalkbackPanelMinimizeTb);
        QCOMPARE(f.TalkbackmainHeader->maximumHeight(), 15);
        QVERIFY(w->TalkbackInputGroupBox->isHidden() && w->TalkbackOutputGroupBox->isHidden());
        QVERIFY(sameIcon(f.qTalkbackPanelMinimizeTb->icon(), ":/ORVI/Images/expand.png"));

        // This panel starts unfolded, the other way round from talkback, so here the first click
        // hides the contents.
        click(f.qSettingsPanelMinimizeTb);
        QVERIFY(f.radioStationSettingsGb->isHidden());
        click(f.qSettingsPanelMinimizeTb);
        QVERIFY(!f.radioStationSettingsGb->isHidden());

        // A direct call toggles exactly like the button.
        click(f.qOpenedCallsDisplayMinimizeTb);
        QVERIFY(f.callsTable->isHidden());
        w->ExpandCollapseCallsDisplayPanel();
        QVERIFY(!f.callsTable->isHidden());
        // The button itself carries the panel's state in a dynamic property. A missing property
        // would read as 0, so the 1 proves that it was set on unfolding.
        QCOMPARE(f.qOpenedCallsDisplayMinimizeTb->property("IsExpanded").toInt(), 1);

        // QStackedWidget ignores an index that does not exist, so a second page must be there for
        // the switch below to mean anything.
        QVERIFY(f.phoneAreaStackWidget->count() > 1);
        // The title follows the page in both directions, even when the page is changed from code
        // and not by a click.
        f.phoneAreaStackWidget->setCurrentIndex(1);
        QCOMPARE(f.phoneBookGroupBoxTitle->text(), QString("Current Call"));
        f.phoneAreaStackWidget->setCurrentIndex(0);
        QCOMPARE(f.phoneBookGroupBoxTitle->text(), QString("Phone Book"));

        // Both buttons are shown explicitly first, so that finding them hidden afterwards is the
        // effect of the click. Cancel has to take away Apply as well as itself.
        f.addToCallCancelTb->show();
        f.addToCallApplyTb->show();
        click(f.addToCallCancelTb);
        QVERIFY(f.addToCallCancelTb->isHidden() && f.addToCallApplyTb->isHidden());
        LoginBench::reset();
    }
};

QTEST_MAIN(TstSettingsForms)
#include "tst_settings_forms.moc"
