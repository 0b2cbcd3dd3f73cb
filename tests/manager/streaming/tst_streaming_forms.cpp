// The streaming and network forms of the main window against a stand-in station
// and its processing program: the HTTP push form and its port check, the HLS and
// password forms, the HLS requests with the streaming password, the station IP
// settings panel with its checks and request, and processing request 19.

#include "ChannelArea.h"
#include "Config.h"
#include "HlsFrames.h"
#include "ManagerWindow.h"
#include "NetworkSettings.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "ShownPictures.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StreamingArea.h"
#include "StreamingForms.h"
#include "StreamingPasswordFile.h"
#include "Timings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

// QtTest runs the private slots in order of declaration. A slot ending in _data supplies the rows
// for its namesake, whose QFETCH names and types must match the added columns. QCOMPARE and
// QVERIFY return from the function they stand in when they fail, so what must happen in spite of a
// failure belongs in cleanup() or in a destructor.
class TestStreamingForms : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void httpPushForm();
    void httpPortCheck_data();
    void httpPortCheck();
    void hlsAndPasswordForms();
    void streamButtonOfHlsModels();
    void hlsSettingsGoOut();
    void hlsSettingsRefused_data();
    void hlsSettingsRefused();
    void hlsPasswordKeptWithoutItsFile();
    void ipPanelFilledFromTheStation();
    void ipPanelChecks_data();
    void ipPanelChecks();
    void ipPanelWithDhcp();
    void interfaceReplyTooShort();
    void processingRequest19();
};

namespace {

// The size is passed because the frames hold zero bytes: built from the bare pointer, a literal
// such as "\x00\x0c" would end at its first byte and give an empty array.
QByteArray b(const char *data, int size)
{
    return QByteArray(data, size);
}
// Pads with zero bytes to a fixed field width, so a comparison also proves that nothing follows
// the text: "Str3am!pw" at width 30 becomes 9 characters and 21 zeros. A text already longer than
// the width is not cut.
QByteArray text(const QByteArray &t, int width)
{
    return t + QByteArray(width - t.size(), '\0');
}

// Holds one test's window, station and dialog recorder. Members are destroyed in reverse order, so
// the recorder and the station go before the window. Most tests create it first and fill
// Streaming() afterwards, because the constructor resets that shared state.
struct Desk {
    ManagerWindow manager;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;

    // `open`: a stand-in station opened in the window; the window alone otherwise.
    explicit Desk(const QByteArray &model = QByteArray(), bool open = true)
    {
        // Both areas are global and outlive a Desk, so they are reset before the window opens a
        // station, not after.
        ResetChannelArea();
        ResetStreamingArea();
        if (!open)
            return;
        // A station without engines: these jobs never reach one.
        station = manager.openEnginelessStation();
        QVERIFY(station);
        record().modelText = model;
    }
    // The forms are reached through the pointers in Streaming(), so they are deleted before the
    // area is reset. This body runs before the members are destroyed, so the window still exists.
    // Deleting a null pointer does nothing, which covers tests that made no form.
    ~Desk()
    {
        delete Streaming().hlsForm;
        delete Streaming().ipPanel;
        ResetStreamingArea();
    }
    ServerDialog *w() const { return manager.window(); }
    // A reference into the global station list at the window's selected index: what a test writes
    // here is what the window code reads. It needs an opened station, so a Desk made with `open`
    // false must not use it.
    ServerInfo &record() const { return Stations().serverList[w()->m_selectedIndex]; }
    QTableWidget *table() const { return manager.ui().channelsDetailsTable; }
    // The station id as it stands in a frame, bytes 2 to 17, right after the two-byte type or
    // code.
    QByteArray id16() const { return text(station->stationId(), 16); }
    QList<StationStandin::LogEntry> messages(int type) const { return station->messagesOfType(type); }
    QList<ProcessingStandin::LogEntry> requests(int code) const { return station->processing()->requestsOfCode(code); }
    // A row whose channel `id` the station's map holds, as the one being edited.
    int configuredRow(quint64 id)
    {
        // The row count before the insertion is the index the new row gets.
        const int row = table()->rowCount();
        w()->AddNewRowInChannelsTable();
        if (table()->rowCount() != row + 1)
            return -1;
        auto *name = qobject_cast<QLineEdit *>(table()->cellWidget(row, ServerDialog::NameColumn));
        // The id on the name field links the table row to the entry in the record's channel map,
        // so it must equal the key used for the insertion below.
        name->setProperty("ChannelID", QVariant::fromValue<qulonglong>(id));
        ChannelInfo c;
        c.name = "Morning";
        c.channelId = id;
        c.state = ChannelInfo::Running;
        c.processingPort = station->processing()->port();
        // Nines are marker values: after sending, hlsSettingsGoOut expects {1, 9, 9}, which shows
        // that one entry was replaced and the other two left alone.
        c.aacBitRates = {9, 9, 9};
        record().channels.insert(id, c);
        Channels().streamRow = row;
        return row;
    }
    // Made on the first call and kept in Streaming(), where the window code finds it; ~Desk
    // deletes it. The dialog is not shown here, so a test that checks whether it closes has to
    // show it first.
    StreamSettingHLSForm *hlsForm()
    {
        if (!Streaming().hlsForm)
            Streaming().hlsForm = new StreamSettingHLSForm;
        return Streaming().hlsForm;
    }
    // Unlike hlsForm(), this shows the dialog when it is created, so a later isVisible() check
    // tells whether the panel was closed or left open.
    IPSettingDialog *ipPanel()
    {
        if (!Streaming().ipPanel) {
            Streaming().ipPanel = new IPSettingDialog;
            Streaming().ipPanel->dialog->show();
        }
        return Streaming().ipPanel;
    }
};

// Types with key events instead of setText(), so limits such as maxLength apply as they do for a
// user. The field is emptied first, and an empty `typed` sends no further keys, which leaves it
// empty.
void retype(QLineEdit *field, const QString &typed)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, typed);
}

// Opening with WriteOnly truncates an earlier password. The file is closed when `f` goes out of
// scope, so the bytes are written out by the time the caller continues.
void writePassword(const QByteArray &bytes)
{
    QFile f(StreamingPasswordFile::Path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}

// Runs before each test and before each data row, so every case starts from the same timings and
// host name.
void TestStreamingForms::init()
{
    Timings::set(Timings::StationAck, 1500);
    Timings::set(Timings::StationReceive, 500);
    // Has to be set before a form is built: hlsAndPasswordForms expects this name in the server
    // field of a new form.
    Config::setOverride(QStringLiteral("Streaming/FormHost"), QStringLiteral("hls.example.net"));
}

// Runs after failed tests as well. The streaming area needs no reset here, since ~Desk does that.
void TestStreamingForms::cleanup()
{
    ResetChannelArea();
}

void TestStreamingForms::httpPushForm()
{
    HTTPSettingDialog form;
    QDialog *d = form.dialog;
    QVERIFY(!d->parent());
    QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(d->size(), QSize(341, 481));
    QCOMPARE(d->windowTitle(), QString("Dialog"));
    QCOMPARE(form.PanelLabel->text(), QString("Set HTTP Info"));
    QCOMPARE(form.qOtherStreamSettingsGB->title(), QString("Primary Publishing Info"));
    QCOMPARE(form.qOtherStreamSettingsGB_2->title(), QString("Backup Publishing Info"));
    QCOMPARE(form.HttpBackupRemoteEdit->geometry(), QRect(95, 60, 185, 20));
    QCOMPARE(form.qHttpServerUsername->text(), QString("NULL"));
    QCOMPARE(form.qHttpServerPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(form.qHttpServerPort->text(), QString("80"));
    // The field itself lets long input through, so a port of too many digits is left to
    // ValidateHttpPort() to refuse.
    QCOMPARE(form.qHttpServerPort->maxLength(), 255);
    QCOMPARE(form.qPushTypeCB->itemText(1), QString("PUT"));
    QCOMPARE(form.qAuthTypeCB->itemText(0), QString("DIGEST"));
    QCOMPARE(form.qOkBtn->maximumSize(), QSize(130, 25));

    // The window runs a holder's dialog once it has one, and nothing without.
    Desk desk(QByteArray(), false);
    // With no dialog set the call has to return quietly, and the recorder stays at 0. Once the
    // pointer is set, the same call runs the dialog and the count becomes 1.
    desk.w()->OpenHTTPInfoDialog();
    QCOMPARE(desk.dialogs.count(), 0);
    desk.w()->m_pHttpInfoDialog = d;
    desk.w()->OpenHTTPInfoDialog();
    QCOMPARE(desk.dialogs.count(), 1);
    desk.w()->m_pHttpInfoDialog = nullptr;
}

void TestStreamingForms::httpPortCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("80") << "80" << true;
    QTest::newRow("65535") << "65535" << true;
    // As the channel row's port: digits only, and a port; 0 stands for the default.
    QTest::newRow("0") << "0" << true;
    // One past the largest 16-bit value, the neighbour of the accepted 65535.
    QTest::newRow("65536") << "65536" << false;
    // Too large even for a 32-bit integer, so the conversion overflows before a range comparison
    // could refuse it.
    QTest::newRow("eleven digits") << "99999999999" << false;
    QTest::newRow("letter in it") << "8o" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("minus") << "-80" << false;
}

// The check finds the port field through the window's dialog pointer, so the pointer is set before
// ValidateHttpPort() is called. An accepted port shows no message, a refused one exactly one.
void TestStreamingForms::httpPortCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Desk desk(QByteArray(), false);
    HTTPSettingDialog form;
    form.dialog->show();
    desk.w()->m_pHttpInfoDialog = form.dialog;
    retype(form.qHttpServerPort, typed);
    desk.w()->ValidateHttpPort();
    // Cleared before the comparisons, because a failing QCOMPARE returns at once. `form` was
    // declared after `desk` and is destroyed first, so the window would be left with a pointer
    // into it.
    desk.w()->m_pHttpInfoDialog = nullptr;
    QCOMPARE(desk.dialogs.count(), accepted ? 0 : 1);
    if (!accepted)
        QCOMPARE(desk.dialogs.lastText(), QString("Please enter a valid Port Number"));
}

void TestStreamingForms::hlsAndPasswordForms()
{
    StreamSettingHLSForm hls;
    QDialog *d = hls.dialog;
    QVERIFY(!d->parent());
    QCOMPARE(d->windowTitle(), QString("Options"));
    QCOMPARE(d->size(), QSize(484, 559));
    QCOMPARE(d->maximumSize(), QSize(584, 560));
    QVERIFY(d->isModal());
    QCOMPARE(hls.listWidget->count(), 4);
    QCOMPARE(hls.listWidget->item(0), hls.commonItem);
    QCOMPARE(hls.listWidget->item(3), hls.otherItem);
    // No page is selected in a new form, although the common page already lies on top.
    QCOMPARE(hls.listWidget->currentRow(), -1);
    // Each page's picture, in the list's order.
    const QStringList pictures{"Common_settings.png", "AACDist.png", "Mp3.png", "other.png"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY2(IconShows(hls.listWidget->item(i)->icon(), ":/images/" + pictures[i]), qPrintable(pictures[i]));
        QVERIFY(hls.listWidget->item(i)->text().isEmpty());
    }
    QCOMPARE(hls.StreamNameEdit->text(), QString("JUXRadio1"));
    QCOMPARE(hls.StreamingServerIPEdit->text(), QString("hls.example.net"));
    QCOMPARE(hls.portlineEdit->text(), QString("8000"));
    QCOMPARE(hls.StreamTag->text(), QString("JUXLabsRadio"));
    QVERIFY(hls.AACPortEdit->isReadOnly());
    QCOMPARE(hls.HlsPortEdit->text(), QString("9000"));
    QCOMPARE(hls.bitratecomboBox->currentText(), QString("64"));
    QVERIFY(!hls.codecComboBox->isEnabled());
    QCOMPARE(hls.AACChunkDurationCb->currentText(), QString("10"));
    QVERIFY(hls.qAACMasterGB->isCheckable() && !hls.qAACMasterGB->isChecked());
    QVERIFY(hls.qHE_VBitrateSelectionGB->isChecked());
    QVERIFY(!hls.qLCBitrateSelectionGB->isChecked());
    // Each group carries its codec number as a property, 1 for HE and 0 for LC.
    QCOMPARE(hls.qHE_VBitrateSelectionGB->property("CODEC_TYPE").toInt(), 1);
    QCOMPARE(hls.qLCBitrateSelectionGB->property("CODEC_TYPE").toInt(), 0);
    QCOMPARE(hls.qAACBitRate192->property("bitrate").toInt(), 192);
    QCOMPARE(hls.qMP3BitRate320->property("bitrate").toInt(), 320);
    // Gathers every ticked check box in the dialog, so an unexpected extra default fails too.
    // Checkable group boxes are not QCheckBox objects, which is why the checked HE group does not
    // appear in the list.
    QStringList checked;
    for (QCheckBox *c : d->findChildren<QCheckBox *>())
        if (c->isChecked())
            checked << c->objectName();
    QCOMPARE(checked, QStringList({"qMP3BitRate128"}));
    // Disabled by the form itself, not only by the unchecked groups around it.
    QVERIFY(hls.qAACHtppPull->testAttribute(Qt::WA_ForceDisabled));
    // The pages lie on each other, the common one on top.
    d->show();
    QCOMPARE(hls.qCommonSettingsGB->geometry(), hls.qAACMasterGB->geometry());
    // childAt() passes over hidden widgets, so the dialog is shown first. Both pages cover this
    // point, and the one on top is returned.
    QCOMPARE(hls.frame->childAt(50, 300), hls.qCommonSettingsGB);

    PasswordSettingForm password;
    QVERIFY(password.dialog->windowFlags() & Qt::FramelessWindowHint);
    // 29 characters and a terminating zero fill the 30-byte password field of the stream values
    // message.
    QCOMPARE(password.PasswordlineEdit->maxLength(), 29);
    QCOMPARE(password.PasswordlineEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(password.qSetpwdButton->text(), QString("Set Password"));
    QCOMPARE(password.qChangepwdButton->text(), QString("Change Password"));
    QCOMPARE(password.passowordlabel_8->text(), QString("Set Password"));
}

// For this model a click on the row's stream button opens no dialog and sends the station nothing.
void TestStreamingForms::streamButtonOfHlsModels()
{
    Desk d("7348");
    const int row = d.configuredRow(5);
    QVERIFY(row >= 0);
    // Counted after the row is set up, so whatever the station has logged until then does not
    // affect the comparison.
    const int before = d.station->log().size();
    auto *stream = qobject_cast<QToolButton *>(d.table()->cellWidget(row, ServerDialog::StreamColumn));
    QVERIFY(stream);
    QTest::mouseClick(stream, Qt::LeftButton);
    QCOMPARE(d.dialogs.count(), 0);
    QCOMPARE(d.station->log().size(), before);
}

namespace {
// Valid settings that each test then changes in one place. They go straight into the shared area,
// not through the form's widgets, and must follow the Desk, which resets that area.
void fillHls(StreamingArea &s)
{
    s.hlsValues.streamName = "JUXRadio1";
    // 22 characters, on purpose longer than the 16-byte host field, to show where the name is cut.
    s.hlsValues.streamHost = "hls.example.net.longer";
    s.hlsValues.aacCodecType = 1;
    s.hlsValues.aacBitrateFlags[1] = {0, 1, 0};
    s.hlsValues.mp3BitrateFlags[3] = 1;
    s.hlsValues.streamPort = 8000;
    s.hlsBlocks[0].longTexts[0] = "https://push.example.net/live";
    // 258 is 0x0102, whose two bytes differ, so the frame reveals the byte order of each number.
    s.hlsBlocks[0].numbers = {258, 258, 9000};
    s.hlsBlocks[1].shortTexts[1] = "backup";
}
}

void TestStreamingForms::hlsSettingsGoOut()
{
    Desk d;
    // Each byte has its own value, so the order shows: the id goes out lowest byte first, as 01 02
    // up to 08.
    const quint64 id = 0x0807060504030201ULL;
    const int row = d.configuredRow(id);
    QVERIFY(row >= 0);
    // The line end belongs to the file, not to the password: the frame below must hold "Str3am!pw"
    // followed by zeros.
    writePassword("Str3am!pw\r\n");
    StreamingArea &s = Streaming();
    fillHls(s);
    // A stream name of the 20 bytes a channel's start carries goes out whole.
    s.hlsValues.streamName = "Morning-Drive-Weekly";
    StreamSettingHLSForm *form = d.hlsForm();
    form->dialog->show();
    // The typed name differs from hlsValues.streamName on purpose: the frames and the record carry
    // the latter, while an empty field stops the sending, as hlsSettingsRefused shows.
    retype(form->StreamNameEdit, "Morning HLS");
    d.w()->CloseStreamingPanelHLS();

    QCOMPARE(d.dialogs.count(), 0);
    QVERIFY(!form->dialog->isVisible());
    const QByteArray idBytes = b("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // Stream values: type 12 and code 10, the password from the file at its place.
    const auto values = d.messages(12);
    QCOMPARE(values.size(), 1);
    const QByteArray v = values.first().frame;
    // 22 header bytes (type 2, station id 16, length 4) and a body of 0xe1 = 225 bytes, which
    // starts with the channel id.
    QCOMPARE(v.size(), 247);
    QCOMPARE(v.left(30).toHex(), (b("\x00\x0c", 2) + d.id16() + b("\x00\x00\x00\xe1", 4) + idBytes).toHex());
    // A set flag is sent as its position: mp3BitrateFlags[3] gives the closing 03.
    QCOMPARE(v.mid(33, 8).toHex(), QByteArray("0100000000000003"));   // AAC-HE 64, C1-C6, MP3 128
    // The text fields are counted from the end, 192 bytes back: host at byte 55 (16 wide), stream
    // name at 71 (50 wide), password at 121 (30 wide). The host fills its field without a
    // terminator, whereas the record below keeps 15 characters.
    QCOMPARE(v.mid(247 - 192, 16), QByteArray("hls.example.net."));
    QCOMPARE(v.mid(247 - 192 + 16, 50), text("Morning-Drive-Weekly", 50));
    QCOMPARE(v.mid(247 - 192 + 66, 30), text("Str3am!pw", 30));
    QVERIFY(values.first().decoded.contains("password=(hidden)"));
    QVERIFY(!values.first().decoded.contains("Str3am"));
    const auto preprocValues = d.requests(10);
    QCOMPARE(preprocValues.size(), 1);
    // Both kinds of frame reach the settings at byte 30. The station's has the length and then the
    // channel id; the processing program's has the id before the length. So the ids are checked
    // separately and the rest must be identical.
    QCOMPARE(preprocValues.first().frame.mid(30), v.mid(30));
    QCOMPARE(preprocValues.first().channelId, id);
    QVERIFY(!preprocValues.first().decoded.contains("Str3am"));
    // Settings blocks: type 29 and code 26.
    const auto settings = d.messages(29);
    QCOMPARE(settings.size(), 1);
    // 30 bytes and two blocks of 1232 bytes each.
    QCOMPARE(settings.first().frame.size(), 2494);
    QCOMPARE(settings.first().frame.mid(22, 8), idBytes);
    QCOMPARE(settings.first().frame.mid(30, 29), QByteArray("https://push.example.net/live"));
    // The last 8 bytes of the first block. The first 258 appears as 01 02, high byte first; the
    // second as 02 01 and 9000 (0x2328) as 28 23, both low byte first.
    QCOMPARE(settings.first().frame.mid(30 + 1224, 8).toHex(), QByteArray("0000010202012823"));
    // Texts are numbered from 1 with the long ones first: shortTexts[1] is text 6 here, and
    // longTexts[1] is text 2 in the refusal message.
    QVERIFY(settings.first().decoded.contains("block2.text6=\"backup\""));
    const auto preprocSettings = d.requests(26);
    QCOMPARE(preprocSettings.size(), 1);
    QCOMPARE(preprocSettings.first().frame.mid(30), settings.first().frame.mid(30));
    // The record holds what went out.
    const ChannelInfo r = d.record().channels.value(id);
    QCOMPARE(r.streamHost, QByteArray("hls.example.net"));
    QCOMPARE(r.Encode().mid(376, 50), text("Morning-Drive-Weekly", 50));
    QCOMPARE(r.aacBitRates, (std::array<qint32, 3>{1, 9, 9}));
    QCOMPARE(r.hls[0].numbers[1], 258);
    QCOMPARE(r.hls[1].shortTexts[1], QByteArray("backup"));
}

// Scenario numbers pick the case in the switch of hlsSettingsRefused. `stored` means that the
// record took the new settings, `closed` that the form went away.
void TestStreamingForms::hlsSettingsRefused_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("stationMessages");    // 12 and 29
    QTest::addColumn<int>("processingRequests"); // 10 and 26
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("closed");
    QTest::newRow("empty stream name") << 0 << QStringList{"Please specify stream name"} << 0 << 0 << false << false;
    QTest::newRow("block number out of range")
        << 1 << QStringList{"The HLS settings were not sent: number 3 of an HLS settings block is 70000, outside 0 to 65535"}
        << 0 << 0 << false << false;
    QTest::newRow("stream name longer than a start carries")
        << 6 << QStringList{"The HLS settings were not sent: the stream name has 21 characters, at most 20"} << 0 << 0
        << false << false;
    QTest::newRow("unterminated block text")
        << 2 << QStringList{"The HLS settings were not sent: text 2 of an HLS settings block has no room for its terminator (256 bytes, at most 255)"}
        << 0 << 0 << false << false;
    // The two targets are independent: with the station unreachable, both requests still reach the
    // processing program, the record is updated and the form closes. There is one message for each
    // of the two sendings that failed.
    QTest::newRow("service unreachable")
        << 3 << QStringList{"DEVICE:Unable to connect to the service", "DEVICE:Unable to connect to the service"} << 0
        << 2 << true << true;
    QTest::newRow("processing program unreachable")
        << 4 << QStringList{"DEVICE:Unable to connect to the preproc", "DEVICE:Unable to connect to the preproc"} << 2
        << 0 << true << true;
    // Without a channel entry there is nothing to send or store, and the form closes without a
    // message.
    QTest::newRow("channel not on the station") << 5 << QStringList() << 0 << 0 << false << true;
}

void TestStreamingForms::hlsSettingsRefused()
{
    QFETCH(int, scenario);
    QFETCH(QStringList, messages);
    QFETCH(int, stationMessages);
    QFETCH(int, processingRequests);
    QFETCH(bool, stored);
    QFETCH(bool, closed);
    Desk d;
    const int row = d.configuredRow(42);
    QVERIFY(row >= 0);
    StreamingArea &s = Streaming();
    fillHls(s);
    StreamSettingHLSForm *form = d.hlsForm();
    form->dialog->show();
    // The fault is introduced after the row and form are ready, since setting them up needs a
    // reachable station and a valid record.
    switch (scenario) {
    case 0:
        retype(form->StreamNameEdit, QString());
        break;
    case 1:
        s.hlsBlocks[1].numbers[2] = 70000;
        break;
    case 2:
        s.hlsBlocks[0].longTexts[1] = QByteArray(256, 't');
        break;
    case 3:
        d.station->setListening(false);
        break;
    case 4:
        d.station->processing()->setListening(false);
        break;
    case 5:
        d.record().channels.clear();
        break;
    case 6:
        s.hlsValues.streamName = "Morning-Drive-Weekly1";
        break;
    }
    // Taken after the scenario's change and just before the call, so only what
    // CloseStreamingPanelHLS() does can make a difference.
    const ChannelInfo before = d.record().channels.value(42);
    const int logBefore = d.station->log().size();
    d.w()->CloseStreamingPanelHLS();
    QCOMPARE(d.dialogs.texts(), messages);
    // Counts log entries of every type, so an unexpected other message to the station would fail
    // here as well.
    QCOMPARE(d.station->log().size() - logBefore, stationMessages);
    QCOMPARE(d.requests(10).size() + d.requests(26).size(), processingRequests);
    // configuredRow() leaves streamName unset, so finding "JUXRadio1" means the settings were
    // written to the record. Scenario 5 has removed the channel and has no record to look at.
    if (scenario != 5)
        QCOMPARE(d.record().channels.value(42).streamName == "JUXRadio1", stored);
    // Comparing the whole encoded record also catches a partial update, which the name alone would
    // miss.
    if (!stored && scenario != 5)
        QCOMPARE(d.record().channels.value(42).Encode(), before.Encode());
    QCOMPARE(form->dialog->isVisible(), !closed);
}

void TestStreamingForms::hlsPasswordKeptWithoutItsFile()
{
    // Without the password file the request carries the password read last.
    Desk d;
    const int row = d.configuredRow(43);
    QVERIFY(row >= 0);
    Streaming().StreamingPassword = "earlier";
    // Called for its side effect: the window needs a form in Streaming(), and its default stream
    // name passes the check for an empty one.
    d.hlsForm();
    d.w()->CloseStreamingPanelHLS();
    const auto values = d.messages(12);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.first().frame.mid(245 - 192 + 66, 30), text("earlier", 30));
}

void TestStreamingForms::ipPanelFilledFromTheStation()
{
    Desk d;
    // Address, mask, gateway and two DNS servers, then 1 for DHCP or 0 for static. "8.8" has two
    // parts on purpose: the last two fields of its row must come out empty.
    d.station->setInterfaces({{"Ethernet", "192.168.10.20", "255.255.255.0", "192.168.10.1", "192.168.10.2", "8.8", 0},
                              {"Wi-Fi", "10.0.0.7", "255.0.0.0", "10.0.0.1", "", "", 1}});
    // The query stores the interfaces in Channels(); UpdateIPSettingsPanel() then fills the panel
    // by index, so it has to come first.
    d.w()->QueryNetworkInterfaces();
    QCOMPARE(Channels().interfaceCount, 2);
    QCOMPARE(d.messages(27).first().frame.toHex(), (b("\x00\x1b", 2) + d.id16() + QByteArray(4, '\0')).toHex());
    IPSettingDialog *p = d.ipPanel();
    QVERIFY(p->dhcpRadioButton->isChecked());
    QVERIFY(!p->dialog->parent());
    QCOMPARE(p->label_8->text(), QString(13, ' ') + "Update IP");
    QCOMPARE(p->subnetLineEdit_3->maxLength(), 3);

    d.w()->UpdateIPSettingsPanel(0);
    QVERIFY(p->qStaticIPRadioButton->isChecked());
    QVERIFY(!p->dhcpRadioButton->isChecked());
    QStringList shown;
    // Five rows of four parts, in the order of the addresses in setInterfaces().
    for (int r = 0; r < 5; ++r)
        for (QLineEdit *e : p->Row(r)) {
            QVERIFY(e->isEnabled());
            shown << e->text();
        }
    QCOMPARE(shown, QStringList({"192", "168", "10", "20", "255", "255", "255", "0", "192", "168", "10", "1", "192",
                                 "168", "10", "2", "8", "8", "", ""}));
    // The second interface uses DHCP: the parts are disabled and keep their texts.
    d.w()->UpdateIPSettingsPanel(1);
    QVERIFY(p->dhcpRadioButton->isChecked());
    QVERIFY(!p->IpaddresslineEdit_1->isEnabled());
    QCOMPARE(p->IpaddresslineEdit_1->text(), QString("192"));
    // Static chosen by a click enables them again.
    QTest::mouseClick(p->qStaticIPRadioButton, Qt::LeftButton, {}, QPoint(8, 9));
    d.w()->EnableIPLineEdit();
    QVERIFY(p->qSDNSLineEdit_4->isEnabled());
    d.w()->CancelIPSettingsPanel();
    QVERIFY(!p->dialog->isVisible());
    QCOMPARE(d.messages(28).size(), 0);
}

// `row` is 0 for the address, 1 mask, 2 gateway, 3 and 4 the DNS servers; `part` is 0 to 3 from
// the left. Each case retypes that one field in an otherwise valid panel.
void TestStreamingForms::ipPanelChecks_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("valid addresses") << 0 << 3 << "21" << true;
    QTest::newRow("leading zeros") << 4 << 0 << "008" << true;
    QTest::newRow("256 in the mask") << 1 << 3 << "256" << false;
    // Guards against a conversion that stops at the first letter and takes this for 12.
    QTest::newRow("digits then a letter in the gateway") << 2 << 1 << "12a" << false;
    QTest::newRow("one letter") << 0 << 0 << "a" << false;
    QTest::newRow("empty DNS part") << 3 << 2 << "" << false;
    QTest::newRow("minus") << 0 << 2 << "-1" << false;
}

void TestStreamingForms::ipPanelChecks()
{
    QFETCH(int, row);
    QFETCH(int, part);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    Desk d;
    d.station->setInterfaces({{"Ethernet", "192.168.10.20", "255.255.255.0", "192.168.10.1", "192.168.10.2",
                               "8.8.8.8", 0}});
    d.w()->QueryNetworkInterfaces();
    IPSettingDialog *p = d.ipPanel();
    p->qInterfaceComboBox->addItems({"Ethernet", "Wi-Fi"});
    // Differs on purpose from the interface 0 shown in the panel: the request must carry 1, the
    // index chosen in the combo box.
    p->qInterfaceComboBox->setCurrentIndex(1);
    d.w()->UpdateIPSettingsPanel(0);
    retype(p->Row(row)[size_t(part)], typed);
    d.w()->CloseIPSettingsPanel();
    if (!accepted) {
        QCOMPARE(d.dialogs.texts(), QStringList({"Invalid IP entries/Switch to DHCP"}));
        QCOMPARE(d.dialogs.requests().first().title, QString("Perceptual Tonemill"));
        QVERIFY(p->dialog->isVisible());
        QCOMPARE(p->Row(row)[size_t(part)]->text(), typed);
        // Gives a request that was sent in spite of the refusal time to arrive before the log is
        // checked for none.
        QTest::qWait(100);
        QCOMPARE(d.messages(28).size(), 0);
        return;
    }
    QCOMPARE(d.dialogs.count(), 0);
    QVERIFY(!p->dialog->isVisible());
    // The request may reach the log only after the call has returned, so the count is polled.
    QTRY_COMPARE(d.messages(28).size(), 1);
    std::array<QByteArray, 5> expected{"192.168.10.20", "255.255.255.0", "192.168.10.1", "192.168.10.2", "8.8.8.8"};
    if (row == 0)
        expected[0] = "192.168.10.21";
    else
        expected[4] = "008.8.8.8";
    // The length 0x52 is 82: one byte for DHCP (0), one for the interface index (1) and five
    // addresses of 16 bytes.
    QByteArray hand = b("\x00\x1c", 2) + d.id16() + b("\x00\x00\x00\x52\x00\x01", 6);
    for (const QByteArray &a : expected)
        hand += text(a, 16);
    QCOMPARE(d.messages(28).first().frame.toHex(), hand.toHex());
}

void TestStreamingForms::ipPanelWithDhcp()
{
    Desk d;
    IPSettingDialog *p = d.ipPanel();
    // Typed while the field is still enabled. It holds three characters, so "d" is dropped, and
    // with the empty parts the address becomes "abc...". With DHCP chosen the parts are not
    // checked, so this goes out.
    QTest::keyClicks(p->IpaddresslineEdit_1, "abcd");
    QTest::mouseClick(p->dhcpRadioButton, Qt::LeftButton, {}, QPoint(8, 9));
    d.w()->EnableIPLineEdit();
    QVERIFY(!p->IpaddresslineEdit_2->isEnabled());
    d.w()->CloseIPSettingsPanel();
    QCOMPARE(d.dialogs.count(), 0);
    QTRY_COMPARE(d.messages(28).size(), 1);
    const QByteArray f = d.messages(28).first().frame;
    // DHCP, no interface chosen (-1 as a byte), the fields as they are.
    QCOMPARE(f.mid(22, 2).toHex(), QByteArray("01ff"));
    QCOMPARE(f.mid(24, 16), text("abc...", 16));
    QCOMPARE(f.mid(40, 16), text("...", 16));
    QVERIFY(!p->dialog->isVisible());

    d.station->setListening(false);
    // The first close hid the panel, so it is shown again for the attempt with the station
    // unreachable.
    p->dialog->show();
    d.w()->CloseIPSettingsPanel();
    QCOMPARE(d.dialogs.texts(), QStringList({"DEVICE:Unable to connect to the service"}));
}

void TestStreamingForms::interfaceReplyTooShort()
{
    Desk d;
    d.w()->QueryNetworkInterfaces();
    QCOMPARE(Channels().interfaceCount, 2);
    const QByteArray kept = Channels().interfaces[0];
    // The first byte is the number of interfaces. 700 bytes are too few for the two announced, so
    // the count drops to 0, and the stored interface must not be overwritten with the filler.
    d.station->setReply(27, b("\x02", 1) + QByteArray(700, 'x'));
    d.w()->QueryNetworkInterfaces();
    QCOMPARE(Channels().interfaceCount, 0);
    QCOMPARE(Channels().interfaces[0], kept);
    // A station that overstates the count still gives its two interfaces.
    d.station->setReply(27, b("\x05", 1) + kept + kept);
    d.w()->QueryNetworkInterfaces();
    QCOMPARE(Channels().interfaceCount, 2);
    QCOMPARE(Channels().interfaces[1], kept);
}

void TestStreamingForms::processingRequest19()
{
    Desk d;
    const int row = d.configuredRow(0x0a0b);
    QVERIFY(row >= 0);
    // Two 32-bit numbers, lowest byte first: 01 00 00 00 is 1 and ff ff ff ff is -1. The ninth
    // byte is surplus and must not disturb them.
    d.station->processing()->setReply(19, b("\x01\x00\x00\x00\xff\xff\xff\xff\x09", 9));
    d.w()->SendPreprocSettings19(0x0a0b);
    const auto sent = d.requests(19);
    QCOMPARE(sent.size(), 1);
    // A bare 30-byte header: code 0x13 = 19, station id, channel id with its low byte first
    // (0x0a0b as 0b 0a) and length 0.
    QCOMPARE(sent.first().frame.toHex(),
             (b("\x00\x13", 2) + d.id16() + b("\x0b\x0a\0\0\0\0\0\0", 8) + QByteArray(4, '\0')).toHex());
    QCOMPARE(Streaming().preproc19Numbers, (std::array<qint32, 2>{1, -1}));
    QCOMPARE(d.dialogs.count(), 0);

    // A refusal keeps the numbers; a channel the station does not hold has no port.
    d.station->processing()->setAnswer(19, ProcessingStandin::Answer::Refuse, 3);
    d.w()->SendPreprocSettings19(0x0a0b);
    QCOMPARE(Streaming().preproc19Numbers, (std::array<qint32, 2>{1, -1}));
    // This id is not in the record's channel map. Its message is the only one expected below, so
    // the refusal above must have shown none.
    d.w()->SendPreprocSettings19(0x7777);
    QCOMPARE(d.dialogs.texts(), QStringList({"Unable to connect to the preproc22"}));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestStreamingForms)
#include "tst_streaming_forms.moc"
