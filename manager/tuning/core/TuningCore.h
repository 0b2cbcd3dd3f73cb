#pragma once
#include "ProfileFile.h"
#include "TuningRequests.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>

class QAction;
class QLineEdit;
class QWidget;
struct ChannelInfo;
struct ServerInfo;

// What the tuning screen reads of the main window: the selected station and the
// rows of its channel table.
struct TuningScreenLink {
    static ServerInfo *Station();
    static QString Address();
    static QByteArray StationId();
    static int RowCount();
    static quint64 RowChannelId(int row);
    static QLineEdit *NameField(int row);
    static QWidget *PlayButton(int row);
    static QPoint MainWindowPos();
    static void HideMainWindow();
};

// The tuning screen's own state beside the window. GUI thread only.
struct TuningCore {
    // The custom-profile store as read by the last load and kept by save and remove.
    QVector<ProfileFile::Record> records;
    bool cut = false;                  // the file held more than was loaded: no rewrite
    QString cutProblem;
    QList<QPointer<QAction>> customActions;
    QPointer<QAction> firstSeparator;
    QPointer<QAction> saveSeparator;   // new profiles are inserted in front of it
    QPointer<QAction> saveAction;
    int profileEntryCounter = 0;

    int currentProfile = 0;            // set on every selection
    int currentCustomProfile = 0;      // set only when a custom profile is shown
    bool currentIsCustom = false;
    bool modificationConfirmed = false;
    bool channelRunning = true;
    double selectedChannelId = 0;
    QList<QPointer<QAction>> channelEntries;   // at most 50
    bool inputSettingsFlag = false;
    bool closeWired = false;           // the close button leads out
};

TuningCore &Tuning();

// The tuned channel's record in the selected station, or null.
ChannelInfo *TunedChannel();
// True for model texts containing "7305" or "7315".
bool IsRestrictedModel(const ServerInfo *station);
// One request to the tuned channel's processing program. A channel the station
// does not list, or one without a usable port, gets nothing sent (NotConnected,
// socket error 0, `sent` false).
TuningRequests::Outcome SendToTunedChannel(TuningRequests::Code code, const QByteArray &payload = QByteArray(),
                                           bool *sent = nullptr);
