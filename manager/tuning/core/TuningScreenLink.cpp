/*
 * Connects the tuning screen to the main window's station and channel table, and sends requests
 * for the channel being tuned. Accessors that go through g_pServerDialog fall back to null, empty
 * or zero while that dialog does not exist. TunedChannel looks up Channels().TuningChannelID in
 * the selected station on each call; the sample rate and SendToTunedChannel both build on it. A
 * request takes its port from that channel and its address and station id from the dialog, then
 * makes one exchange.
 */
#include "TuningCore.h"

#include "ServerDialog.h"
#include "ServerInfo.h"
#include "ChannelArea.h"
#include "ChannelRowValues.h"
#include "ChannelRowWidgets.h"
#include "DialogSeam.h"
#include "StartScreenUi.h"
#include "ui_StartScreenDialog.h"

#include <QTableWidget>

ServerInfo *TuningScreenLink::Station()
{
    return g_pServerDialog ? g_pServerDialog->SelectedStation() : nullptr;
}

QString TuningScreenLink::Address()
{
    return g_pServerDialog ? g_pServerDialog->m_selectedAddress : QString();
}

QByteArray TuningScreenLink::StationId()
{
    return g_pServerDialog ? g_pServerDialog->m_selectedStationId.toLatin1() : QByteArray();
}

int TuningScreenLink::RowCount()
{
    return g_pServerDialog && g_StartScreenUi.channelsDetailsTable ? g_StartScreenUi.channelsDetailsTable->rowCount()
                                                                   : 0;
}

quint64 TuningScreenLink::RowChannelId(int row)
{
    return g_pServerDialog ? g_pServerDialog->ChannelIdOfRow(row) : 0;
}

QLineEdit *TuningScreenLink::NameField(int row)
{
    return g_pServerDialog ? g_pServerDialog->ChannelNameField(row) : nullptr;
}

QWidget *TuningScreenLink::PlayButton(int row)
{
    return g_pServerDialog ? g_pServerDialog->ChannelCell(row, ServerDialog::PlayColumn) : nullptr;
}

QPoint TuningScreenLink::MainWindowPos()
{
    return g_LastMainWindowPos;
}

void TuningScreenLink::HideMainWindow()
{
    if (g_pServerDialog)
        g_pServerDialog->hide();
}

TuningCore &Tuning()
{
    // Built on the first call and kept until the program ends, so callers all share one
    // TuningCore.
    static TuningCore core;
    return core;
}

ChannelInfo *TunedChannel()
{
    ServerInfo *station = TuningScreenLink::Station();
    if (!station)
        return nullptr;
    const auto it = station->channels.find(quint64(Channels().TuningChannelID));
    // The pointer leads into the station's own channel list and lasts only as long as that entry,
    // so look it up again rather than keep it.
    return it == station->channels.end() ? nullptr : &*it;
}

int TunedChannelSampleRate()
{
    // The channel's own rate wins. If its index has no text, the rate kept for the tuning is used,
    // provided the list of known rates holds it; 48000 is the last resort.
    if (const ChannelInfo *channel = TunedChannel()) {
        const QString rate = ChannelRates::TextOf(channel->sampleRateIndex);
        if (!rate.isEmpty())
            return rate.toInt();
    }
    if (ChannelRates::IndexOf(Channels().TuningSampleRate) >= 0)
        return Channels().TuningSampleRate.toInt();
    return 48000;
}

void ShowProfileNotFound(QWidget *parent)
{
    const QString text = QStringLiteral("Profile not found");
    ChannelNotice notice(parent, QRect(370, 300, 200, 100), text, QRect(30, 10, 200, 30));
    notice.AddButton(QStringLiteral("OK"), QRect(70, 60, 50, 20));
    DialogSeam::exec(&notice, text);
}

bool IsRestrictedModel(const ServerInfo *station)
{
    return station && (station->modelText.contains("7305") || station->modelText.contains("7315"));
}

TuningRequests::Outcome SendToTunedChannel(TuningRequests::Code code, const QByteArray &payload, bool *tried)
{
    const ChannelInfo *channel = TunedChannel();
    // A missing channel and a failed connection both come back as NotConnected; this flag is how
    // the caller tells them apart.
    if (tried)
        *tried = channel != nullptr;
    if (!channel) {
        qInfo("Tuning screen: the station lists no channel %lld; request %d not sent", Channels().TuningChannelID,
              int(code));
        return TuningRequests::Outcome();
    }
    // A port no connection can reach fails the exchange as a refused connection
    // does: the station client refuses it before any socket is made.
    return TuningRequests::Exchange(TuningScreenLink::Address(), channel->processingPort,
                                    TuningScreenLink::StationId(), quint64(Channels().TuningChannelID), code,
                                    payload);
}
