#pragma once
#include "ProfileFile.h"
#include "ProfileWorkers.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

class ManageProfilesUi;
class QAction;
class QTimer;

// One profile of a list of the profile management dialog.
struct ProfileListEntry {
    QString name;                  // the record's name, Latin-1
    bool onAir = false;            // a channel of a station uses a profile of this name
    ProfileFile::Record record;
};

// The profile management dialog: the custom profiles of this machine with their
// on-air marks, the stations of the server list with a status each, the archive
// merge and the station workers. Nothing in the manager creates one; whoever does
// calls CreateDialog and triggers its slots. GUI thread only, except the version
// probe, whose statuses come back queued.
class ProfileMgmtController : public QDialog
{
    Q_OBJECT
public:
    enum { MaxProfiles = 150, MaxStations = 100 };

    ProfileMgmtController();
    ~ProfileMgmtController() override;

    // Builds the form and connects its controls and the three timers.
    void CreateDialog();
    ManageProfilesUi *Form() const { return m_form.get(); }

    GetServerInfoThread &ServerInfoWorker() { return m_serverInfoWorker; }
    CServerVersionThread &VersionProbe() { return m_versionProbe; }
    CShowProfiles &ProfileListingWorker() { return m_profileListing; }
    CDeleteProfilesonAllStationsThread &DeleteWorker() { return m_deleteWorker; }
    CSynchProfilesonAllStationsThread &SynchWorker() { return m_synchWorker; }

    const QVector<ProfileListEntry> &LocalProfiles() const { return m_localProfiles; }
    const QStringList &StationStatuses() const { return m_stationStatuses; }
    // Writes one status (the version probe's reports land here) and shows it.
    void SetStationStatus(int index, const QString &status);
    int ViewMode() const { return m_viewMode; }
    QString SelectedStation() const { return m_selectedStation; }

    // The archive merge's steps.
    int FindListedProfile(const ProfileFile::Record &record) const;
    // Rewrites the custom-profile file with the archive merged in; false (file
    // unchanged) when it cannot be read whole or written.
    bool WriteMergedProfileFile(const QVector<ProfileFile::Record> &records, QString *error);

    // The station profile message (station message 20): the file time of the
    // custom-profile file and a profile name; true when the station accepted.
    bool SendStationProfileMessage(const QByteArray &name, int stationIndex);

    QTimer *DeleteProfileTimer() const { return m_deleteTimer; }
    QTimer *SynchTimer() const { return m_synchTimer; }
    QTimer *StationTimer() const { return m_stationTimer; }

public slots:
    void ShowProfileManagementDialog();
    void LoadProfileArchive();
    void closeProfileMgmtDialog();
    void deleteProfileTimerSlot();
    void SynchProfilesOnAllStations();
    void SynchProfilesOnAllStationsSlot();
    void DeleteStationProfileSlot();
    void DeleteCancel();
    void ShowProfiles();
    void UpdateDeleteStation(int state);

private slots:
    void ShowCompactProfileManagementView();
    void SelectAllProfiles();
    void SelectAllStations();
    void SynchProfiles();
    void SaveProfilesOnAllStations();
    void DeleteProfilesOnAllStations();
    void CreateProfileArchive();
    void SelectStations();
    void SynchCancel();
    void SynchReTry();

public:
    void ShowStationSelectionView();
    void BuildProfileRows();
    void BuildStationRows();
    void RefreshStationStatuses();
    void ShowProfileCount(const QString &text);
    void ShowErrorText(const QString &text);
    void ShowSuccessText(const QString &text);
    // Waits n seconds without leaving the caller; nothing calls it.
    void WaitSeconds(int n);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QString senderOption() const;
    // Names of the profiles the channels of the given stations (all: -1) use.
    QStringList profilesInUse(int stationIndex) const;
    void addProfileRow(int row, const ProfileListEntry &entry, int nameWidth);

    GetServerInfoThread m_serverInfoWorker;
    CServerVersionThread m_versionProbe;
    CShowProfiles m_profileListing;
    int m_viewMode = 0;                 // 0 profiles and stations, 1 station selection
    QString m_selectedStation;
    QStringList m_stationStatuses;      // one per entry of the server list
    QVector<ProfileListEntry> m_stationProfiles;   // nothing fills it
    int m_selectedStationIndex = 0;
    int m_previousStationIndex = -1;
    int m_profileRowCount = 0;
    int m_stationRowCount = 0;
    std::unique_ptr<ManageProfilesUi> m_form;
    QVector<ProfileListEntry> m_localProfiles;     // at most MaxProfiles
    bool m_dragging = false;
    QPoint m_dragOrigin;
    CDeleteProfilesonAllStationsThread m_deleteWorker;
    CSynchProfilesonAllStationsThread m_synchWorker;
    QTimer *m_deleteTimer = nullptr;
    QTimer *m_synchTimer = nullptr;
    QTimer *m_stationTimer = nullptr;
};

// The two menu entries the dialog's wiring listens to; nothing creates them.
extern QPointer<QAction> g_pSynchProfilesAction;
extern QPointer<QAction> g_pSelectStationsAction;
