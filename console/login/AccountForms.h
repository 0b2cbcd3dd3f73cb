#pragma once
#include "LocalFiles.h"
#include "ValueRecords.h"

#include "ui_AddContactForm.h"
#include "ui_AddServerForm.h"
#include "ui_AdminPanelForm.h"
#include "ui_AuthorizeUserForm.h"
#include "ui_CreateAccountForm.h"
#include "ui_EditPhonebookForm.h"
#include "ui_EditProfileForm.h"
#include "ui_ForgotPasswordForm.h"
#include "ui_SearchIdForm.h"

#include <QList>
#include <QString>
#include <optional>

class QDialog;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

// Form holders: each owns a parentless dialog with its designer form on it. The
// widgets are the form's members, named by their object names; the main window
// connects their signals. Deleting a holder deletes its dialog and widgets.

// What the account forms need to know of the main window.
struct AccountContext {
    bool localLoginMode = false;
    ServerHostList hosts;       // the main window's server list
    QString picturesFolder;     // the user pictures folder; empty: no picture is stored
};

// The profile picture as the console keeps it. Mode 0 (full) writes `destination`
// as a progressive JPEG of quality 35 within 100 x 75 and reports 1 when it did;
// mode 1 (thumbnail) converts nothing and reports 0, as does a source that is no
// readable image.
int ConvertProfilePicture(int mode, const QString &source, const QString &destination);

class CreateAccountForm : public Ui_qCreateUserDialog
{
public:
    explicit CreateAccountForm(const ServerHostList &hosts = ServerHostList());
    ~CreateAccountForm();
    CreateAccountForm(const CreateAccountForm &) = delete;
    CreateAccountForm &operator=(const CreateAccountForm &) = delete;

    // The checks behind "Create": resets the hints, then stops at the first field
    // that fails. True when every field passes.
    bool CheckEntries();
    // Creates nothing (the console has no database client) and says so.
    void CreateAccount(const AccountContext &context);

    QString EnteredUserID;
    QString EnteredFirstName;
    QString EnteredLastName;
    QDialog *dialog = nullptr;

private:
    void FillServerList(const ServerHostList &hosts);
    void SetInitialHints();
};

class ForgotPasswordForm : public Ui_qForgotPasswordDialog
{
public:
    explicit ForgotPasswordForm(const ServerHostList &hosts = ServerHostList());
    ~ForgotPasswordForm();
    ForgotPasswordForm(const ForgotPasswordForm &) = delete;
    ForgotPasswordForm &operator=(const ForgotPasswordForm &) = delete;
    void FillServerList(const ServerHostList &hosts);
    QDialog *dialog = nullptr;
};

class AuthorizeUserForm : public Ui_qAuthorizeUserDialog
{
public:
    AuthorizeUserForm();
    ~AuthorizeUserForm();
    AuthorizeUserForm(const AuthorizeUserForm &) = delete;
    AuthorizeUserForm &operator=(const AuthorizeUserForm &) = delete;
    QDialog *dialog = nullptr;
};

class AddServerForm : public Ui_AddServerDialog
{
public:
    AddServerForm();
    ~AddServerForm();
    AddServerForm(const AddServerForm &) = delete;
    AddServerForm &operator=(const AddServerForm &) = delete;
    QDialog *dialog = nullptr;
};

class AddContactForm : public Ui_qAddUserDialog
{
public:
    AddContactForm();
    ~AddContactForm();
    AddContactForm(const AddContactForm &) = delete;
    AddContactForm &operator=(const AddContactForm &) = delete;
    QDialog *dialog = nullptr;
};

// One member of the station, as the administrator panel lists it.
struct StationMemberRecord {
    QString userName, firstName, lastName;
};

class AdminPanelForm : public Ui_qAdminPanelDialog
{
public:
    AdminPanelForm();
    ~AdminPanelForm();
    AdminPanelForm(const AdminPanelForm &) = delete;
    AdminPanelForm &operator=(const AdminPanelForm &) = delete;
    QList<StationMemberRecord> members;
    QDialog *dialog = nullptr;
};

class SearchIdForm : public Ui_qDispDialog
{
public:
    SearchIdForm();
    ~SearchIdForm();
    SearchIdForm(const SearchIdForm &) = delete;
    SearchIdForm &operator=(const SearchIdForm &) = delete;

    // The contact chosen with ADD: `given` (or a fresh profile when none is given)
    // with its name set to the selection label's text and its identity to the text
    // of `phone`. None when the dialog was left otherwise.
    std::optional<friendsProfile> Search(const friendsProfile *given = nullptr) const;

    QDialog *dialog = nullptr;
    QTableWidget *spareTable = nullptr;
    QLabel *selectionLabel = nullptr;   // never shown; the search slots keep the chosen full name here
    bool Accepted = false;
    QTableWidgetItem *headerItems[3] = {nullptr, nullptr, nullptr};
};

class EditPhonebookForm : public Ui_qEditPhonebookDialog
{
public:
    EditPhonebookForm();
    ~EditPhonebookForm();
    EditPhonebookForm(const EditPhonebookForm &) = delete;
    EditPhonebookForm &operator=(const EditPhonebookForm &) = delete;
    QDialog *dialog = nullptr;
};

class EditProfileForm : public Ui_qEditProfileDialog
{
public:
    EditProfileForm();
    ~EditProfileForm();
    EditProfileForm(const EditProfileForm &) = delete;
    EditProfileForm &operator=(const EditProfileForm &) = delete;
    QDialog *dialog = nullptr;
};
