// The manager's two station setting files, byte for byte, and the dialogs that
// edit them, opened from their menus.

#include "CSettings.h"
#include "DiscoverSettingsFile.h"
#include "FtpPanelSettings.h"
#include "ManagerWindow.h"
#include "PlayController.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "TypedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QSignalSpy>
#include <QToolButton>
#include <QUdpSocket>
#include <QtEndian>

#include <limits>

// Drives the dialogs behind the "Discoverability Settings" and "FTP Panel" menu entries and
// compares the setting files they leave with records put together by hand. A dialog test makes the
// ManagerWindow first, then installs a ScriptedDialogs hook that works the dialog's fields, and
// only then chooses the menu entry; the checks that follow wait for what the hook recorded. The
// settings are also followed to where they are used: the listener behind PlayThread() and the
// command that reaches the test stations. A slot with a matching _data slot runs once for each of
// its rows.
class TestStationFiles : public QObject
{
    Q_OBJECT
private slots:
    void discoverSettingsCreated();
    void discoverDialog_data();
    void discoverDialog();
    void discoverDialogRefuses_data();
    void discoverDialogRefuses();
    void listenerFailureNotShown();
    void ftpFirstOpening();
    void ftpStoredFrequency_data();
    void ftpStoredFrequency();
    void ftpSave_data();
    void ftpSave();
};

namespace {

// A file that cannot be opened reads as empty, the same as a file of no bytes, so a caller that
// must tell the two apart needs a check of its own.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray zeros(int n)
{
    return QByteArray(n, '\0');
}

// Opens `menu` as a click on the menu bar does and clicks the entry `text`.
// The FTP record as written by hand.
QByteArray ftpRecord(char enabled, const QByteArray &host, const QByteArray &user, const QByteArray &password,
                     const QByteArray &portLE, const QByteArray &directory, char frequency, char archive)
{
    // Pads a text to its 256-byte field. A longer text would not be cut and would push all later
    // fields out of place, so callers must stay within 256 bytes.
    auto text = [](const QByteArray &t) { return t + zeros(256 - t.size()); };
    // The offsets follow from the widths: switch at 0, three texts from 1 to 768, three zero
    // bytes, port at 772, directory at 776, frequency at 1032, archive at 1036, 1040 bytes in all.
    // The frequency and archive bytes with their three zeros each read as a little-endian 32-bit
    // number.
    return QByteArray(1, enabled) + text(host) + text(user) + text(password) + zeros(3) + portLE + text(directory)
           + QByteArray(1, frequency) + zeros(3) + QByteArray(1, archive) + zeros(3);
}

}

// A first start writes the defaults: "Broadcast/UDP", "NULL", 37589.
void TestStationFiles::discoverSettingsCreated()
{
    TestEnv env;
    // Cleared after TestEnv is built and before the first Load(), so that a port named in the
    // environment cannot stand in for the default checked here.
    qunsetenv("ORVI_DISCOVERY_PORT");
    const DiscoverySettings s = DiscoverSettingsFile::Load();
    QCOMPARE(s.port, 37589);
    // The record has 40 bytes: protocol in 20 (13 + 7), address in 16 (4 + 12), port in 4. 37589
    // is 0x92D5, so the low byte D5 comes first. The explicit length 4 is needed because the
    // literal would otherwise end at its first zero byte.
    const QByteArray expected = "Broadcast/UDP" + zeros(7) + "NULL" + zeros(12) + QByteArray("\xD5\x92\x00\x00", 4);
    QCOMPARE(fileBytes(DiscoverSettingsFile::Path()).toHex(), expected.toHex());
    // A damaged file is left as it is and listens as the defaults do.
    QFile f(DiscoverSettingsFile::Path());
    // WriteOnly cuts the file to nothing first, so 9 bytes are left of the 40: too few to hold an
    // address or a port.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Multicast");
    f.close();
    QCOMPARE(DiscoverSettingsFile::Load(), DiscoverSettingsFile::Defaults());
    QCOMPARE(fileBytes(DiscoverSettingsFile::Path()), QByteArray("Multicast"));
}

void TestStationFiles::discoverDialog_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QByteArray>("file");   // what is written, and what the listener uses
    QTest::addColumn<bool>("writable");     // false: the file cannot be opened for writing
    // The port bytes are little-endian here too: 40000 is 0x9C40, stored as 40 9C 00 00. The zeros
    // come from zeros() because a plain literal would lose them.
    QTest::newRow("multicast group") << 1 << "239.1.2.3" << "40000"
                                     << QByteArray("Multicast" + zeros(11) + "239.1.2.3" + zeros(7) + "\x40\x9c" + zeros(2)) << true;
    // The group is typed while multicast is selected and is still in the field when the protocol
    // goes back to broadcast; the file must hold "NULL" all the same.
    QTest::newRow("broadcast, highest port") << 0 << "239.1.2.3" << "65535"
                                             << QByteArray("Broadcast/UDP" + zeros(7) + "NULL" + zeros(12) + "\xff\xff"
                                                           + zeros(2)) << true;
    // The port is stored as a number, so the typed zeros leave no trace: "0001" becomes 01 00 00
    // 00.
    QTest::newRow("broadcast, lowest port, leading zeros")
        << 0 << "" << "0001" << QByteArray("Broadcast/UDP" + zeros(7) + "NULL" + zeros(12) + "\x01" + zeros(3)) << true;
    // Taken as typed: an empty group is "NULL"; on such settings, or with a group
    // that is none, the listener hears nothing.
    QTest::newRow("multicast, no group") << 1 << "" << "40000"
                                         << QByteArray("Multicast" + zeros(11) + "NULL" + zeros(12) + "\x40\x9c" + zeros(2)) << true;
    QTest::newRow("multicast, address 999.1.1.1")
        << 1 << "999.1.1.1" << "40000" << QByteArray("Multicast" + zeros(11) + "999.1.1.1" + zeros(7) + "\x40\x9c" + zeros(2)) << true;
    QTest::newRow("multicast, not a group")
        << 1 << "10.0.0.1" << "40000" << QByteArray("Multicast" + zeros(11) + "10.0.0.1" + zeros(8) + "\x40\x9c" + zeros(2)) << true;
    // Nothing written: the empty group stays empty in what the listener uses.
    QTest::newRow("broadcast, file cannot be written")
        << 0 << "" << "40000" << QByteArray("Broadcast/UDP" + zeros(7) + zeros(16) + "\x40\x9c" + zeros(2)) << false;
    QTest::newRow("multicast, no group, file cannot be written")
        << 1 << "" << "40000" << QByteArray("Multicast" + zeros(11) + zeros(16) + "\x40\x9c" + zeros(2)) << false;
    // The listener has to take the new group even though the file could not keep it.
    QTest::newRow("multicast group, file cannot be written")
        << 1 << "239.1.2.3" << "40000" << QByteArray("Multicast" + zeros(11) + "239.1.2.3" + zeros(7) + "\x40\x9c" + zeros(2))
        << false;
}

// "Discoverability Settings": the choice goes to the file and to the listener.
void TestStationFiles::discoverDialog()
{
    QFETCH(int, protocol);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QByteArray, file);
    QFETCH(bool, writable);
    ManagerWindow m;
    // The first load writes the file, so there is one for the remove() below, which fails on a
    // missing file.
    DiscoverSettingsFile::Load();
    if (!writable) {   // a folder where the file would go
        QVERIFY(QFile::remove(DiscoverSettingsFile::Path()));
        // A directory of that name makes opening for writing fail for every user, whereas taking
        // away write permission would not stop root.
        QVERIFY(QDir().mkpath(DiscoverSettingsFile::Path()));
    }
    ScriptedDialogs dialogs;
    bool shown = false, open = false;
    // The checks inside the hook return from the lambda alone. After a failed one the test
    // function still runs on, with shown and open as they were at that moment.
    dialogs.onExec([&](QDialog *d) {
        auto *portEdit = d->findChild<QLineEdit *>("qPortEdit");
        auto *addressEdit = d->findChild<QLineEdit *>("qIpAddrEdit");
        auto *protocolBox = d->findChild<QComboBox *>("qProtocolCB");
        // The hook is called for message boxes too; they have no port field and are passed over.
        if (!portEdit)
            return;
        QVERIFY(addressEdit && protocolBox);
        shown = true;
        QCOMPARE(portEdit->text(), QString::number(m.discoveryPort()));
        QCOMPARE(protocolBox->currentText(), QStringLiteral("Broadcast/UDP"));
        QVERIFY(!addressEdit->isEnabled());
        // Multicast is selected first whatever the row asks for, because the address field is
        // disabled under broadcast and a disabled field takes no keys. The row's own protocol is
        // set after the typing.
        protocolBox->setCurrentIndex(1);
        QVERIFY(addressEdit->isEnabled());
        QTest::keyClicks(addressEdit, address);
        protocolBox->setCurrentIndex(protocol);
        QCOMPARE(addressEdit->isEnabled(), protocol == 1);
        // The field opens filled with the current port, and typed keys would be added to that
        // text.
        portEdit->clear();
        QTest::keyClicks(portEdit, port);
        // The dialog has to be visible before the click; otherwise isVisible() would be false
        // afterwards whether or not APPLY closed it.
        d->show();
        QTest::mouseClick(d->findChild<QToolButton *>("qApplyBtn"), Qt::LeftButton);
        open = d->isVisible();
        d->hide();
    });
    ManagerWindow::chooseFromMenu(m.ui().orviMenu, "Discoverability Settings");
    QTRY_VERIFY(shown);
    QVERIFY(!open);
    QCOMPARE(dialogs.count(), 1);   // the dialog's own run: no message
    if (writable)
        QCOMPARE(fileBytes(DiscoverSettingsFile::Path()).toHex(), file.toHex());
    else
        QVERIFY(QFileInfo(DiscoverSettingsFile::Path()).isDir());
    // Checked for both kinds of row. The expected settings are decoded from the row's bytes and
    // not from the disk, so they also hold where nothing could be written.
    QCOMPARE(PlayThread().Settings(), *DiscoverSettingsFile::Decode(file));
}

// A listener that cannot take its port tries again and again and shows nothing;
// it listens as soon as it is given a port it can take.
void TestStationFiles::discoverDialogRefuses_data()
{
    QTest::addColumn<int>("protocol");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("message");
    const QString port = "Please enter a valid Port Number";
    QTest::newRow("port not a number") << 0 << "" << "x1" << port;
    // The whole text has to be a number; the valid 40000 at its start is not enough.
    QTest::newRow("port after a number") << 0 << "" << "40000x" << port;
    QTest::newRow("no port") << 0 << "" << "" << port;
    QTest::newRow("port 0") << 0 << "" << "0" << port;
    // One past the highest port. Cut to 16 bits it would turn into 0, and the 70000 of the next
    // row into 4464, which would pass for a real port.
    QTest::newRow("port 65536") << 0 << "" << "65536" << port;
    QTest::newRow("port 70000") << 1 << "239.1.2.3" << "70000" << port;
    QTest::newRow("port beyond any number") << 0 << "" << "999999999999999" << port;
    // The value is a valid port, and Qt's own number parsing accepts a leading plus, so the
    // refusal concerns the sign alone.
    QTest::newRow("signed port") << 0 << "" << "+40000" << port;
    // The port is valid in this row, which leaves the group as the one reason to refuse. Omega has
    // no Latin-1 byte, and the message names both the character and its code point.
    QTest::newRow("group beyond one byte a character")
        << 1 << QString::fromUtf8("239.1.2.3\u03a9") << "40000" << QString::fromUtf8("Ip Address must not contain \"\u03a9\" (U+03A9).");
}

// APPLY with a port that is no port, or a group the file cannot hold as typed, is
// refused with a message over the dialog, which stays open; the file and the
// listener keep what they had.
void TestStationFiles::discoverDialogRefuses()
{
    QFETCH(int, protocol);
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, message);
    ManagerWindow m;
    const DiscoverySettings before = DiscoverSettingsFile::Load();
    const QByteArray stored = fileBytes(DiscoverSettingsFile::Path());
    // Without this, a missing file would read as empty before and after, and the comparison at the
    // end would pass without proving anything.
    QVERIFY(!stored.isEmpty());
    ScriptedDialogs dialogs;
    bool shown = false, open = false;
    QString focus;
    dialogs.onExec([&](QDialog *d) {
        auto *portEdit = d->findChild<QLineEdit *>("qPortEdit");
        if (!portEdit)
            return;
        shown = true;
        d->show();
        auto *protocolBox = d->findChild<QComboBox *>("qProtocolCB");
        // The protocol is set before the address is typed because broadcast disables that field.
        // The broadcast rows have an empty address, so they lose nothing.
        protocolBox->setCurrentIndex(protocol);
        typeText(d->findChild<QLineEdit *>("qIpAddrEdit"), address);
        retypeText(portEdit, port);
        QTest::mouseClick(d->findChild<QToolButton *>("qApplyBtn"), Qt::LeftButton);
        // Visibility and focus are read before hide(), which is needed here because a refused
        // dialog does not close by itself.
        open = d->isVisible();
        focus = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        d->hide();
    });
    ManagerWindow::chooseFromMenu(m.ui().orviMenu, "Discoverability Settings");
    QTRY_VERIFY(shown);
    QVERIFY(open);
    // One run is the dialog's and one the message's. The message passes through the same hook but
    // returns at the port field check, so shown, open and focus keep the dialog's values.
    QCOMPARE(dialogs.count(), 2);
    QCOMPARE(dialogs.lastText(), message);
    // The refusal of a group has no "Port" in its text, so the focus is checked for the port rows
    // alone.
    if (message.contains("Port"))
        QCOMPARE(focus, QString("qPortEdit"));
    QCOMPARE(fileBytes(DiscoverSettingsFile::Path()).toHex(), stored.toHex());
    // The value before was read from the file, so this also requires the listener to have been
    // running on the stored settings.
    QCOMPARE(PlayThread().Settings(), before);
}

// Occupies a port, hands it to the listener and lets several tries go by before looking for
// messages, so that the silence is not judged on the first try alone. The listener then gets its
// old settings back and must recover without a restart.
void TestStationFiles::listenerFailureNotShown()
{
    ManagerWindow m;
    ScriptedDialogs dialogs;
    QUdpSocket holder;
    const quint16 taken = TestEnv::freeUdpPort();
    // DontShareAddress makes the binding exclusive, so the listener cannot bind the same port
    // beside it. The socket lives to the end of the test and keeps the port taken.
    QVERIFY(holder.bind(QHostAddress::AnyIPv4, taken, QUdpSocket::DontShareAddress));
    // The spy has to exist before the settings change, or the first signals would be missed.
    QSignalSpy listening(&PlayThread(), &PlayController::Listening);
    DiscoverySettings settings = PlayThread().Settings();
    const DiscoverySettings working = settings;
    settings.port = taken;
    PlayThread().SetSettings(settings);
    QTRY_VERIFY(listening.count() >= 3);
    QVERIFY(!PlayThread().ListenError().isEmpty());
    QCOMPARE(dialogs.texts(), QStringList());
    QVERIFY(m.window()->isVisible());

    PlayThread().SetSettings(working);
    // The spy still holds the signals of the failed tries, so the newest one is compared; its
    // first argument is the port.
    QTRY_COMPARE(listening.last().value(0).toUInt(), uint(working.port));
    QCOMPARE(dialogs.texts(), QStringList());
}

// The first opening writes the defaults and shows them.
void TestStationFiles::ftpFirstOpening()
{
    ManagerWindow m;
    ScriptedDialogs dialogs;
    QStringList shown;
    // Values are appended on each call, so a second dialog would make the list longer than the
    // seven expected entries and fail the comparison.
    dialogs.onExec([&](QDialog *) {
        CSettings *d = m.window()->m_pFtpSettings;
        shown << QString::number(d->uploadCheck->isChecked()) << d->hostEdit->text() << d->portEdit->text()
              << d->directoryEdit->text() << d->frequencyCombo->currentText()
              << QString::number(d->archiveRadio->isChecked()) << QString::number(d->clearRadio->isChecked());
    });
    ManagerWindow::chooseFromMenu(m.ui().toolsMenu, "FTP Panel");
    QTRY_COMPARE(shown, (QStringList{"0", "", "21", "/", "6 Hours", "1", "0"}));
    // Port 21 is 0x15. The length 4 keeps the three zero bytes that would otherwise end the
    // literal.
    const QByteArray expected = ftpRecord(0, "", "", "", QByteArray("\x15\0\0\0", 4), "/", 6, 1);
    QCOMPARE(expected.size(), 1040);
    QCOMPARE(fileBytes(FtpPanelSettings::Path()).toHex(), expected.toHex());
    // The record holds the password as plain text, so group and others get no access. Qt reports
    // the rights of the owner and of the current user separately, which is why both pairs appear.
    QCOMPARE(QFile::permissions(FtpPanelSettings::Path()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// The frequency field of a damaged file (any int32) shows only a listed entry.
void TestStationFiles::ftpStoredFrequency_data()
{
    QTest::addColumn<qint32>("hours");
    QTest::addColumn<QString>("shown");
    QTest::newRow("12") << 12 << "12 Hours";
    QTest::newRow("24") << 24 << "24 Hours";
    // 0 and 25 lie just outside 1 to 24 on either side. The lowest int32 further down is the
    // extreme case: it has no positive counterpart, so negating it would overflow.
    QTest::newRow("0") << 0 << "6 Hours";
    QTest::newRow("25") << 25 << "6 Hours";
    QTest::newRow("lowest int32") << std::numeric_limits<qint32>::min() << "6 Hours";
}
void TestStationFiles::ftpStoredFrequency()
{
    QFETCH(qint32, hours);
    ManagerWindow m;
    QByteArray record = ftpRecord(0, "files", "logs", "", QByteArray("\x15\0\0\0", 4), "/", 0, 1);
    QByteArray stored(4, '\0');
    qToLittleEndian(hours, stored.data());
    // ftpRecord() takes a single byte for the frequency, so the whole four-byte field at 1032 is
    // replaced here: 25 becomes 19 00 00 00, the lowest int32 00 00 00 80. The length stays the
    // same, and so do the other fields.
    record.replace(1032, 4, stored);
    QFile f(FtpPanelSettings::Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(record);
    f.close();
    ScriptedDialogs dialogs;
    QString shown;
    dialogs.onExec([&](QDialog *dialog) {
        // A message box would not touch shown; it is caught by the dialog count below.
        if (auto *d = qobject_cast<CSettings *>(dialog))
            shown = d->frequencyCombo->currentText();
    });
    ManagerWindow::chooseFromMenu(m.ui().toolsMenu, "FTP Panel");
    QTRY_VERIFY(!shown.isEmpty());
    QTEST(shown, "shown");
    // Only the dialog itself: a stored number outside 1 to 24 is shown quietly.
    QCOMPARE(dialogs.count(), 1);
    QCOMPARE(fileBytes(FtpPanelSettings::Path()).toHex(), record.toHex());   // kept until a save
}

void TestStationFiles::ftpSave_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("fields");   // host, user, password, port, directory
    QTest::addColumn<QString>("message");      // empty: saved
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("record");
    // With the upload off, empty fields are accepted and stay empty in the command, while the
    // record stores the empty port as 0. With it on, as in the next row, they become 21 and "/".
    QTest::newRow("off, all empty") << false << QStringList{"", "", "", "", ""} << QString()
                                    << QByteArray("SERVICE_FTP_SETTINGS,0,,,,,,6,1")
                                    << ftpRecord(0, "", "", "", zeros(4), "", 6, 1);
    QTest::newRow("on, host cleaned, port defaulted")
        << true << QStringList{"FTP://Files.Example:21/", "logs", "s3cret", "", ""} << QString()
        << QByteArray("SERVICE_FTP_SETTINGS,1,Files.Example21,logs,s3cret,21,/,6,1")
        << ftpRecord(1, "Files.Example21", "logs", "s3cret", QByteArray("\x15\0\0\0", 4), "/", 6, 1);
    // Nothing is left of the host once the prefix is gone, so it counts as empty.
    QTest::newRow("on, no host") << true << QStringList{"ftp://", "logs", "s3cret", "21", "/"}
                                 << "Please enter correct FTP host to upload logs." << QByteArray() << QByteArray();
    QTest::newRow("on, no password") << true << QStringList{"files", "logs", "", "21", "/"}
                                     << "Please enter correct FTP Password to upload logs." << QByteArray()
                                     << QByteArray();
    // The command separates its fields with commas, so one inside the password would shift the
    // fields after it. The "*" stands for a message of which only the comma is checked.
    QTest::newRow("comma in the password") << true << QStringList{"files", "logs", "a,b", "21", "/"} << "*"
                                           << QByteArray() << QByteArray();
    // "ftp" inside the name is part of it; only a leading "ftp://" goes.
    QTest::newRow("on, host beginning with ftp")
        << true << QStringList{"ftp://ftp.example.org/", "logs", "s3cret", "2121", "/logs"} << QString()
        << QByteArray("SERVICE_FTP_SETTINGS,1,ftp.example.org,logs,s3cret,2121,/logs,6,1")
        << ftpRecord(1, "ftp.example.org", "logs", "s3cret", QByteArray("\x49\x08\0\0", 4), "/logs", 6, 1);
    // The port goes out as typed and is stored as its number; a port that is no
    // port, which would be stored as another number, is refused.
    QTest::newRow("on, port 65535") << true << QStringList{"files", "logs", "s3cret", "65535", "/"} << QString()
                                    << QByteArray("SERVICE_FTP_SETTINGS,1,files,logs,s3cret,65535,/,6,1")
                                    << ftpRecord(1, "files", "logs", "s3cret", QByteArray("\xff\xff\0\0", 4), "/", 6, 1);
    const QString port = "Please enter a valid Port Number";
    QTest::newRow("on, port 70000") << true << QStringList{"files", "logs", "s3cret", "70000", "/"} << port
                                    << QByteArray() << QByteArray();
    QTest::newRow("on, port 0") << true << QStringList{"files", "logs", "s3cret", "0", "/"} << port << QByteArray()
                                << QByteArray();
    // Turning the upload off allows an empty port but not a wrong one.
    QTest::newRow("off, port not a number") << false << QStringList{"", "", "", "21a", ""} << port << QByteArray()
                                            << QByteArray();
    QTest::newRow("off, port beyond any number") << false << QStringList{"", "", "", "99999999999", ""} << port
                                                 << QByteArray() << QByteArray();
    // The e with the accent is U+00E9 and fits one byte; the euro sign, U+20AC, does not and
    // causes the refusal. The message quotes nothing of the password.
    QTest::newRow("password beyond one byte a character")
        << true << QStringList{"files", "logs", QString::fromUtf8("s3cr\u00e9t\u20ac"), "21", "/"}
        << QStringLiteral("FTP Password must not contain a character beyond Latin-1.") << QByteArray() << QByteArray();
}

// "Save" stores the record and sends the settings to the stations alive now, in
// list order; a refused field stores and sends nothing.
void TestStationFiles::ftpSave()
{
    QFETCH(bool, enabled);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, record);
    // The listed station has no test station behind it. Saving must pass it over without a
    // message, which the dialog count of 1 confirms.
    ManagerWindow m("dead 127.0.0.9\n");
    auto first = m.station("127.0.0.2");
    QVERIFY(first);
    auto second = m.station("127.0.0.3");
    QVERIFY(second);
    // Both stations need their tiles before the dialog opens, or "Save" could run before the
    // manager knows them.
    QTRY_VERIFY(m.tileFor("127.0.0.2") && m.tileFor("127.0.0.3"));
    ScriptedDialogs dialogs;
    dialogs.onExec([&](QDialog *dialog) {
        auto *d = qobject_cast<CSettings *>(dialog);
        if (!d)
            return;
        d->uploadCheck->setChecked(enabled);
        // The order must match the fields column: host, user, password, port, directory.
        QLineEdit *edits[] = {d->hostEdit, d->userEdit, d->passwordEdit, d->portEdit, d->directoryEdit};
        for (int i = 0; i < 5; ++i)
            retypeText(edits[i], fields.at(i));
        QTest::mouseClick(d->saveButton, Qt::LeftButton);
    });
    ManagerWindow::chooseFromMenu(m.ui().toolsMenu, "FTP Panel");
    QTRY_VERIFY(dialogs.count() >= 1);
    if (message.isEmpty()) {
        QCOMPARE(dialogs.count(), 1);
        // The whole list is compared, so a command sent twice fails as well. It arrives through
        // the event loop, hence the waiting form.
        QTRY_COMPARE(first->service()->commands(), QByteArrayList{command});
        QTRY_COMPARE(second->service()->commands(), QByteArrayList{command});
        QCOMPARE(fileBytes(FtpPanelSettings::Path()).toHex(), record.toHex());
    } else {
        QCOMPARE(dialogs.count(), 2);
        if (message != "*")
            QCOMPARE(dialogs.lastText(), message);
        QVERIFY(dialogs.lastText().contains(message == "*" ? "," : message));
        // Opening the dialog already wrote the defaults, so a refused save leaves port 21 and "/"
        // in the file, not an empty or missing one.
        QCOMPARE(fileBytes(FtpPanelSettings::Path()), ftpRecord(0, "", "", "", QByteArray("\x15\0\0\0", 4), "/", 6, 1));
        // Gives pending events a turn, so that a command already on its way could still show up
        // before the list is checked.
        QTest::qWait(0);
        QVERIFY(first->service()->commands().isEmpty());
    }
}

QTEST_MAIN(TestStationFiles)
#include "tst_station_files.moc"
