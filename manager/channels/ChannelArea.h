#pragma once
#include "ChannelFrames.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>

class QDialog;
class QListWidget;
class QToolButton;
class StreamSettingsForm;

// The stream values of one channel row, as its stream settings dialog left them.
struct StreamValues {
    quint8 streamingOn = 0;
    quint8 backup = 0;
    qint32 codec = 1;              // "AAC+"
    qint32 bitRate = 1;            // "64"
    qint32 protocol = 2;           // "IceCast"
    qint32 streamPort = 8000;
    QString host;                  // as entered; resolved when it is sent
    QByteArray streamName = "stream";
    QByteArray organisationTag = "JUX Labs Radio";
};

// State of the channel side of the main window, beside the window: the channel
// rows' shared values, the dialogs the window keeps, and the values the tuning
// screen reads when it opens for a row. GUI thread only.
struct ChannelArea {
    // Channel table
    int ChannelRowCount = 0;            // rows added since the table was last cleared
    QStringList RowSampleRates;         // per row: "32000", "44100", "48000" or empty
    int SampleRateRow = -1;             // row of the sample-rate question opened last
    bool channelAreaFlag = false;       // set while the station's channels are shown
    QList<quint64> channelIds;          // the selected station's channels
    QList<QPointer<QToolButton>> playButtons;
    // The network-interface query: count and the two records.
    int interfaceCount = 0;
    std::array<QByteArray, 2> interfaces;

    // Starting and stopping
    bool stopFlag = false;
    QPointer<QDialog> stopQuestion;
    QPointer<QDialog> sampleRateDialog;
    QPointer<QListWidget> sampleRateList;
    QPointer<QToolButton> sampleRateOk;
    bool sampleRateChosen = false;      // OK of the question stored a rate

    // Stream settings: the form opened last and its row; the values of each row.
    QPointer<StreamSettingsForm> streamForm;
    int streamRow = -1;
    QHash<int, StreamValues> rowStreams;
    bool streamLeaving = false;         // the panel's close steps are running

    // Profiles of the rows
    int FactoryPresetCount = 0;
    QList<QByteArray> FactoryPresets;   // names; at most 500
    QList<QByteArray> ProfileNameChangesFrom;
    QList<QByteArray> ProfileNameChangesTo;

    // Configuration files and the delete question
    int PendingDeleteRow = -1;
    quint64 PendingDeleteChannelID = 0;
    QString ChannelConfigToLoad;
    QString loadedFileName;             // the file part of ChannelConfigToLoad
    bool loadingFromFile = false;       // no job of this window sets these flags
    bool fileLoadPending = false;
    bool deletingChannels = false;
    bool stoppingChannels = false;
    bool obtainingServerVersion = false;
    bool synchronisingProfiles = false;
    QByteArray loadingChannelName;      // the channel the loading job is at
    int loadingDots = 0;                // which dots the progress text shows next
    QPointer<QDialog> deleteQuestion;

    // Values the tuning screen reads when it opens for a row.
    int TuningRow = -1;
    qint64 TuningChannelID = 0;
    int TuningProfileIndex = 0;
    QByteArray TuningProfileName;
    QByteArray TuningInputDevice;
    QByteArray TuningOutputDevice;
    QString TuningChannelTip;
    QString TuningSampleRate;
    bool TuningScreenOpen = false;
};

ChannelArea &Channels();
// Back to the values at start (tests).
void ResetChannelArea();

// Opens the tuning screen for the row the tuning values name. The tuning screen
// installs it; until then opening does nothing.
using TuningScreenOpener = void (*)();
void SetTuningScreenOpener(TuningScreenOpener opener);
void InitTuningScreen();

// The names of the custom profiles in "CustomProfiles.jux" (count, then records
// of 4148 bytes whose name is the NUL-terminated text at 4096..4147), in file
// order. The count is bounded by the records the file holds. The folders and an
// empty file are made when missing.
QList<QByteArray> ReadCustomProfileNames();
QString CustomProfilesPath();
