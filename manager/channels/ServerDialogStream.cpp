// The stream settings dialog of a channel row. A configured channel takes the
// values into its record when the dialog closes; every row keeps its own values,
// which a later start of that row sends.

#include "ChannelArea.h"
#include "DialogSeam.h"
#include "PortText.h"
#include "Separators.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationMessage.h"
#include "StreamSettingsForm.h"
#include "WaitSign.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHostAddress>
#include <QHostInfo>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

#include <utility>

namespace {

// The message belongs to the settings form the user works in, while one is open:
// a message of the main window would bring the main window up over that form.
void information(QWidget *window, const QString &text)
{
    QWidget *form = QApplication::activeModalWidget();
    DialogSeam::messageBox(QMessageBox::Information, form && form->isVisible() ? form : window,
                           QStringLiteral("ORVI Manager"), text);
}

void fillInterfaces(QComboBox *box, const ChannelArea &a)
{
    for (int i = 0; i < qBound(0, a.interfaceCount, 2); ++i)
        box->addItem(QString::fromLatin1(FixedText::Of(a.interfaces[size_t(i)].mid(260, 260))));
}

}

void ServerDialog::OpenStreamingSettingsPanel()
{
    ChannelArea &a = Channels();
    const ServerInfo *station = SelectedStation();
    if (!station)
        return;
    delete a.streamForm;
    auto *form = new StreamSettingsForm;
    a.streamForm = form;
    const int row = sender() ? sender()->property("ROWNUM").toInt() : -1;
    a.streamRow = row;

    QLineEdit *name = ChannelNameField(row);
    if ((station->modelText.contains("7305") || station->modelText.contains("7315")
         || station->modelText.contains("7361"))
        && name && name->text() == QLatin1String("path1"))
        return;
    const quint64 id = ChannelIdOfRow(row);
    connect(form->qStreamingcheckBox, &QCheckBox::stateChanged, this, &ServerDialog::BackupStream);

    auto *play = qobject_cast<QToolButton *>(ChannelCell(row, PlayColumn));
    if (play && play->text() == QLatin1String("@")) {
        form->qStreamingcheckBox->setChecked(true);
        fillInterfaces(form->qStreamingInterfaceComboBox, a);
        form->coedccomboBox->setCurrentIndex(1);
        form->bitratecomboBox->setCurrentIndex(1);
        form->portlineEdit->setText(QStringLiteral("8000"));
        form->protocolcomboBox->setCurrentIndex(2);
        form->IpaddresslineEdit->setText(StreamDefaults::NewChannelHost());
        form->StreamNameEdit->setText(QStringLiteral("stream"));
        form->StreamNameEdit->setEnabled(true);
        form->StreamNameEdit_2->setText(QStringLiteral("mp3 128 kbps"));
        form->StreamNameEdit_2->setEnabled(false);
        form->StreamTag->setText(QStringLiteral("JUX Labs Radio"));
        form->StreamTag->setEnabled(true);
        form->qStreamingcheckBox->setChecked(false);
        // A row not started yet shows what was last chosen for it.
        if (a.rowStreams.contains(row)) {
            const StreamValues v = a.rowStreams.value(row);
            form->qStreamingcheckBox->setChecked(v.streamingOn != 0);
            form->qMP3StreamingcheckBox->setChecked(v.backup != 0);
            form->coedccomboBox->setCurrentIndex(v.codec);
            form->bitratecomboBox->setCurrentIndex(v.bitRate);
            form->portlineEdit->setText(QString::number(v.streamPort));
            form->protocolcomboBox->setCurrentIndex(v.protocol);
            form->IpaddresslineEdit->setText(v.host);
            form->StreamNameEdit->setText(QString::fromLatin1(v.streamName));
            form->StreamTag->setText(QString::fromLatin1(v.organisationTag));
        }
    } else {
        const ChannelInfo record = station->channels.value(id);
        form->qStreamingcheckBox->setChecked(record.streamingOn == 1);
        form->StreamNameEdit_2->setEnabled(false);
        form->qMP3StreamingcheckBox->setChecked(record.backupStream == 1);
        if (a.interfaceCount == 0)
            form->qStreamingInterfaceComboBox->addItem(QStringLiteral("Default Ethernet Interface"));
        fillInterfaces(form->qStreamingInterfaceComboBox, a);
        form->coedccomboBox->setCurrentIndex(record.codec);
        form->bitratecomboBox->setCurrentIndex(record.bitRate);
        form->protocolcomboBox->setCurrentIndex(record.protocol);
        form->portlineEdit->setText(QString::number(record.streamPort));
        form->IpaddresslineEdit->setText(QString::fromLatin1(record.streamHost));
        if (record.protocol == 2)
            form->StreamNameEdit->setText(record.streamName.isEmpty() ? QStringLiteral("stream")
                                                                      : QString::fromLatin1(record.streamName));
        form->StreamTag->setEnabled(true);
        form->StreamTag->setText(QString::fromLatin1(record.organisationTag));
    }
    connect(form->qOkStreamingButton, &QToolButton::clicked, this, &ServerDialog::CloseStreamingPanel);
    connect(form->closeTb, &QToolButton::clicked, this, &ServerDialog::CloseStreamingPanel);
    // Escape and a close request of the window system store the values too.
    form->SetCloseSteps([this] { CloseStreamingPanel(); });
    connect(form->portlineEdit, &QLineEdit::editingFinished, this, &ServerDialog::ValidatePort);
    DialogSeam::exec(form, QStringLiteral("Streaming Panel"));
}

void ServerDialog::CloseStreamingPanel()
{
    ChannelArea &a = Channels();
    StreamSettingsForm *form = a.streamForm;
    if (!form)
        return;
    // The port field loses the keyboard to a message of the leaving, or as the
    // panel goes, which ends its editing: its own check keeps quiet meanwhile.
    const QScopedValueRollback<bool> leaving(a.streamLeaving, true);
    if (form->StreamNameEdit->text().isEmpty()) {
        information(this, QStringLiteral("Please specify stream name"));
        return;
    }
    // A character beyond Latin-1 would be stored and sent as "?": it keeps the
    // dialog open with its message, as a missing name does. (A port that is not
    // a number is told by the field itself as editing ends, and stands for the
    // default port.)
    const std::pair<QLineEdit *, const char *> texts[] = {
        {form->IpaddresslineEdit, "IpAddress"}, {form->StreamNameEdit, "AAC/MP3 Stream Name"},
        {form->StreamTag, "Organisation Tag"}};
    for (const auto &[edit, field] : texts) {
        if (const QString refusal = Separators::beyondLatin1RefusalText(QString::fromLatin1(field), edit->text());
            !refusal.isEmpty()) {
            information(this, refusal);
            edit->setFocus();
            return;
        }
    }
    // One name for the stream: the start carries 20 bytes of it, the record and
    // the restart the whole. A longer name typed here would start under another
    // name than it restarts under. (A name the station reported, left as it is,
    // goes back as it came: only restarts carry it.)
    if (form->StreamNameEdit->isModified()
        && form->StreamNameEdit->text().size() > ChannelFrames::StartStreamNameSize) {
        information(this, Separators::lengthRefusalText(QStringLiteral("AAC/MP3 Stream Name"),
                                                        ChannelFrames::StartStreamNameSize));
        form->StreamNameEdit->setFocus();
        return;
    }
    // A number that names no port would reach the station as typed.
    if (PortText::NoPort(form->portlineEdit->text())) {
        information(this, QStringLiteral("Please enter a valid Port Number"));
        if (a.streamForm == form)
            form->portlineEdit->setFocus();
        return;
    }
    StreamValues v;
    v.streamingOn = form->qStreamingcheckBox->isChecked() ? 1 : 0;
    v.backup = form->qMP3StreamingcheckBox->isChecked() ? 1 : 0;
    v.codec = form->coedccomboBox->currentIndex();
    v.bitRate = form->bitratecomboBox->currentIndex();
    v.protocol = form->protocolcomboBox->currentIndex();
    v.streamPort = form->portlineEdit->text().toInt();
    if (v.streamPort == 0)
        v.streamPort = 8000;
    v.host = form->IpaddresslineEdit->text();
    v.streamName = form->StreamNameEdit->text().toLatin1();
    v.organisationTag = form->StreamTag->text().toLatin1();
    a.rowStreams.insert(a.streamRow, v);

    ServerInfo *station = SelectedStation();
    const quint64 id = ChannelIdOfRow(a.streamRow);
    if (station && station->channels.contains(id)) {
        ChannelInfo record = station->channels.value(id);
        QByteArray host = ResolveStreamHost(v.host).toLatin1();
        // No host, or one that counts as unknown, names the default server, as
        // a start does: the channel's next restart names a server too.
        if (host.isEmpty())
            host = StreamDefaults::ServerAddress().toLatin1();
        if (record.state == ChannelInfo::Running
            && (record.protocol != v.protocol || record.streamingOn != v.streamingOn
                || record.streamPort != v.streamPort || record.streamHost != host.left(ChannelInfo::HostSize - 1)
                || record.streamName != v.streamName.left(ChannelInfo::StreamNameSize) || record.codec != v.codec
                || record.bitRate != v.bitRate || record.backupStream != v.backup
                || record.organisationTag != v.organisationTag.left(ChannelInfo::TagSize))) {
            OnRunningStreamChanged(a.streamRow);
            OnRunningStreamChanged2(a.streamRow);
        }
        record.streamingOn = v.streamingOn;
        record.codec = v.codec;
        record.bitRate = v.bitRate;
        record.streamPort = v.streamPort;
        record.protocol = v.protocol;
        record.streamHost = host.left(ChannelInfo::HostSize - 1);
        record.streamName = v.streamName.left(ChannelInfo::StreamNameSize);
        record.backupStream = v.backup;
        record.organisationTag = v.organisationTag.left(ChannelInfo::TagSize);
        record.streamingInterface.clear();
        station->channels.insert(id, record);
    }
    form->CloseNow();
}

QString ServerDialog::ResolveStreamHost(const QString &host)
{
    if (!host.isEmpty()) {
        const QHostInfo info = WaitSign::lookUpHost(host);
        for (const QHostAddress &address : info.addresses())
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
    }
    // Unresolved here, the text goes as typed (the station may know the name)
    // only where the host field holds it whole with its terminating zero: a cut
    // name would lead the stream elsewhere, so such a host counts as unknown.
    return ValidateIP(host) && host.toLatin1().size() < ChannelInfo::HostSize ? host : QString();
}

QString ServerDialog::LookupHostName(const QString &address)
{
    const QHostInfo info = WaitSign::lookUpHost(address);
    return info.error() == QHostInfo::NoError && info.hostName() != address ? info.hostName() : QString();
}

bool ServerDialog::ValidateIP(const QString &text)
{
    if (text.isEmpty())
        return false;
    // The leading decimal number of the text, as a C conversion reads it: 192 for
    // "192.168.1.10", 0 for text that starts with no number.
    const QString t = text.trimmed();
    int i = 0;
    const bool negative = i < t.size() && t.at(i) == '-';
    if (i < t.size() && (t.at(i) == '-' || t.at(i) == '+'))
        ++i;
    qlonglong number = 0;
    for (; i < t.size() && t.at(i).isDigit() && number <= 255; ++i)
        number = number * 10 + t.at(i).digitValue();
    if (negative)
        number = -number;
    if (number < 0 || number > 255)
        return false;
    return !(text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128);
}

void ServerDialog::ValidatePort()
{
    ChannelArea &a = Channels();
    if (!a.streamForm)
        return;
    if (a.streamLeaving)
        return;
    if (PortText::Refused(a.streamForm->portlineEdit->text())) {
        information(this, QStringLiteral("Please enter a valid Port Number"));
        a.streamForm->portlineEdit->setFocus();
    }
}

void ServerDialog::BackupStream(int state)
{
    ChannelArea &a = Channels();
    if (a.streamForm)
        a.streamForm->StreamNameEdit_2->setText(state == Qt::Checked ? QStringLiteral("mp3 128 kbps")
                                                                     : QStringLiteral("null"));
}

void ServerDialog::SetServerIP(int) {}
