// Channel rows of the main window against a stand-in station and its stand-in
// processing program: the stream settings of each row, the profile selector,
// the saved configuration file, the tuning link, the row's columns within the
// table's width, its meter and the rows built from the station's channel list.

#include "ChannelRowDesk.h"
#include "OtherUsers.h"

#include <QTemporaryDir>

#include <optional>

#include <sys/stat.h>

class TestChannelRowSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // no row of a table starts from what the row before it left in the shared channel area.
    void init() { InitChannelRowTest(); }
    void cleanup() { CleanUpChannelRowTest(); }
    void streamValuesKeptPerRow();
    void streamSettingsLeftAnyWay_data();
    void streamSettingsLeftAnyWay();
    void streamSettingsTakenAsTyped_data();
    void streamSettingsTakenAsTyped();
    void streamSettingsRefused_data();
    void streamSettingsRefused();
    void streamNameWholeAtItsLimit();
    void streamPortToldAsEditingEnds_data();
    void streamPortToldAsEditingEnds();
    void streamSettingsKeptByEveryWayOut_data();
    void streamSettingsKeptByEveryWayOut();
    void profileSelection();
    void savedConfigurationFollowsTheRows();
    void savedConfigurationNeverWritesThroughALink_data();
    void savedConfigurationNeverWritesThroughALink();
    void tuningLinkAndDeleteQuestion();
    void rowControlsInView();
    void meterFollowsTheRecords();
    void channelAreaOfAStation();
    void rowsFromTheChannelList_data();
    void rowsFromTheChannelList();
};

// Gives two rows different stream settings, one by OK and one by the X, and reads them back from
// the start messages. It then changes the first channel once more and checks that the second one's
// record stays as it was.
void TestChannelRowSettings::streamValuesKeptPerRow()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QCOMPARE(d.addRow("Two"), 1);
    // The handler is installed first and runs while the click below is still being processed,
    // since that click opens the dialog. It captures by value, so it does not depend on this
    // lambda's parameters staying alive.
    auto setStream = [&d](int row, const QString &host, const QString &port, int protocol, bool ok) {
        d.dialogs.onExec([=](QDialog *dialog) {
            auto *form = qobject_cast<StreamSettingsForm *>(dialog);
            QVERIFY(form);
            // The bit rate text follows the streaming check box: "null" while it is off, a real
            // rate once it is ticked. The click therefore has to come between the two comparisons.
            QCOMPARE(form->StreamNameEdit_2->text(), QString("null"));
            QTest::mouseClick(form->qStreamingcheckBox, Qt::LeftButton);
            QCOMPARE(form->StreamNameEdit_2->text(), QString("mp3 128 kbps"));
            form->IpaddresslineEdit->setText(host);
            form->portlineEdit->setText(port);
            form->protocolcomboBox->setCurrentIndex(protocol);
            dialog->show();
            QTest::mouseClick(ok ? form->qOkStreamingButton : form->closeTb, Qt::LeftButton);
        });
        QTest::mouseClick(d.cell<QToolButton>(row, ServerDialog::StreamColumn), Qt::LeftButton);
    };
    setStream(0, "10.9.8.7", "9001", 1, true);
    setStream(1, "", "0", 0, false);
    // Play asks for a sample rate before it starts a channel. The handler answers with the first
    // button and leaves dialogs with another title alone.
    d.dialogs.onExec([&d](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    // The messages come in the order of the clicks, so index 0 belongs to the first row and index
    // 1 to the second.
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 2);
    QVERIFY2(starts.at(0).decoded.contains("streaming=1\ncodec=1\nbitRate=1\nstreamPort=9001\nprotocol=1\nbackup=0\n"
                                            "host=\"10.9.8.7\""),
             qPrintable(starts.at(0).decoded));
    QVERIFY2(starts.at(1).decoded.contains("streamPort=8000\nprotocol=0\nbackup=0\nhost=\"192.0.2.10\""),
             qPrintable(starts.at(1).decoded));
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 9001);

    // A configured channel takes the dialog's values into its record.
    d.dialogs.onExec([](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QCOMPARE(form->portlineEdit->text(), QString("9001"));
        QCOMPARE(form->qStreamingInterfaceComboBox->itemText(0), QString("Default Ethernet Interface"));
        form->portlineEdit->setText("7000");
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 7000);
    // The second channel still has its default port, which shows that the dialog wrote to the
    // clicked row's channel and to no other.
    QCOMPARE(d.record().channels.value(d.idOf(1)).streamPort, 8000);
}

void TestChannelRowSettings::streamSettingsLeftAnyWay_data()
{
    QTest::addColumn<QString>("leave");
    QTest::newRow("X") << "X";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("close request") << "close request";
}

// The stream settings left by Escape or a close request from the window manager
// do what their "X" does: without a stream name the dialog says so and stays;
// with one, a configured channel takes the values and the dialog closes.
void TestChannelRowSettings::streamSettingsLeftAnyWay()
{
    QFETCH(QString, leave);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);
    QVERIFY(d.record().channels.contains(id));

    // Leaves the form in the way the data row names, and is called twice in one dialog: once when
    // leaving must be refused and once when it must work.
    auto leaveBy = [&leave](StreamSettingsForm *form) {
        if (leave == QLatin1String("X")) {
            QTest::mouseClick(form->closeTb, Qt::LeftButton);
        } else if (leave == QLatin1String("Escape")) {
            QTest::keyClick(form, Qt::Key_Escape);
        } else {
            QCloseEvent close;
            // A close request from the window manager reaches Qt as a spontaneous event on the
            // native window, whereas close() makes a non-spontaneous one. Marking the event and
            // sending it to windowHandle() takes the window manager's path.
            QSpontaneKeyEvent::setSpontaneous(&close);
            QApplication::sendEvent(form->windowHandle(), &close);
        }
    };
    // Checks inside the handler return only from the handler, so both results are carried out in
    // variables and compared after the dialog has closed.
    bool keptWithoutName = false, closedWithName = false;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        dialog->show();
        // The close request needs the form's native window, so the dialog must really be on screen
        // before it is left.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        form->StreamNameEdit->clear();
        // Typed before the refused attempt and not typed again: the record's 7000 at the end shows
        // that the refusal did not discard the other fields.
        form->portlineEdit->setText("7000");
        leaveBy(form);
        keptWithoutName = form->isVisible();
        form->StreamNameEdit->setText("news");
        leaveBy(form);
        closedWithName = !form->isVisible();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    // The panel's title and one message: only the attempt without a name may complain.
    QCOMPARE(d.dialogs.texts(), (QStringList{"Streaming Panel", "Please specify stream name"}));
    QVERIFY(keptWithoutName);
    QVERIFY(closedWithName);
    QCOMPARE(d.record().channels.value(id).streamPort, 7000);
    QCOMPARE(d.record().channels.value(id).streamName, QByteArray("news"));
}

void TestChannelRowSettings::streamSettingsTakenAsTyped_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sentHost");
    QTest::addColumn<int>("sentPort");
    QTest::newRow("dotted address, highest port") << "10.9.8.7" << "65535" << "10.9.8.7" << 65535;
    QTest::newRow("no server, port 0: the defaults") << "" << "0" << "192.0.2.10" << 8000;
    // toInt() gives 0 for letters, the same number as a typed 0, and so the default port is sent.
    QTest::newRow("letters: the default port") << "10.9.8.7" << "abc" << "10.9.8.7" << 8000;
    // The leading zeros are dropped and the number is read as decimal: "000080" is port 80,
    // although it has more digits than the highest port.
    QTest::newRow("port of six digits") << "10.9.8.7" << "000080" << "10.9.8.7" << 80;
    // In the classic short notation of IPv4 addresses the last of three parts fills the last two
    // bytes, so 1 becomes 0.1 and the whole 10.0.0.1.
    QTest::newRow("three parts: the address they name") << "10.0.1" << "8000" << "10.0.0.1" << 8000;
    // The expected host is worked out on the machine that runs the test, because what "localhost"
    // resolves to depends on its configuration.
    QTest::newRow("a name: its address") << "localhost" << "8000" << resolvedOrAsTyped("localhost") << 8000;
    // Names under ".invalid" are never resolved.
    QTest::newRow("an unknown name that fits: as typed") << "radio.invalid" << "8000" << "radio.invalid" << 8000;
    // The host field keeps a terminating zero: 15 characters fit, 16 do not.
    QTest::newRow("an unknown name of 15 characters: as typed")
        << "stream1.invalid" << "8000" << "stream1.invalid" << 8000;
    // One character more than the row above: "streams1" and ".invalid" are 8 each, which leaves no
    // byte of the 16 for the terminating zero.
    QTest::newRow("an unknown name of 16 characters: the default server")
        << "streams1.invalid" << "8000" << "192.0.2.10" << 8000;
    QTest::newRow("an unknown name too long to send: the default server")
        << "streaming-host.invalid" << "8000" << "192.0.2.10" << 8000;
}

// The dialog takes the server and port as typed and closes; the start sends the
// server's address (the default server when there is none) and the port's number.
void TestChannelRowSettings::streamSettingsTakenAsTyped()
{
    QFETCH(QString, host);
    QFETCH(QString, port);
    QFETCH(QString, sentHost);
    QFETCH(int, sentPort);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    bool open = true;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        form->IpaddresslineEdit->setText(host);
        form->portlineEdit->setText(port);
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        // The state is noted before the close() below, which only ends a dialog that OK has left
        // open. Otherwise the click that opened it would not return.
        open = dialog->isVisible();
        dialog->close();
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.count(), 1);
    QVERIFY(!open);
    const ChannelArea &a = Channels();
    // The row keeps the host as it was typed. Turning it into an address is left to the start, so
    // here "10.0.1" is still "10.0.1".
    QCOMPARE(a.rowStreams.value(0).host, host);
    QCOMPARE(a.rowStreams.value(0).streamPort, port.toInt() == 0 ? 8000 : port.toInt());

    d.dialogs.onExec([](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 1);
    // The protocol is 2 because this test leaves the protocol box untouched.
    const QString expected = QString("streamPort=%1\nprotocol=2\nbackup=0\nhost=\"%2\"").arg(sentPort).arg(sentHost);
    QVERIFY2(starts.at(0).decoded.contains(expected), qPrintable(starts.at(0).decoded));
    // The start's 16-byte host field: the host, then zeros to its end.
    QByteArray field = sentHost.toLatin1();
    field.append(QByteArray(16 - field.size(), '\0'));
    QCOMPARE(starts.at(0).frame.mid(328, 16).toHex(), field.toHex());

    // The started channel's settings take the same host from the dialog: once
    // stopped, Play restarts it naming the server the start named.
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        QVERIFY(form);
        form->IpaddresslineEdit->setText(host);
        dialog->show();
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    // Play on a running channel asks before it stops; this handler looks for the "Yes" button by
    // its text, as the dialog has more than one button.
    d.dialogs.onExec([](QDialog *dialog) {
        for (QToolButton *b : dialog->findChildren<QToolButton *>())
            if (b->text() == QLatin1String("Yes")) {
                dialog->show();
                QTest::mouseClick(b, Qt::LeftButton);
            }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);   // stopped, after "Yes"
    // "4" is the button's text on a channel that is not running, so it confirms the stop before
    // the next click is taken as a restart.
    QCOMPARE(d.play(0)->text(), QString("4"));
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    // The restart goes to the processing program and not to the station, which is why it is looked
    // up in requests() and not in messages().
    QCOMPARE(d.requests(0).size(), 1);
    const QString restartHost = QString("host=\"%1\"\n").arg(sentHost);
    QVERIFY2(d.requests(0).first().decoded.contains(restartHost), qPrintable(d.requests(0).first().decoded));
}

void TestChannelRowSettings::streamSettingsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The message quotes the first character that does not fit and gives its code point, since the
    // operator may not recognise it by sight: U+65E5 lies above U+00FF, the last one Latin-1
    // holds.
    QTest::newRow("stream name beyond Latin-1") << "StreamNameEdit" << QString::fromUtf8("Nachrichten \u65e5")
                                                << QString::fromUtf8("AAC/MP3 Stream Name must not contain \"\u65e5\" (U+65E5).");
    QTest::newRow("tag beyond Latin-1") << "StreamTag" << QString::fromUtf8("Radio \u03a9")
                                        << QString::fromUtf8("Organisation Tag must not contain \"\u03a9\" (U+03A9).");
    QTest::newRow("server beyond Latin-1") << "IpaddresslineEdit" << QString::fromUtf8("\u03a9")
                                           << QString::fromUtf8("IpAddress must not contain \"\u03a9\" (U+03A9).");
    // A start carries 20 bytes of the name, the record and the restart 50.
    const QString nameTooLong = QStringLiteral("AAC/MP3 Stream Name must not be longer than 20 characters.");
    QTest::newRow("stream name of 21 characters") << "StreamNameEdit" << "Morning-Drive-Weekly1" << nameTooLong;
    QTest::newRow("stream name of 27 characters") << "StreamNameEdit" << "Morning-Drive-Show-Weekdays" << nameTooLong;
    // The limit counts characters as Latin-1 bytes: 21 of these letters are 21 bytes, one too
    // many, though UTF-8 would need 42.
    QTest::newRow("stream name of 21 Latin-1 letters") << "StreamNameEdit" << QString(21, QChar(0xe9)) << nameTooLong;
    const QString noPort = QStringLiteral("Please enter a valid Port Number");
    QTest::newRow("port 70000") << "portlineEdit" << "70000" << noPort;
    QTest::newRow("port 65536") << "portlineEdit" << "65536" << noPort;
    QTest::newRow("port -5") << "portlineEdit" << "-5" << noPort;
    // Too large for an int, so toInt() fails and returns 0. That 0 must not pass for the default
    // port as it does for a typed "0"; the text has to be refused.
    QTest::newRow("port of eleven digits") << "portlineEdit" << "99999999999" << noPort;
}

// A text the record and the station's frame hold one byte a character, or a port
// number that names no port, keeps the dialog open with its message whichever way
// it is left, and the field keeps the focus: the row keeps what it had, and the
// start sends that.
void TestChannelRowSettings::streamSettingsRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    // Collects one "1" per check, in order: still open after OK, after the X, after Escape, and
    // the focus in the refused field. One comparison after the dialog then shows which of them
    // failed.
    QStringList openAfter;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        if (!form)
            return;
        dialog->show();
        // The data row gives the field's object name, so one handler serves every text field of
        // the form.
        retypeText(form->findChild<QLineEdit *>(field), typed);
        QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        openAfter << QString::number(dialog->isVisible());
        QTest::mouseClick(form->closeTb, Qt::LeftButton);
        openAfter << QString::number(dialog->isVisible());
        QTest::keyClick(form, Qt::Key_Escape);
        openAfter << QString::number(dialog->isVisible());
        openAfter << QString::number(dialog->focusWidget() == form->findChild<QLineEdit *>(field));
        // OK, the X and Escape are all refused here, so the form is closed past its checks;
        // without this the click that opened it would not return.
        form->CloseNow();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(openAfter, (QStringList{"1", "1", "1", "1"}));
    // The panel's title, then the same message once for each of the three attempts to leave.
    QCOMPARE(d.dialogs.texts(), (QStringList{"Streaming Panel", message, message, message}));
    // The row had no settings of its own before, and a refused dialog must not create an entry for
    // it, not even with the fields that were valid.
    QVERIFY(!Channels().rowStreams.contains(0));
}

// A stream name of the 20 bytes a start carries goes out whole and alike in the
// start, the record (as a saved configuration holds it) and the restart, and the
// dialog of the running channel shows it whole and keeps it.
void TestChannelRowSettings::streamNameWholeAtItsLimit()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    const QByteArray name = "Morning-Drive-Weekly";
    // Guards the literal: with a name of another length the offsets below would no longer test the
    // limit.
    QCOMPARE(name.size(), 20);
    QString shown;
    // One handler serves the whole test: the stream settings twice, the sample rate question at
    // the first Play and the stop question at the later one.
    d.dialogs.onExec([&](QDialog *dialog) {
        dialog->show();
        if (auto *form = qobject_cast<StreamSettingsForm *>(dialog)) {
            shown = form->StreamNameEdit->text();
            // The name is typed only when the form does not show it yet. On the second opening it
            // should be there already, and typing it again would hide a name cut short.
            if (shown != QString::fromLatin1(name))
                retypeText(form->StreamNameEdit, QString::fromLatin1(name));
            QTest::mouseClick(form->qOkStreamingButton, Qt::LeftButton);
        } else if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        } else {
            for (QToolButton *b : dialog->findChildren<QToolButton *>())
                if (b->text() == QLatin1String("Yes"))
                    QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const auto starts = d.messages(StationMessage::StartChannel);
    QCOMPARE(starts.size(), 1);
    // The name fills its field; the tag's field follows.
    QCOMPARE(starts.at(0).frame.mid(344, 20), name);
    // 364 is 344 + 20, so a full name has no terminating zero and the tag begins right behind it.
    // The explicit length of 15 takes the zero after the tag's 14 characters into the comparison.
    QCOMPARE(starts.at(0).frame.mid(364, 15), QByteArray("JUX Labs Radio\0", 15));

    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    QCOMPARE(shown, QString::fromLatin1(name));
    // Only the panel's title: the second OK brings no complaint, so a name of exactly 20
    // characters passes the length check.
    QCOMPARE(d.dialogs.texts(), QStringList{"Streaming Panel"});

    const QString path = d.manager.env().documents() + "/saved.tmc";
    d.dialogs.answer(path);
    d.w()->SaveChannelsConfig();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The record and the restart give the name 50 bytes: 20 of text and 30 zeros. Comparing the
    // whole field also shows that nothing is left over behind the name.
    const QByteArray nameField = name + QByteArray(30, '\0');
    // 74 bytes come before the first record, and the name begins at byte 376 of that record.
    QCOMPARE(saved.readAll().mid(74 + 376, 50).toHex(), nameField.toHex());

    QTest::mouseClick(d.play(0), Qt::LeftButton);   // stopped, after "Yes"
    QCOMPARE(d.play(0)->text(), QString("4"));
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(d.requests(0).size(), 1);
    QCOMPARE(d.requests(0).first().frame.mid(331, 50).toHex(), nameField.toHex());
}

void TestChannelRowSettings::streamPortToldAsEditingEnds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("told");
    QTest::newRow("letters") << "abc" << true;
    QTest::newRow("minus") << "-5" << true;
    QTest::newRow("above the highest port") << "70000" << true;
    QTest::newRow("eleven digits") << "99999999999" << true;
    QTest::newRow("the highest port") << "65535" << false;
    QTest::newRow("0: the default port") << "0" << false;
}

// The port field tells, as its editing ends, of a text that is not a port number
// (letters and numbers alike), and gives the field the focus back.
void TestChannelRowSettings::streamPortToldAsEditingEnds()
{
    QFETCH(QString, typed);
    QFETCH(bool, told);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QWidget *focusAfter = nullptr;
    d.dialogs.onExec([&](QDialog *dialog) {
        auto *form = qobject_cast<StreamSettingsForm *>(dialog);
        if (!form)
            return;
        dialog->show();
        retypeText(form->portlineEdit, typed);
        // Return ends the editing of a line edit without moving the focus, so the check runs while
        // the dialog stays open.
        QTest::keyClick(form->portlineEdit, Qt::Key_Return);
        focusAfter = dialog->focusWidget();
        QVERIFY(dialog->isVisible());
        form->CloseNow();
    });
    d.dialogs.clear();
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    const QStringList shown = told ? QStringList{"Streaming Panel", "Please enter a valid Port Number"}
                                   : QStringList{"Streaming Panel"};
    QCOMPARE(d.dialogs.texts(), shown);
    // The port field is expected to have the focus in both cases, told or not. The pointers are
    // only compared, so it does not matter that the dialog has been closed by now.
    QCOMPARE(focusAfter, Channels().streamForm ? Channels().streamForm->portlineEdit : nullptr);
}

void TestChannelRowSettings::streamSettingsKeptByEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Escape in a field") << "Escape";
    QTest::newRow("close request") << "close request";
}

// Escape and a close request of the window system (the title bar's X, Alt+F4)
// leave the stream settings as both its buttons do: what was typed is stored,
// for a row not started yet and for a configured channel's record alike.
void TestChannelRowSettings::streamSettingsKeptByEveryWayOut()
{
    QFETCH(QString, way);
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    // Used before and after the start with different ports, so that the two places where the
    // values are kept can be told apart: 9001 for the waiting row, 7000 for the channel's record.
    auto typePortAndLeave = [&](const QString &port) {
        d.dialogs.onExec([&, port](QDialog *dialog) {
            auto *form = qobject_cast<StreamSettingsForm *>(dialog);
            QVERIFY(form);
            dialog->show();
            form->portlineEdit->setText(port);
            // The key goes to the field being edited and not to the dialog, so the test also
            // covers that a line edit lets Escape through.
            if (way == "Escape")
                QTest::keyClick(form->portlineEdit, Qt::Key_Escape);
            else
                dialog->close();
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::StreamColumn), Qt::LeftButton);
    };
    typePortAndLeave("9001");
    QCOMPARE(Channels().rowStreams.value(0).streamPort, 9001);

    d.dialogs.onExec([](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Select Sample Rate")) {
            dialog->show();
            QTest::mouseClick(dialog->findChild<QToolButton *>(), Qt::LeftButton);
        }
    });
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    // The start must hand the row's waiting port on to the new channel's record.
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 9001);
    typePortAndLeave("7000");
    QCOMPARE(d.record().channels.value(d.idOf(0)).streamPort, 7000);
}

// Follows a choice of profile to the processing program, the record and the selector for each kind
// of answer: accepted, profile missing, other refusal, silence and no connection. The steps build
// on each other, as each one starts from the profile the last one left.
void TestChannelRowSettings::profileSelection()
{
    Desk d;
    writeProfiles({"Talk", "Music", "Night"});
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const quint64 id = d.idOf(0);
    auto *box = d.cell<QComboBox>(0, ServerDialog::ProfileColumn);
    // setCurrentIndex() alone does not emit activated(), which Qt sends only for a choice made by
    // the user, so it is emitted by hand afterwards. The order matters: the new entry must be
    // current when the signal arrives.
    auto choose = [box](int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };

    choose(1);
    QCOMPARE(d.requests(1).size(), 1);
    QCOMPARE(d.requests(1).first().frame.size(), 95);
    QVERIFY(d.requests(1).first().decoded.contains("profile=\"Music\"\ncustom=1"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    QCOMPARE(box->toolTip(), QString("Music"));

    // Code 6 is the one refusal that undoes the choice: the selector returns to "Music", the
    // profile the record still holds.
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 6);
    choose(2);
    QCOMPARE(d.dialogs.lastText(), QString("Profile not found"));
    QCOMPARE(box->currentText(), QString("Music"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // Any other refusal, and no answer at all, still record the choice.
    const int shown = d.dialogs.texts().size();
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 3);
    choose(2);
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Night"));
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Silent);
    choose(1);
    QCOMPARE(box->currentText(), QString("Music"));
    QCOMPARE(box->toolTip(), QString("Music"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    QCOMPARE(d.dialogs.texts().size(), shown);
    d.processing()->setAnswer(1, ProcessingStandin::Answer::Accept);
    // Kind 11 carrying the missing profile's code is no refusal.
    d.processing()->setAcknowledgement(1, processingAck('\xc0', 6));
    choose(2);
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Night"));
    QCOMPARE(d.dialogs.texts().size(), shown);
    // The special acknowledgement is taken back before the next choice, so that it does not affect
    // the steps below.
    d.processing()->setAcknowledgement(1, QByteArray());
    choose(1);
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // A processing program that cannot be reached: the message carries the
    // system's number of the refused connection; the choice is not recorded.
    QVERIFY(d.processing()->setListening(false));
    choose(2);
    QCOMPARE(d.dialogs.requests().last().title, QString("ORVI Manager"));
    QCOMPARE(d.dialogs.lastText(), QString("Unable to connect to the preproc111"));
    // Unlike after the missing profile, the selector keeps the new choice while the record keeps
    // the old one, so the two differ until the next choice that gets through.
    QCOMPARE(box->currentText(), QString("Night"));
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));
    // The call for all running channels meets the same closed connection and shows the same text,
    // but under its own title.
    d.w()->ApplyProfileToRunningChannels("Music", "Music");
    QCOMPARE(d.dialogs.requests().last().title, QString("Distributed Preproc"));
    QCOMPARE(d.dialogs.lastText(), QString("Unable to connect to the preproc111"));
    QVERIFY(d.processing()->setListening(true));
    // Brings the selector back in step with the record; the checks below count on index 1,
    // "Music", being in use.
    choose(1);
    QCOMPARE(d.record().channels.value(id).profile, QByteArray("Music"));

    // The tuning screen's services.
    QVERIFY(!d.w()->CheckProfileInUse(1));
    QCOMPARE(d.dialogs.lastText(), QString("Profile in use ,can not be deleted."));
    QVERIFY(d.w()->CheckProfileInUse(2));
    // Taking out entry 0 moves "Music" from index 1 to 0. The selection has to follow the name, as
    // index 1 now belongs to "Night".
    d.w()->ShiftProfileCombos(0);
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->currentText(), QString("Music"));
}

// Saves three rows of which the middle one was never started and checks the file byte for byte:
// the records stand in the order of the rows, and a row without a configured channel leaves no
// gap.
void TestChannelRowSettings::savedConfigurationFollowsTheRows()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QCOMPARE(d.addRow("Unstarted"), 1);
    QCOMPARE(d.addRow("Three"), 2);
    // The last row is started first on purpose: a file written in the order of the starts would
    // have "Three" in front and fail.
    QTest::mouseClick(d.play(2), Qt::LeftButton);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    const QString path = d.manager.env().documents() + "/saved.tmc";

    d.dialogs.clear();
    // No answer has been prepared, so the save dialog counts as cancelled and no file may appear.
    // The request is still recorded, with the name it proposed.
    d.w()->SaveChannelsConfig();
    QVERIFY(!QFile::exists(path));        // the question was cancelled
    QCOMPARE(d.dialogs.requests().value(0).kind, DialogSeam::Kind::SaveFile);
    QVERIFY(d.dialogs.requests().value(0).text.endsWith(
        "/ORVIManager/" + QString::fromLatin1(d.station->stationId()) + "_ChannelConfig.tmc"));

    d.dialogs.answer(path);
    d.w()->SaveChannelsConfig();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected = ChannelConfigFile::Header() + QByteArray(24, '\0')
        + d.record().channels.value(d.idOf(0)).Encode() + d.record().channels.value(d.idOf(2)).Encode();
    // Two records, not three: 74 + 6208 = 6282 bytes.
    QCOMPARE(bytes.size(), 74 + 2 * 3104);
    QCOMPARE(bytes.toHex(), expected.toHex());
    QCOMPARE(QByteArray(bytes.constData() + 74, 3), QByteArray("One"));
}

// A configuration saved under the name of a link (in a folder others may
// write) takes the link's place: nothing is written where the link points.
// Another user's link in a folder with the sticky bit, which the operator may
// not replace, refuses the save with the reason, and nothing is written.
void TestChannelRowSettings::savedConfigurationNeverWritesThroughALink_data()
{
    QTest::addColumn<bool>("anotherUsers");   // the link is another user's, in a folder every user may write
    QTest::newRow("the operator's own link to his file") << false;
    QTest::newRow("another user's link, the folder's sticky bit set") << true;
}

// Builds a private folder with the operator's file and a shared one with a link to it, saves to
// the link's name and then looks at three things: the file behind the link, the entries of the
// shared folder and the link itself.
void TestChannelRowSettings::savedConfigurationNeverWritesThroughALink()
{
    QFETCH(bool, anotherUsers);
    // The second case needs more than one user account at hand. Where that is not possible the row
    // is skipped with the reason, while the first case still runs.
    if (const QString why = OtherUsers::Unavailable(); anotherUsers && !why.isEmpty())
        QSKIP(qPrintable(why));
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("One"), 0);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QTemporaryDir machine;
    QVERIFY(machine.isValid());
    const QString home = machine.path() + "/home", shared = machine.path() + "/shared";
    const QString target = home + "/Own.tmc", chosen = shared + "/Saved.tmc";
    const auto mode = [](const QString &path, mode_t bits) {
        return ::chmod(QFile::encodeName(path).constData(), bits) == 0;
    };
    // QTemporaryDir makes its folder for the owner alone; 0755 lets the other users of the second
    // case pass through it.
    QVERIFY(mode(machine.path(), 0755) && QDir().mkdir(home) && QDir().mkdir(shared));
    const QByteArray own = "the operator's own file";
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(own) == own.size());
    }
    QVERIFY(QFile::link(target, chosen));
    // Ownership changes only after the file and the link exist. The modes come last: 0700 closes
    // the home folder to others, and 01777 lets everybody write in the shared one but replace only
    // entries of their own.
    if (anotherUsers) {
        QVERIFY(OtherUsers::Give(home, OtherUsers::Operator) && OtherUsers::Give(target, OtherUsers::Operator));
        QVERIFY(OtherUsers::Give(shared, OtherUsers::Other) && OtherUsers::Give(chosen, OtherUsers::Other));
        QVERIFY(mode(home, 0700) && mode(shared, 01777));
    }
    d.dialogs.clear();
    d.dialogs.answer(chosen);
    {
        // The optional is filled only in the second case. It ends with this block, so the save
        // alone runs as the operator and the checks below are back under the test's own user.
        std::optional<ActingAsOperator> operatorSaving;
        if (anotherUsers) {
            operatorSaving.emplace();
            QVERIFY(operatorSaving->acting());
        }
        d.w()->SaveChannelsConfig();
    }
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Holds in both cases: whether the link is replaced or the save refused, the file behind
        // it keeps its content.
        QCOMPARE(file.readAll(), own);
    }
    // Hidden and system entries are listed too, so a temporary file with a leading dot would be
    // noticed.
    const QStringList entries = QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QCOMPARE(entries, QStringList{"Saved.tmc"});   // nothing of a refused save left beside it
    if (anotherUsers) {
        // EPERM is what the system reports when the sticky bit forbids replacing another user's
        // entry; its text must reach the operator along with the path.
        QCOMPARE(d.dialogs.lastText(), "The channel configuration could not be saved to " + chosen + ": "
                                           + qt_error_string(EPERM));
        QCOMPARE(QFileInfo(chosen).symLinkTarget(), target);
    } else {
        QCOMPARE(d.dialogs.count(), 1);   // the save dialog alone
        // The name now belongs to a regular file, and reading it back gives the one channel that
        // was started.
        QVERIFY(!QFileInfo(chosen).isSymLink());
        const auto saved = ChannelConfigFile::Read(chosen);
        QVERIFY(saved);
        QCOMPARE(saved->size(), 1);
        QCOMPARE(saved->at(0).name, QByteArray("One"));
    }
}

namespace {
// Counts the calls of the opener. It stands outside the test because the opener is a lambda that
// captures nothing.
int g_tuningOpened = 0;
}

// Goes from a row that is not started, where "Fine Tune" only gives a message, to a started one,
// where the channel area is filled with what the tuning screen needs. The delete button at the end
// only asks its question.
void TestChannelRowSettings::tuningLinkAndDeleteQuestion()
{
    Desk d;
    writeProfiles({"Talk", "Music"});
    SetTuningScreenOpener([] { ++g_tuningOpened; });
    g_tuningOpened = 0;
    QCOMPARE(d.addRow("News"), 0);
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("Tuning Screen is not available for unconfigured channel"));
    QCOMPARE(g_tuningOpened, 0);
    QVERIFY(!Channels().TuningScreenOpen);
    QCOMPARE(Channels().TuningRow, 0);

    QTest::mouseClick(d.play(0), Qt::LeftButton);
    // A profile other than the first, so that index 1 and "Music" below cannot come from default
    // values.
    d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->setCurrentIndex(1);
    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
    QCOMPARE(g_tuningOpened, 1);
    const ChannelArea &a = Channels();
    QVERIFY(a.TuningScreenOpen);
    QCOMPARE(quint64(a.TuningChannelID), d.idOf(0));
    QCOMPARE(a.TuningInputDevice, QByteArray("Microphone (USB Audio)"));
    QCOMPARE(a.TuningOutputDevice, QByteArray("Speakers (HD Audio)"));
    QCOMPARE(a.TuningProfileName, QByteArray("Music"));
    QCOMPARE(a.TuningProfileIndex, 1);
    QCOMPARE(a.TuningSampleRate, QString("48000"));
    QCOMPARE(a.TuningChannelTip, QString("News"));

    // While the tuning screen is open, Play re-targets it at the row.
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QCOMPARE(g_tuningOpened, 2);
    QCOMPARE(a.TuningRow, 0);

    QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::DeleteColumn), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("This will delete \"News\"\n  Are you sure?"));
    // The question has not been answered with yes; the row and its channel id are only noted for
    // the deletion that would follow.
    QCOMPARE(a.PendingDeleteRow, 0);
    QCOMPARE(a.PendingDeleteChannelID, d.idOf(0));
}

// The table scrolls only up and down: every control of a channel row is in view
// at the window's size, also once 23 rows narrow the device columns and the
// table scrolls, and the pointer reaches "Fine Tune" where it shows. The
// headings beyond the instance table's five are blank, not column numbers. A
// station opened again shows its instance rows in the five columns.
void TestChannelRowSettings::rowControlsInView()
{
    Desk d;
    QVERIFY(QTest::qWaitForWindowExposed(d.w()));
    QTableWidget *t = d.table();
    QWidget *view = t->viewport();
    // Returns the columns that stick out of the visible area with their positions, or an empty
    // text when all fit. right() is the last pixel inside a rectangle: a control at 100 with width
    // 50 ends at 149 and still fits a view 150 wide.
    auto controlsOutside = [&](int row) {
        QStringList out;
        for (int c = 0; c < ServerDialog::ChannelColumns; ++c) {
            QWidget *w = t->cellWidget(row, c);
            const QRect r(w->mapTo(view, QPoint()), w->size());
            if (r.left() < 0 || r.right() >= view->width())
                out << QString("column %1 at %2..%3 of %4").arg(c).arg(r.left()).arg(r.right()).arg(view->width());
        }
        return out.join(", ");
    };
    QCOMPARE(d.addRow("News"), 0);
    QCOMPARE(controlsOutside(0), QString());
    QStringList headings;
    for (int c = 0; c < t->columnCount(); ++c)
        headings << t->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headings, QStringList({"Ins. No.", "ORVI ID", "Name", "Status", "Action", "", "", "", "", "", ""}));

    auto *fineTune = d.cell<QToolButton>(0, ServerDialog::FineTuneColumn);
    const QPoint shown = fineTune->mapTo(view, fineTune->rect().center());
    QVERIFY(view->rect().contains(shown));
    // childAt() finds what really lies at that point, so a control covering the button would be
    // caught. The click then goes to that widget and not straight to the button.
    QCOMPARE(view->childAt(shown), fineTune);
    d.dialogs.clear();
    QTest::mouseClick(view->childAt(shown), Qt::LeftButton);
    QCOMPARE(d.dialogs.lastText(), QString("Tuning Screen is not available for unconfigured channel"));

    for (int r = 1; r < 23; ++r)
        d.w()->AddNewRowInChannelsTable();
    QCOMPARE(t->rowCount(), 23);
    // The scroll bar takes width from the view and appears only once the layout is done, so row 0
    // is measured again after it shows.
    QTRY_VERIFY(t->verticalScrollBar()->isVisible());
    QCOMPARE(controlsOutside(0), QString());
    t->scrollToBottom();
    // Scrolling moves the cell widgets with some delay, hence the repeated check; an early one
    // would measure old positions.
    QTRY_COMPARE(controlsOutside(22), QString());

    // Instance rows, built again by the refresh when the station's instances
    // change or by a click on its tile, have the table's five columns back.
    auto widths = [t] {
        QList<int> out;
        for (int c = 0; c < t->columnCount(); ++c)
            out << t->columnWidth(c);
        return out;
    };
    // The five widths add up to 700. Comparing the whole list checks the number of columns as
    // well, since leftover channel columns would make it longer.
    const QList<int> instanceWidths = {50, 120, 150, 60, 320};
    StationStandin::Instance first;
    first.number = 1;
    d.station->setInstance(first);
    // The first way back to instance rows: the refresh timer sees the new instance and replaces
    // the 23 channel rows with one.
    d.w()->m_pInstanceTableTimer->start();
    QTRY_COMPARE(t->rowCount(), 1);
    QCOMPARE(widths(), instanceWidths);
    // With the timer stopped, the second way, the click on the tile, is tested alone; a refresh
    // could otherwise rebuild the rows first.
    d.w()->m_pInstanceTableTimer->stop();
    ResetChannelArea();
    d.w()->AddNewRowInChannelsTable();
    QCOMPARE(t->columnCount(), int(ServerDialog::ChannelColumns));
    ManagerWindow::click(d.manager.tileFor(QStringLiteral("127.0.0.2")));
    QCOMPARE(widths(), instanceWidths);
    QCOMPARE(t->rowCount(), 1);
}

// Writes levels and states straight into the record and calls GetVuMeter() by hand, so the display
// is checked without waiting for a timer or for data from the station.
void TestChannelRowSettings::meterFollowsTheRecords()
{
    Desk d;
    writeProfiles({"Talk"});
    QCOMPARE(d.addRow("News"), 0);
    QCOMPARE(d.addRow("Sport"), 1);
    QTest::mouseClick(d.play(0), Qt::LeftButton);
    QTest::mouseClick(d.play(1), Qt::LeftButton);
    // A reference and not a copy: the levels changed through it here and further down are what
    // GetVuMeter() finds in the record.
    ChannelInfo &news = d.record().channels[d.idOf(0)];
    news.levels[2] = 63.9f;
    news.levels[3] = 12.2f;
    d.record().channels[d.idOf(1)].state = ChannelInfo::Dead;
    d.w()->GetVuMeter();
    auto *meter = d.cell<VUMeter>(0, ServerDialog::MeterColumn);
    // The fraction is cut off, not rounded: 63.9 shows as 63. The third level feeds Level1Total()
    // and the fourth Level3Total().
    QCOMPARE(meter->Level1Total(), 63);
    QCOMPARE(meter->Level3Total(), 12);
    QCOMPARE(d.play(1)->toolTip(), QString("Dead"));
    QCOMPARE(d.play(1)->text(), QString("4"));
    // A dead channel takes no new profile, so its selector is disabled; the other row's must stay
    // usable.
    QVERIFY(!d.cell<QComboBox>(1, ServerDialog::ProfileColumn)->isEnabled());
    QVERIFY(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->isEnabled());

    // A reading that is no number shows silence; one far off the scale lights
    // what the meter can show.
    news.levels[2] = std::numeric_limits<float>::quiet_NaN();
    // 3.0e9 is beyond the largest int, 2147483647, so it has to be limited before it is converted.
    // The expected top is 63 + 28 = 91.
    news.levels[3] = 3.0e9f;
    d.w()->GetVuMeter();
    QCOMPARE(meter->Level1Total(), 0);
    QCOMPARE(meter->Level3Total(), 63 + 28);
}

// Opens the channel area for a living station, which raises the flag and sends one interface
// query, and then for a dead one, which must clear the rows, their count and the flag besides
// giving the message.
void TestChannelRowSettings::channelAreaOfAStation()
{
    Desk d;
    QCOMPARE(d.addRow("News"), 0);
    d.record().modelText = "7305";
    d.w()->GetCurrentServerChannelsInfo();
    QVERIFY(Channels().channelAreaFlag);
    QCOMPARE(d.messages(StationMessage::InterfaceQuery).size(), 1);

    d.record().alive = 0;
    d.w()->GetCurrentServerChannelsInfo();
    QCOMPARE(d.dialogs.lastText(), QString("Can't Show Channels of Dead Server"));
    QCOMPARE(d.table()->rowCount(), 0);
    QCOMPARE(Channels().ChannelRowCount, 0);
    QVERIFY(!Channels().channelAreaFlag);
}

// The two table fills from the channel-id list: the plain one adds its rows as
// the channel area does (asking the station for its devices), the detailed one
// makes them itself and names the devices by the station's type and model.
void TestChannelRowSettings::rowsFromTheChannelList_data()
{
    QTest::addColumn<bool>("detailed");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("outputs");
    QTest::addColumn<QString>("streamTip");   // empty: the Stream Settings button stays usable
    QTest::newRow("plain") << false << QByteArray() << QStringList() << QStringList() << QString();
    // Two devices give three output entries, because "NULL", for no output, comes first; the
    // inputs have no such entry.
    QTest::newRow("detailed, devices by number") << true << QByteArray() << QStringList{"INPUT 1", "INPUT 2"}
                                                 << QStringList{"NULL", "OUTPUT 1", "OUTPUT 2"} << QString();
    QTest::newRow("detailed, 7305 unit") << true << QByteArray("7305") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "Streaming Disabled";
    QTest::newRow("detailed, gate unit") << true << QByteArray("gate1") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "Streaming Disabled";
    // The same device names as the two units above, but the disabled button's tip differs, so the
    // model alone decides between the two texts.
    QTest::newRow("detailed, 7361 unit") << true << QByteArray("7361") << QStringList{"ANALOG", "DIGITAL"}
                                         << QStringList{"NULL", "ANALOG", "DIGITAL"} << "GPIO Settings";
}

void TestChannelRowSettings::rowsFromTheChannelList()
{
    QFETCH(bool, detailed);
    QFETCH(QByteArray, model);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, outputs);
    QFETCH(QString, streamTip);
    Desk d;
    d.record().modelText = model;
    // The entries carry no names, only their number counts: what the detailed fill shows must come
    // from the position or from the model.
    d.record().inputDevices = {DeviceEntry{}, DeviceEntry{}};
    d.record().outputDevices = {DeviceEntry{}, DeviceEntry{}};
    ChannelInfo news;
    news.name = "News";
    news.state = ChannelInfo::Running;
    news.sampleRateIndex = 1;
    news.delay = 2.5f;
    news.prescale = -3.0f;
    // The last input rather than the first, so that the selection checked at the end, for example
    // "INPUT 2", cannot be a selector's default.
    news.inputDevice = inputs.isEmpty() ? QByteArray() : inputs.last().toLatin1();
    ChannelInfo sport;
    sport.name = "Sport";
    sport.state = ChannelInfo::Dead;
    d.record().channels.insert(11, news);
    d.record().channels.insert(12, sport);
    Channels().channelIds = {11, 12};
    // Counted beforehand, so that only queries made by the fill matter: the plain one adds two,
    // one per row, the detailed one none.
    const int queries = d.messages(StationMessage::DeviceQuery).size();

    detailed ? d.w()->ShowStationChannelsDetailed() : d.w()->ShowStationChannels();

    QCOMPARE(d.table()->rowCount(), 2);
    QCOMPARE(Channels().ChannelRowCount, 2);
    QCOMPARE(d.messages(StationMessage::DeviceQuery).size(), queries + (detailed ? 0 : 2));
    QCOMPARE(d.name(0)->text(), QString("News"));
    QCOMPARE(d.name(0)->toolTip(), QString("News"));
    QCOMPARE(d.idOf(0), quint64(11));
    QCOMPARE(d.idOf(1), quint64(12));
    QCOMPARE(d.play(0)->text(), QString("<"));
    QCOMPARE(d.play(0)->toolTip(), QString("Stop"));
    QCOMPARE(d.play(1)->toolTip(), QString("Dead"));
    // A dead channel is marked by the red frame on its name as well as by the button's tip.
    QVERIFY(d.name(1)->styleSheet().contains("border:3px solid red"));
    // Index 1 of the sample rates stands for 44100.
    QCOMPARE(Channels().RowSampleRates.value(0), QString("44100"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->text(), QString("2.5"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::DelayColumn)->toolTip(), QString("2.5 secs"));
    QCOMPARE(d.cell<QLineEdit>(0, ServerDialog::PrescaleColumn)->toolTip(), QString("-3.0 dB"));
    QVERIFY(d.cell<VUMeter>(0, ServerDialog::MeterColumn));
    for (int row = 0; row < 2; ++row) {
        auto texts = [](QComboBox *box) {
            QStringList l;
            for (int i = 0; i < box->count(); ++i)
                l << box->itemText(i);
            return l;
        };
        // The plain fill takes its devices from the station's answer, so the lists are compared
        // only for the detailed one.
        if (detailed) {
            QCOMPARE(texts(d.cell<QComboBox>(row, ServerDialog::InputColumn)), inputs);
            QCOMPARE(texts(d.cell<QComboBox>(row, ServerDialog::OutputColumn)), outputs);
        }
        QWidget *stream = d.table()->cellWidget(row, ServerDialog::StreamColumn);
        QCOMPARE(stream->isEnabled(), streamTip.isEmpty());
        if (!streamTip.isEmpty())
            QCOMPARE(stream->toolTip(), streamTip);
    }
    if (detailed)
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::InputColumn)->currentText(), inputs.last());
}

// The rows are widgets, so this test needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestChannelRowSettings)
#include "tst_channel_row_settings.moc"
