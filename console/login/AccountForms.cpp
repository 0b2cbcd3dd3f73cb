/*
 * Holds the account, contact and administration forms as plain objects that each create a QDialog,
 * set their widgets up in it and delete it when they go. The form for a new account does the most:
 * its entries are tested against a list of field checks, and a separate method then reads them,
 * writes the picture files and remembers the ID and names. The search form works with the main
 * screen, which copies a selected result into it, and turns its fields into a contact profile once
 * it has been accepted. A helper that shrinks pictures to small JPEG files stands apart from the
 * forms.
 */
#include "AccountForms.h"
#include "AccountStyle.h"
#include "FieldChecks.h"
#include "UnsentStatement.h"

#include "CMsgBox.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QUuid>

namespace {
const char *const NameHint = "Characters only";
const char *const NameHintAfterReset = "Charactes only";
// The hints serve both the first display and the reset in CheckEntries, so a field that passes
// goes back to its usual text.
const char *const OrviIdHint = "Length between 4 to 33 (characters and numbers only)";
const char *const PasswordHint = "Length between 5 to 25 (characters,numbers ,@,#,$,%,^,&,* only)";
const char *const EmailHint = "eg: john.smith@example.com";
}

// Returns 1 once the destination has been written and 0 in every other case. Only mode 0 converts;
// another mode returns 0 before a file is touched.
int ConvertProfilePicture(int mode, const QString &source, const QString &destination)
{
    if (mode != 0)
        return 0;
    QImageReader reader(source);
    const QImage image = reader.read();
    // A missing file and one that cannot be decoded both arrive here as a null image.
    if (image.isNull())
        return 0;
    // QSaveFile writes to a temporary file and replaces the destination only in commit(). Each
    // early return below therefore leaves an existing picture as it was.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    QImageWriter writer(&file, "jpg");
    writer.setQuality(35);
    writer.setProgressiveScanWrite(true);
    // Fits the picture into 100 x 75 without distorting it: 400 x 200 becomes 100 x 50 and 300 x
    // 300 becomes 75 x 75. Smaller pictures are enlarged by the same rule.
    if (!writer.write(image.scaled(100, 75, Qt::KeepAspectRatio, Qt::SmoothTransformation)))
        return 0;
    return file.commit() ? 1 : 0;
}

// ---- create account

CreateAccountForm::CreateAccountForm(const ServerHostList &hosts)
    : dialog(new QDialog)
{
    // Has to come first: the widgets used in the following lines exist only after setupUi().
    setupUi(dialog);
    // Hidden, yet still in use: CreateAccount saves the pixmap this label holds.
    qImageLabel->hide();
    FillServerList(hosts);
    qFirstNameEdit->setFocus();
    SetInitialHints();
}

CreateAccountForm::~CreateAccountForm()
{
    delete dialog;
}

// The text shown is later passed to ResolveServerAddress together with the same host list, so it
// must stay exactly the entry's first part.
void CreateAccountForm::FillServerList(const ServerHostList &hosts)
{
    for (const auto &entry : hosts)
        qServerLocCombo->addItem(entry.first);
}

void CreateAccountForm::SetInitialHints()
{
    qFirstNameErrLbl->setText(NameHint);
    qLastNameErrLbl->setText(NameHint);
    qORVIIDErrLbl->setText(OrviIdHint);
    qPassErrLbl->setText(PasswordHint);
    // This field has no standing hint; its label stays blank until the two passwords differ.
    qRePassErrLbl->setText(QStringLiteral(" "));
    qEmailErrLbl->setText(EmailHint);
}

// Puts the hints back before testing, so that a message from the previous attempt does not remain
// beside a field that has since been corrected. It stores nothing; the result tells the caller
// whether to go on.
bool CreateAccountForm::CheckEntries()
{
    for (QLabel *hint : {qFirstNameErrLbl, qLastNameErrLbl, qORVIIDErrLbl, qPassErrLbl, qEmailErrLbl})
        hint->setStyleSheet(AccountStyle::HintReset);
    qFirstNameErrLbl->setText(NameHintAfterReset);
    qLastNameErrLbl->setText(NameHintAfterReset);
    qORVIIDErrLbl->setText(OrviIdHint);
    qPassErrLbl->setText(PasswordHint);
    qEmailErrLbl->setText(EmailHint);
    qRePassErrLbl->setText(QStringLiteral(" "));

    // Makes the test for one name field. The inner lambda copies the pointer, because the
    // parameter is gone when the test runs, and it reads the text only at that time. A leading
    // space fails whatever the name rule says: " Ann" is refused.
    auto name = [](QLineEdit *e) {
        return [e] { return FieldRules::Name(e->text()) && !e->text().startsWith(' '); };
    };
    // ID and password have two entries each, characters before length, so that each kind of
    // mistake has its own message. An empty second password equals an empty first one and passes
    // its own entry; refusing that case is left to the password entries.
    const QVector<FieldCheck> checks = {
        {qFirstNameEdit, qFirstNameErrLbl, name(qFirstNameEdit), "Fill First Name correctly."},
        {qLastNameEdit, qLastNameErrLbl, name(qLastNameEdit), "Fill Last Name correctly."},
        {qORVIIDEdit, qORVIIDErrLbl, [this] { return FieldRules::OrviIdChars(qORVIIDEdit->text()); },
         "Fill ORVI ID correctly."},
        {qORVIIDEdit, qORVIIDErrLbl, [this] { return FieldRules::OrviIdLength(qORVIIDEdit->text()); },
         "Should be > 3 & < 33 characters."},
        {qPassEdit, qPassErrLbl, [this] { return FieldRules::PasswordChars(qPassEdit->text()); },
         "Fill Password correctly."},
        {qPassEdit, qPassErrLbl, [this] { return FieldRules::PasswordLength(qPassEdit->text()); },
         "Should be > 4 & < 25 characters."},
        {qRePassEdit, qRePassErrLbl, [this] { return qRePassEdit->text() == qPassEdit->text(); },
         "Passwords do not match."},
        {qEmailEdit, qEmailErrLbl, [this] { return FieldRules::Email(qEmailEdit->text()); },
         "Fill Email correctly."},
    };
    return RunFieldChecks(checks, AccountStyle::HintFailed);
}

// Takes the fields as they stand and tests none of them, so CheckEntries has to have passed first.
// In local login mode it returns without doing anything.
void CreateAccountForm::CreateAccount(const AccountContext &context)
{
    if (context.localLoginMode)
        return;
    // Stays ahead of the insert statement, which takes ServerIp as the account's domain.
    ResolveServerAddress(qServerLocCombo->currentText(), context.hosts, context.localLoginMode);
    const QString id = qORVIIDEdit->text();
    const UnsentStatement lookup{"SELECT username from subscriber WHERE username = ?", {id}};
    const QList<QStringList> taken = UnsentStatement::RowsOf(lookup);
    // A returned row ends the method before the picture files are written or the remembered ID and
    // names change.
    if (!taken.isEmpty()) {
        if (taken.first().value(0) == id)
            CMsgBox box("Information", "This userid already exists. Please try with a different userid.");
        return;
    }

    // The new account's two codes differ until the account is authorized.
    const QString code = QUuid::createUuid().toString().remove('-').remove('{').remove('}');
    // Ten values fill eleven columns because loggedin is a literal '0'; the values follow the
    // order of the question marks, so a new column needs its value at the same place. The code is
    // a UUID without braces and dashes: "{1b4e28ba-2fa1-...}" gives "1b4e28ba" and "1b4e28ba2",
    // which differ by their length alone.
    const UnsentStatement insert{
        "INSERT INTO subscriber (username, domain, password, email_address, ha1, ha1b, rpid, first_name, "
        "last_name, loggedin, dateofcreation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?)",
        {id, ServerIp, qPassEdit->text(), qEmailEdit->text(), code.left(8), code.left(9), qStationIDEdit->text(),
         qFirstNameEdit->text(), qLastNameEdit->text(), QString()}};
    // The new user's own phonebook, under the ID's name.
    const UnsentStatement phonebook{"CREATE TABLE ? (identity varchar(64), first_name varchar(40), last_name "
                                    "varchar(40), addedstatus varchar(2), presence varchar(4), datetimemodified "
                                    "varchar(26), PRIMARY KEY(identity))",
                                    {id}};
    const UnsentStatement condition{"identity = ?", {id}};
    Q_UNUSED(insert);
    Q_UNUSED(phonebook);
    Q_UNUSED(condition);

    if (!context.picturesFolder.isEmpty()) {
        // absolutePath() drops a closing slash, so "C:/Pics" and "C:/Pics/" both become "C:/Pics/"
        // here.
        const QString folder = QDir(context.picturesFolder).absolutePath() + '/';
        // Without a picture in the label the pixmap is null, and save() then writes no file.
        qImageLabel->pixmap(Qt::ReturnByValue).save(folder + "self.jpg", "JPG");
        if (ConvertProfilePicture(1, folder + "self.jpg", folder + "userPic.jpg") != 0) {
            // QFile::copy does not overwrite, so an old userPic.jpg has to go first.
            QFile::remove(folder + "userPic.jpg");
            QFile::copy(folder + "self.jpg", folder + "userPic.jpg");
        }
    }
    // Remembered although the message below reports that no user was created; these values are not
    // proof that an account exists.
    EnteredUserID = id;
    EnteredFirstName = qFirstNameEdit->text();
    EnteredLastName = qLastNameEdit->text();
    CMsgBox box("Information", "User not created. Please try again.");
}

// ---- forgot password

ForgotPasswordForm::ForgotPasswordForm(const ServerHostList &hosts)
    : dialog(new QDialog)
{
    // The server list can be filled only after this call, which creates the combo box.
    setupUi(dialog);
    FillServerList(hosts);
}

ForgotPasswordForm::~ForgotPasswordForm()
{
    delete dialog;
}

void ForgotPasswordForm::FillServerList(const ServerHostList &hosts)
{
    for (const auto &entry : hosts)
        qServerLocCombo->addItem(entry.first);
}

// ---- the other holders build their form and nothing more

AuthorizeUserForm::AuthorizeUserForm() : dialog(new QDialog) { setupUi(dialog); }
// Deleting the dialog deletes the widgets inside it, so pointers taken from the form must not be
// used after this. The holders that follow work the same way.
AuthorizeUserForm::~AuthorizeUserForm() { delete dialog; }

AddServerForm::AddServerForm() : dialog(new QDialog) { setupUi(dialog); }
AddServerForm::~AddServerForm() { delete dialog; }

AddContactForm::AddContactForm() : dialog(new QDialog) { setupUi(dialog); }
AddContactForm::~AddContactForm() { delete dialog; }

AdminPanelForm::AdminPanelForm() : dialog(new QDialog) { setupUi(dialog); }
AdminPanelForm::~AdminPanelForm() { delete dialog; }

EditPhonebookForm::EditPhonebookForm() : dialog(new QDialog) { setupUi(dialog); }
EditPhonebookForm::~EditPhonebookForm() { delete dialog; }

EditProfileForm::EditProfileForm() : dialog(new QDialog) { setupUi(dialog); }
EditProfileForm::~EditProfileForm() { delete dialog; }

// ---- search by ID

SearchIdForm::SearchIdForm()
    : dialog(new QDialog), selectionLabel(new QLabel)
{
    setupUi(dialog);
    dialog->setStyleSheet(
        "background-color: qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0.409091 rgba(255, "
        "255, 255, 255), stop:0.903409 rgba(212, 215, 221, 255));font: bold 10px;color:black;"
        "border-top-left-radius: 0px;");
    // Enabled by MainScreen::OnNameSelection once a result is selected; enabling does not show it,
    // as hide() is separate.
    addButton->setEnabled(false);
    addButton->hide();
    cancelButton->hide();

    foundResultTable->setRowCount(0);
    foundResultTable->setColumnCount(3);
    const char *titles[3] = {"ORVI ID", "Full name", "Email ID"};
    const int widths[3] = {60, 100, 200};
    for (int c = 0; c < 3; ++c) {
        // The table takes ownership of each header item; headerItems only keeps the pointers for
        // later access.
        headerItems[c] = new QTableWidgetItem(titles[c]);
        headerItems[c]->setToolTip(titles[c]);
        foundResultTable->setHorizontalHeaderItem(c, headerItems[c]);
        foundResultTable->setColumnWidth(c, widths[c]);
    }
    foundResultTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Must follow the call above, which sets all columns and would undo it. Column 0 now takes the
    // space the others leave, so its width of 60 does not hold, while the 100 and 200 remain
    // adjustable.
    foundResultTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    foundResultTable->verticalHeader()->hide();
    foundResultTable->setShowGrid(true);
    // OnNameSelection depends on whole rows: with single cells selected, its first item could be a
    // name or an e-mail address instead of the ID.
    foundResultTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    foundResultTable->setAlternatingRowColors(true);
    foundResultTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    foundResultTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    foundResultTable->setStyleSheet(
        "QTableWidget{background-color: white; alternate-background-color: rgb(231, 231, 231);}\n"
        "QHeaderView::section{height: 15px; background-color: rgb(230, 230, 230); font: bold 10px; color: black;}\n"
        "QScrollBar:vertical{border: 0px; background: rgb(230, 230, 230); width: 10px; margin: 8px 0px 8px 0px;}\n"
        "QScrollBar::handle:vertical{background: rgb(160, 160, 160); min-height: 20px; border-radius: 4px;}\n"
        "QScrollBar::add-line:vertical{background: rgb(200, 200, 200); height: 8px; subcontrol-position: bottom; "
        "subcontrol-origin: margin;}\n"
        "QScrollBar::sub-line:vertical{background: rgb(200, 200, 200); height: 8px; subcontrol-position: top; "
        "subcontrol-origin: margin;}");
    // With the table hidden at the start, the ID field is what the user works with, so it gets the
    // focus.
    foundResultTable->hide();
    phone->setFocus();
}

SearchIdForm::~SearchIdForm()
{
    delete dialog;   // the header items belong to the table
    delete spareTable;
    // The label was created without a parent and is not put into the dialog here, so it needs its
    // own delete. If it is ever placed in the dialog, this line has to go, as the dialog would
    // already have deleted it.
    delete selectionLabel;
}

// Turns the form into a profile, or returns nothing when it was not accepted or has no ID. The
// check for acceptance comes first, so a cancelled form ends without the message about the empty
// field.
std::optional<friendsProfile> SearchIdForm::Search(const friendsProfile *given) const
{
    if (!Accepted)
        return std::nullopt;
    if (phone->text().isEmpty()) {
        CMsgBox box("Information", "ORVI ID field can't be left empty.");
        return std::nullopt;
    }
    // Works on a copy: the given contact stays unchanged, and its fields other than name and
    // identity carry over. Without one the profile starts from its defaults.
    friendsProfile profile = given ? *given : friendsProfile();
    // Holds the name OnNameSelection copied from a result. For an ID typed by hand into a new form
    // the label is still empty, and so is the name.
    profile.Name = selectionLabel->text();
    profile.Identity = phone->text();
    return profile;
}
