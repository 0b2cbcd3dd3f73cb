// The streaming slots of the main window: the per-codec slots that have nothing
// to do, the HTTP push form's port check, and the HLS stream settings that go
// to the station's service (messages 12 and 29) and to the channel's processing
// program (requests 10 and 26) with the streaming password.

#include "ChannelArea.h"
#include "ChannelRequests.h"
#include "DialogSeam.h"
#include "HlsFrames.h"
#include "PortText.h"
#include "ServerDialog.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StationLists.h"
#include "StreamingArea.h"
#include "StreamingForms.h"
#include "StreamingPasswordFile.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

namespace {

// The message belongs to the settings form the user works in, while one is open:
// a message of the main window would bring the main window up over that form.
void information(QWidget *window, const QString &text)
{
    QWidget *form = QApplication::activeModalWidget();
    DialogSeam::messageBox(QMessageBox::Information, form && form->isVisible() ? form : window,
                           QStringLiteral("ORVI Manager"), text);
}

// The password of the file when it can be read; the one read last otherwise.
void readStreamingPassword()
{
    QByteArray word;
    if (StreamingPasswordFile::Read(&word))
        Streaming().StreamingPassword = word;
}

// One frame to the station's service or to the channel's processing program,
// whose acknowledgement is read and not acted on. The exchange runs beside the
// window, which shows that it waits, so it works on its own copy of the
// station's address. False when the peer took no connection.
enum class Ack { Service, Channel };
bool sendFrame(const QString address, int port, const QByteArray &stationId, const QByteArray &frame, Ack ack)
{
    bool connected = false;
    WaitSign::runBlocking([&] {
        ServiceClient client;
        connected = ChannelRequests::Connect(client, address, port, stationId);
        if (!connected)
            return;
        client.Send(frame);
        quint32 value = 0;
        if (ack == Ack::Channel)
            client.RecvChannelAck(&value);
        else
            client.RecvAck(&value);
        client.Close();
    });
    return connected;
}

}

// --- Per-codec streaming slots: the stream settings that reach a station are the
// ones of the stream settings dialog, so these have nothing to do. -----------------

void ServerDialog::OpenStreamingSettingsPanelHLS() {}
void ServerDialog::SaveChangesForStreamingParams() {}
void ServerDialog::CancelChangesForStreamingParams() {}
bool ServerDialog::CheckChangesForStreamingParams()
{
    return false;
}
void ServerDialog::OnSettingsShowSelected(QListWidgetItem *) {}
void ServerDialog::UpdateActiveStreamParams(ChannelInfo) {}
void ServerDialog::UpdateHTTPInfoParams(ChannelInfo) {}
void ServerDialog::ShowMP3Settings(int, bool) {}
void ServerDialog::ShowAACSettings(int, bool) {}
void ServerDialog::ShowCommonSettings(int, bool) {}
void ServerDialog::ShowOtherDistributionSettings(int, bool) {}
void ServerDialog::SetBitRateList(int) {}
void ServerDialog::SaveCommonSettings() {}
void ServerDialog::SaveAACSettings() {}
void ServerDialog::SaveMP3Settings() {}
void ServerDialog::SaveOtherDistSettings() {}
void ServerDialog::SetCodec() {}
void ServerDialog::AACLocalDistStatus(int) {}
void ServerDialog::MP3LocalDistStatus(int) {}
int ServerDialog::GetAACEncodings()
{
    return 0;
}
void ServerDialog::SetAACEncodingSettings(int) {}
void ServerDialog::ChangeAACEncodings(bool) {}
void ServerDialog::SetStreamSettings(bool) {}
void ServerDialog::SetAACSettings(bool) {}
void ServerDialog::SetStreamSettingsMP3(bool) {}
void ServerDialog::SetMP3EncodingSettings(int) {}
void ServerDialog::SetMP3Settings(bool) {}

void ServerDialog::ValidateHttpPort()
{
    QLineEdit *port = m_pHttpInfoDialog ? m_pHttpInfoDialog->findChild<QLineEdit *>(QStringLiteral("qHttpServerPort"))
                                        : nullptr;
    if (!port)
        return;
    if (PortText::Refused(port->text())) {
        information(this, QStringLiteral("Please enter a valid Port Number"));
        port->setFocus();
    }
}

// --- HLS stream settings ---------------------------------------------------------------

int ServerDialog::UpdateStreamingInfoHLS(int rownum)
{
    readStreamingPassword();
    const StreamingArea &s = Streaming();
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const quint64 id = ChannelIdOfRow(rownum);
    const QByteArray frame = HlsFrames::ServiceStreamValues(stationId, id, s.hlsValues, s.StreamingPassword);
    if (!sendFrame(m_selectedAddress, m_selectedPort, stationId, frame, Ack::Service)) {
        information(this, QStringLiteral("DEVICE:Unable to connect to the service"));
        return 1;
    }
    return 1;
}

namespace {
int processingPortOf(const ServerInfo *station, quint64 id)
{
    return station ? station->channels.value(id).processingPort : 0;
}
}

void ServerDialog::UpdateStreamingInfoAtRTPPHLS(int rownum)
{
    readStreamingPassword();
    const StreamingArea &s = Streaming();
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const quint64 id = ChannelIdOfRow(rownum);
    const QByteArray frame = HlsFrames::PreprocStreamValues(stationId, id, s.hlsValues, s.StreamingPassword);
    if (!sendFrame(m_selectedAddress, processingPortOf(SelectedStation(), id), stationId, frame, Ack::Channel)) {
        information(this, QStringLiteral("DEVICE:Unable to connect to the preproc"));
        return;
    }
}

void ServerDialog::SendHlsSettingsToService(int row)
{
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const QByteArray frame = HlsFrames::ServiceSettings(stationId, ChannelIdOfRow(row), Streaming().hlsBlocks);
    if (!sendFrame(m_selectedAddress, m_selectedPort, stationId, frame, Ack::Service)) {
        information(this, QStringLiteral("DEVICE:Unable to connect to the service"));
        return;
    }
}

void ServerDialog::SendHlsSettingsToPreproc(int row)
{
    const QByteArray stationId = m_selectedStationId.toLatin1();
    const quint64 id = ChannelIdOfRow(row);
    const QByteArray frame = HlsFrames::PreprocSettings(stationId, id, Streaming().hlsBlocks);
    if (!sendFrame(m_selectedAddress, processingPortOf(SelectedStation(), id), stationId, frame, Ack::Channel)) {
        information(this, QStringLiteral("DEVICE:Unable to connect to the preproc"));
        return;
    }
}

void ServerDialog::CloseStreamingPanelHLS()
{
    StreamingArea &s = Streaming();
    if (!s.hlsForm)
        return;
    if (s.hlsForm->StreamNameEdit->text().isEmpty()) {
        information(this, QStringLiteral("Please specify stream name"));
        return;
    }
    const int row = Channels().streamRow;
    const quint64 id = ChannelIdOfRow(row);
    ServerInfo *station = SelectedStation();
    if (station && station->channels.contains(id)) {
        ChannelInfo record = station->channels.value(id);
        SaveCommonSettings();
        SaveAACSettings();
        SaveMP3Settings();
        SaveOtherDistSettings();
        // A block or stream values that cannot travel whole are sent nowhere and
        // stored nowhere, so the station and the record never disagree.
        QString error;
        bool fit = HlsFrames::CheckStreamValues(s.hlsValues, &error);
        for (const HlsSettingsBlock &block : s.hlsBlocks)
            fit = fit && HlsFrames::CheckBlock(block, &error);
        if (!fit) {
            information(this, QStringLiteral("The HLS settings were not sent: ") + error);
            return;
        }
        const int sent = UpdateStreamingInfoHLS(row);
        UpdateStreamingInfoAtRTPPHLS(row);
        SendHlsSettingsToService(row);
        SendHlsSettingsToPreproc(row);
        if (sent != 0) {
            HlsFrames::Store(record, s.hlsValues, s.hlsBlocks);
            station->channels.insert(id, record);
        }
    } else {
        SaveCommonSettings();
        SaveAACSettings();
        SaveMP3Settings();
        SaveOtherDistSettings();
    }
    s.hlsForm->dialog->close();
}
