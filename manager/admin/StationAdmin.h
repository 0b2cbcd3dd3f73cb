#pragma once
#include "AdminInfoRecord.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class AdminPanelDialog;
class CAdminDetails;
class CStationAlertEmailDetails;
class CreateUserDialog;
class DatabasePin;
class DatabaseTransaction;
class EditPhonebookDialog;
class EditProfileDialog;
class QWidget;
class WebBrowser;

// The station administration of the manager's main window: the administrator's
// sign-in with its stored details, the administrator panel, creating, adding,
// deleting and editing station users and their phonebooks, and the station e-mail
// alerts. The main window creates one at start-up (which builds the sign-in and
// e-mail dialogs and reads "AdminInfo.txt"), connects its "Admin Panel" menu entry
// to OnAdminPanel and its "Station Email Panel" entry to OnStationChangeEmailPanel,
// and deletes it with itself (which lets go of the database connections).
//
// Everything runs on the GUI thread, one statement after another, on the
// process-wide connections of CMySQLConnect. `window` parents the hidden web views
// of the account and alert requests.
class StationAdmin : public QObject
{
    Q_OBJECT
public:
    explicit StationAdmin(QWidget *window);
    ~StationAdmin() override;

    CAdminDetails *AdminDetails() const { return m_adminDetails; }
    CStationAlertEmailDetails *StationAlertEmailDetails() const { return m_emailDetails; }
    AdminPanelDialog *AdminPanel() const { return m_adminPanel; }
    CreateUserDialog *CreateUser() const { return m_createUser; }
    EditProfileDialog *EditProfile() const { return m_editProfile; }
    EditPhonebookDialog *EditPhonebook() const { return m_editPhonebook; }
    QString AdminInfoPath() const { return m_adminInfoPath; }
    const AdminInfoRecord &AdminInfo() const { return m_adminInfo; }

    // Builds a fresh panel for the station and runs it modally.
    void ShowAdminPanel(const QString &adminId, const QString &stationId);
    // Writes the user of the create-account form; called once its checks passed.
    void CreateStationUser();
    // Opens the edit-profile dialog for one user (an empty name opens nothing).
    void ShowEditProfileDialog(const QString &username);

public slots:
    // Sign-in and stored details
    void OnAdminPanel();
    void CheckAdminDetails();
    void ClearAdminDetails();
    // Panel
    void OnCreateUserHelp();
    void OnHostAddUser();
    void OnLoginDialogOK();
    void OnLoginDialogCancel();
    void OnHostDeleteUser();
    void OnHostModifyUser();
    // Profile and phonebook
    void OnEditProfileDialogCheckValues();
    void OnEditProfileDialogCancel();
    void OnManagePhonebook();
    void OnEditPhonebookAddList();
    void OnEditPhonebookRemoveList();
    void OnEditPhonebookSaveChanges();
    void OnEditPhonebookDialogCancel();
    // Station e-mail alerts
    void OnStationChangeEmailPanel();
    void ChangeStationEmail();
    void CloseStationEmailPanel();

private:
    // What became of a creation: stopped before its writes (its ID taken by another
    // user: Exists), failed (nothing of it in the database), created, or not known
    // (its COMMIT went out and the server could not tell in time).
    enum class Creation { Stopped, Exists, Failed, Created, Unknown };
    // The fields of the create-account form as typed, and the random `ha1b` piece
    // the creation writes with them, which tells its user's row from any other.
    struct NewUser {
        QString id, password, email, stationId, firstName, lastName;
        QString ha1b;
    };
    // The variants write `user` on their server, making its `ha1b`, in one session
    // of the first connection.
    Creation CreateGlobalUser(NewUser &user);
    Creation CreateNorthAmericaUser(NewUser &user);
    // Their steps inside that session; `made`: the creation made the user's
    // phonebook table `table`.
    Creation WriteGlobalUser(NewUser &user, const QString &table, bool *made);
    Creation WriteNorthAmericaUser(NewUser &user);
    // Commits a creation's rows; a COMMIT whose answer was lost is Unknown, for
    // SettleLostCreation.
    static Creation CommitCreation(DatabaseTransaction &rows);
    // The session of a creation whose connection was lost, and which ended as
    // `outcome`: ends it and tells what the database holds. `madeTable`: the
    // phonebook table the creation made, if any.
    static Creation SettleLostCreation(DatabasePin &session, const NewUser &user, Creation outcome,
                                       const QString &madeTable);
    // The administrator's check on the chosen server; true with the panel's
    // administrator and station when it passed.
    bool SignInChecked(const QString &id, const QString &password, const QString &label, QString *admin,
                       QString *station);
    static void Inform(const QString &text, int milliseconds = -1);
    void AddedToPhonebooks(const QString &newId, const QString &firstName, const QString &lastName);
    void ShowUserCount();
    // The account service's answer to a deletion request, within the wait or later.
    // `pressWaits`: the Delete User press that asked waits for this end; otherwise
    // the request ended on its own, with nobody asking for a wait.
    void FinishDeletion(const QString &user, bool pressWaits);
    // A user the station no longer has, however that came to be known.
    void Deleted(const QString &user, const QString &stationId, const QString &adminLabel);
    QString CurrentTimeText();

    QPointer<QWidget> m_window;
    CAdminDetails *m_adminDetails = nullptr;
    CStationAlertEmailDetails *m_emailDetails = nullptr;
    QString m_adminInfoPath;
    AdminInfoRecord m_adminInfo;

    AdminPanelDialog *m_adminPanel = nullptr;
    CreateUserDialog *m_createUser = nullptr;
    EditProfileDialog *m_editProfile = nullptr;
    EditPhonebookDialog *m_editPhonebook = nullptr;

    // The open panel's station and administrator.
    QString m_stationId;
    QString m_adminId;
    // The values the edit-profile dialog accepted.
    QString m_editedFirstName;
    QString m_editedLastName;
    QString m_editedEmail;
    bool m_profileChanged = false;
    QString m_editedUser;              // whose profile the edit-profile dialog shows
    // The user whose phonebook dialog is open, and the contacts moved back into the
    // phonebook while it is.
    QString m_phonebookUser;
    QString m_phonebookTable;   // its table as the database confirmed it, quoted; empty when unusable
    QStringList m_restoredContacts;

    // Deletion requests whose answer had not come when their wait ended, by user:
    // the answer still finishes the deletion when it comes, and Delete User pressed
    // again for the user says so rather than asking a second time.
    struct PendingDeletion {
        QPointer<WebBrowser> view;
        QString stationId;
        QString adminLabel;     // the panel's administrator label when it was asked
        bool waitedFor = false; // a press waits for it now and finishes it
        bool afterUnanswered = false; // an earlier request for the user went unanswered
    };
    QHash<QString, PendingDeletion> m_deletions;
    // Users whose deletion request went without an answer: the service may have
    // carried it out since, so the next Delete User looks first.
    QSet<QString> m_unanswered;
};
