#pragma once
#include "PlainText.h"
#include "ProfileFile.h"
#include "TuningRequests.h"

#include <QAction>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>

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

// The structured form of a profile as the display reads it: the record's
// parameters by id (the volume and cut-off fields are scaled where they are read)
// and its name. After a load or save only the display's default floating-mode
// offsets change it; the record, and so the file, keeps its own values.
struct ProfileEntry {
    QByteArray name;
    std::array<float, ProfileFile::ParameterCount> values{};
    int profileType = 0;       // factory presets only; 4 is Auto
    int bandLayoutIndex = 0;   // records do not fill it: the first layout ("24")

    static ProfileEntry FromRecord(const ProfileFile::Record &record);
};

// The custom-profile store: the records as the last load read them, kept in step
// with the file by save and remove; entry i is the structured form of record i.
struct ProfilesFromFile {
    int count = 0;   // records read by the last load; save and remove leave it
    QVector<ProfileFile::Record> records;
    QVector<ProfileEntry> entries;
};

// A profile's entry of the profile menu: it shows the name as the file holds it
// ("&" marks no shortcut) and keeps the name for the requests.
class MenuAction : public QAction
{
public:
    MenuAction(const QByteArray &name, QObject *parent)
        : QAction(PlainText::NoShortcut(QString::fromLatin1(name)), parent), profileName(name)
    {
    }
    const QByteArray profileName;
};

// The tuning screen's own state beside the window, the custom-profile store
// among it. GUI thread only.
struct TuningCore : ProfilesFromFile {
    // Factory presets, before the custom profiles in the numbering. None exist:
    // the table holds only blank entries a display of a preset number asks for.
    QVector<ProfileEntry> factoryPresets;
    QList<QPointer<QAction>> presetActions;   // the presets' menu entries; none
    // The profile on the controls: a custom entry or a factory entry, by index.
    enum class Shown { None, Custom, Factory } shown = Shown::None;
    int shownIndex = -1;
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
    // Set while the save question is shown for a profile switch: answering it then
    // leaves the screen open.
    bool switchPending = false;
    bool modificationConfirmed = false;
    bool channelRunning = true;
    double selectedChannelId = 0;
    QList<QPointer<QAction>> channelEntries;   // at most 50
    bool inputSettingsFlag = false;
    bool closeWired = false;           // the close button leads out
    bool mouseEvent = false;           // the window's own press or move is being handled
    bool presetLimit24 = false;        // restricted model: no 24-band preset
    // Set by the station version probe for stations whose processing program
    // lacks the input-filter sections; nothing else sets it.
    bool stationVersionFlag = false;
};

TuningCore &Tuning();

// The tuned channel's record in the selected station, or null.
ChannelInfo *TunedChannel();
// The tuned channel's sample rate in Hz, from its record's sample-rate index (0
// 32000, 1 44100, 2 48000). Without a record, or with an index outside these, the
// rate of the channel row the screen was opened from; 48000 when that is none of
// the three either.
int TunedChannelSampleRate();
// The notice of a select the processing program refused as unknown: the styled
// "ORVI Manager" box of the channel table, run modally on `parent`.
void ShowProfileNotFound(QWidget *parent);
// True for model texts containing "7305" or "7315".
bool IsRestrictedModel(const ServerInfo *station);
// One request to the tuned channel's processing program. A channel the station
// does not list gets nothing sent (NotConnected, socket error 0, `tried` false);
// every other request is an exchange (`tried` true), and a port no connection can
// reach (0, or above 65535) fails as a connection that is refused.
TuningRequests::Outcome SendToTunedChannel(TuningRequests::Code code, const QByteArray &payload = QByteArray(),
                                           bool *tried = nullptr);
