// The station IP settings panel of the main window: filled from the station's
// interface records, checked, and sent as station message 28; and processing
// request 19. Nothing in the manager opens the panel.

#include "ChannelArea.h"
#include "ChannelRequests.h"
#include "DialogSeam.h"
#include "NetworkSettings.h"
#include "ServerDialog.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StationLists.h"
#include "StreamingArea.h"
#include "StreamingForms.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Enabling touches no text: parts greyed out under DHCP stay in their edits, and SendIPSettings
// still reads them through Addresses().
void setPartsEnabled(IPSettingDialog &p, bool enabled)
{
    for (int r = 0; r < NetworkInterfaceRecord::AddressCount; ++r)
        for (QLineEdit *e : p.Row(r))
            e->setEnabled(enabled);
}

}

void ServerDialog::OpenIPSettingsPanel() {}
void ServerDialog::CancelGPIOSettings() {}
void ServerDialog::CloseGPIOPanel() {}

// Shows interface record 0 or 1. The record sets the radio buttons, and the buttons, not the
// record, then decide whether the edits are filled.
void ServerDialog::UpdateIPSettingsPanel(int index)
{
    IPSettingDialog *p = Streaming().ipPanel;
    // The index goes into the interfaces array as a size_t, where -1 would become a huge
    // subscript.
    if (!p || index < 0 || index > 1)
        return;
    QByteArray bytes = Channels().interfaces[size_t(index)];
    if (bytes.isEmpty())
        bytes = QByteArray(NetworkInterfaceRecord::Size, '\0');   // no interface query yet
    const auto record = NetworkInterfaceRecord::Decode(bytes);
    // A record that does not decode changes nothing: the panel keeps its earlier choice and texts.
    if (!record) {
        qInfo("IP settings: interface record %d holds %d bytes, not %d", index, int(bytes.size()),
              int(NetworkInterfaceRecord::Size));
        return;
    }
    // A dhcp value other than 0 or 1 sets neither button, so the earlier choice stands, which is
    // DHCP on a new panel.
    if (record->dhcp == 1)
        p->dhcpRadioButton->setChecked(true);
    else if (record->dhcp == 0)
        p->qStaticIPRadioButton->setChecked(true);
    if (p->dhcpRadioButton->isChecked()) {
        setPartsEnabled(*p, false);
    } else if (p->qStaticIPRadioButton->isChecked()) {
        setPartsEnabled(*p, true);
        for (int r = 0; r < NetworkInterfaceRecord::AddressCount; ++r) {
            const auto parts = NetworkSettings::Parts(record->addresses[size_t(r)]);
            const auto edits = p->Row(r);
            for (int k = 0; k < 4; ++k)
                edits[size_t(k)]->setText(parts[size_t(k)]);
        }
    }
}

// Follows the radio buttons without reloading the record, so parts typed before a switch to DHCP
// are still there after a switch back to static.
void ServerDialog::EnableIPLineEdit()
{
    IPSettingDialog *p = Streaming().ipPanel;
    if (!p)
        return;
    if (p->dhcpRadioButton->isChecked())
        setPartsEnabled(*p, false);
    else if (p->qStaticIPRadioButton->isChecked())
        setPartsEnabled(*p, true);
}

void ServerDialog::CancelIPSettingsPanel()
{
    if (IPSettingDialog *p = Streaming().ipPanel)
        p->dialog->close();
}

// Checks, sends, closes the panel, then hides the channels area. SendIPSettings reports a failure
// by message alone, so the panel closes after a failed connection as well.
void ServerDialog::CloseIPSettingsPanel()
{
    IPSettingDialog *p = Streaming().ipPanel;
    if (!p)
        return;
    // Only a static setting is checked; with DHCP chosen, half-filled edits do not hold up the
    // sending.
    if (p->qStaticIPRadioButton->isChecked() && !p->dhcpRadioButton->isChecked()) {
        // Every part a decimal number 0 to 255, so each address is an IPv4 address.
        for (int r = 0; r < NetworkInterfaceRecord::AddressCount; ++r)
            for (QLineEdit *e : p->Row(r))
                if (!NetworkSettings::IsAddressPart(e->text())) {
                    DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("Perceptual Tonemill"),
                                           QStringLiteral("Invalid IP entries/Switch to DHCP"));
                    return;
                }
    } else if (!p->dhcpRadioButton->isChecked()) {
        // With neither button chosen nothing is sent and the panel stays open.
        return;
    }
    SendIPSettings();
    p->dialog->close();
    HideChannelsArea();
}

void ServerDialog::SendIPSettings()
{
    IPSettingDialog *p = Streaming().ipPanel;
    if (!p)
        return;
    // The widgets are read before the exchange starts, so the code that runs beside the window
    // works on finished bytes only.
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const QByteArray request = NetworkSettings::Request(stationId, p->dhcpRadioButton->isChecked(),
                                                        p->qInterfaceComboBox->currentIndex(), p->Addresses());
    // The exchange runs beside the window, which shows that it waits. The
    // station answers nothing to this message.
    bool connected = false;
    // Address and port are captured by value, so the exchange does not depend on the selection
    // members; `connected` is captured by reference and read once runBlocking has returned.
    WaitSign::runBlocking([&, address = m_selectedAddress, port = m_selectedPort] {
        ServiceClient client;
        connected = ChannelRequests::Connect(client, address, port, stationId);
        if (connected)
            client.Send(request);
        client.Close();
    });
    if (!connected) {
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("DEVICE:Unable to connect to the service"));
        return;
    }
}

// Connects to the channel's processing port, sends the request, and takes the acknowledgement's
// value as the length of the answer that follows.
void ServerDialog::SendPreprocSettings19(qint64 channelId)
{
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const ServerInfo *station = SelectedStation();
    const quint64 id = quint64(channelId);
    // Looked up before the exchange, which then needs no access to the channel map; no selected
    // station or an unknown channel gives port 0.
    const int port = station && station->channels.contains(id) ? station->channels.value(id).processingPort : 0;
    // The exchange runs beside the window, which shows that it waits.
    bool connected = false;
    int error = 0;
    QByteArray reply;
    WaitSign::runBlocking([&, address = m_selectedAddress] {
        ServiceClient client;
        connected = ChannelRequests::Connect(client, address, port, stationId);
        error = client.LastError();
        if (!connected)
            return;
        client.Send(NetworkSettings::Request19(stationId, id));
        quint32 value = 0;
        // The minimum is taken before the cast to int: 8 stays 8, 4000 becomes 2500, and
        // 3000000000 cannot turn negative.
        if (client.RecvChannelAck(&value) && value > 0) {
            // The answer is read into a buffer of 2500 bytes.
            reply = client.Receive(int(qMin<quint32>(value, 2500)));
        }
        client.Close();
    });
    if (!connected) {
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("Unable to connect to the preproc") + QString::number(error));
        return;
    }
    // Without an answer the numbers of the previous one stay.
    if (!reply.isEmpty()) {
        const auto numbers = NetworkSettings::Reply19Numbers(reply);
        Streaming().preproc19Numbers = {numbers.first, numbers.second};
    }
}
