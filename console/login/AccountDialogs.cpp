/*
 * Builds three small dialogs of fixed size entirely in code and handles the answers of two of
 * them. They differ in who runs them: the password dialog is run by a free function that creates
 * and destroys it, the station ID dialog runs itself at the end of its constructor, and the
 * invitation dialog is only built, so its creator has to connect and show it. The password dialog
 * tests its entries step by step and stays open after each message, while the station ID dialog
 * stores its answer in a list that outlasts the closed window. Both modal runs go through
 * DialogSeam::exec.
 */
#include "AccountDialogs.h"
#include "AccountStyle.h"
#include "UnsentStatement.h"

#include "CMsgBox.h"
#include "DialogSeam.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QVBoxLayout>

// ---- change password

ChangePassword::ChangePassword(QWidget *parent)
    : QDialog(parent)
{
    // Equal minimum and maximum sizes fix the window, which the absolute positions below rely on:
    // nothing here moves with a resize.
    setMinimumSize(285, 133);
    setMaximumSize(285, 133);
    setWindowTitle(tr("Change Password"));
    setStyleSheet(AccountStyle::WhiteDialog);

    // One entry per line of the form. The lines are 30 apart and 25 high, which leaves a gap of 5;
    // a field runs from x = 120 to 282 inside the width of 285.
    const struct {
        QLabel *label;
        QLineEdit *edit;
        const char *text;
        int y;
    } rows[] = {{&currentPasswordLabel, &currentPasswordEdit, "Current Password: ", 9},
                {&newPasswordLabel, &newPasswordEdit, "New Password: ", 39},
                {&retypePasswordLabel, &retypePasswordEdit, "Re-Type Password: ", 69}};
    for (const auto &r : rows) {
        // The widgets are members, not heap objects. They are destroyed before the QDialog base
        // and leave its child list as they go, so the base does not delete them a second time.
        r.label->setParent(this);
        r.label->setGeometry(9, r.y, 100, 25);
        r.label->setText(QString::fromLatin1(r.text));
        r.label->setStyleSheet(AccountStyle::Label);
        r.edit->setParent(this);
        r.edit->setGeometry(120, r.y, 162, 25);
        r.edit->setEchoMode(QLineEdit::Password);
        r.edit->setStyleSheet(AccountStyle::Field);
    }
    applyButton.setParent(this);
    applyButton.setGeometry(142, 100, 60, 25);
    applyButton.setText(tr("Apply"));
    applyButton.setCheckable(false);
    cancelButton.setParent(this);
    cancelButton.setGeometry(212, 100, 60, 25);
    cancelButton.setText(tr("Cancel"));
    // The dialog itself is not on screen yet, so this only marks the children to appear together
    // with it.
    for (QWidget *w : std::initializer_list<QWidget *>{&currentPasswordLabel, &currentPasswordEdit, &newPasswordLabel,
                                                       &newPasswordEdit, &retypePasswordLabel, &retypePasswordEdit,
                                                       &applyButton, &cancelButton})
        w->show();
    applyButton.setStyleSheet(AccountStyle::Button);
    cancelButton.setStyleSheet(AccountStyle::Button);
    // Each call starts at the widget where the one before ended; in another order the links would
    // not form a single chain from the first field to Cancel.
    setTabOrder(&currentPasswordEdit, &newPasswordEdit);
    setTabOrder(&newPasswordEdit, &retypePasswordEdit);
    setTabOrder(&retypePasswordEdit, &applyButton);
    setTabOrder(&applyButton, &cancelButton);

    connect(&applyButton, &QPushButton::clicked, this, &ChangePassword::Apply);
    connect(&cancelButton, &QPushButton::clicked, this, &ChangePassword::Cancel);
}

// Runs the checks from local to stored: empty fields, matching new entries, length, then the
// current password. The first failure shows its message and returns with the dialog still open, so
// the user can correct the entry; only Cancel or the window's own closing ends it.
void ChangePassword::Apply()
{
    if (currentPasswordEdit.text().isEmpty() || newPasswordEdit.text().isEmpty()
        || retypePasswordEdit.text().isEmpty()) {
        CMsgBox box("Information", "Please fill the Password entries.");
        return;
    }
    const QByteArray fresh = newPasswordEdit.text().toLatin1();
    if (retypePasswordEdit.text().toLatin1() != fresh) {
        CMsgBox box("Information", "New Passwords do not match.");
        return;
    }
    // Lengths 5 and 25 both pass; 4 and 26 are refused.
    if (fresh.size() < 5 || fresh.size() > 25) {
        CMsgBox box("Information", "Password Length Should be > 4 & < 25 characters.");
        return;
    }
    const UnsentStatement lookup{"SELECT password FROM subscriber WHERE username = ?", {}};
    const QList<QStringList> rows = UnsentStatement::RowsOf(lookup);
    if (rows.isEmpty()) {
        // Nothing could check the current password or store the new one.
        CMsgBox box("Information", "Password not changed. Please try again.");
        return;
    }
    const QString current = currentPasswordEdit.text();
    // At least one row exists here, because an empty result has returned above, so first() is
    // valid. value(0) gives an empty text for a row without columns instead of failing.
    if (rows.first().value(0) != current) {
        CMsgBox box("Information", "Please type current password correctly.");
        // Only the wrong field is emptied and focused; both new entries stay as typed.
        currentPasswordEdit.clear();
        currentPasswordEdit.setFocus();
        return;
    }
    // Reached only once the current password has proved right. A wrong one that equals the new
    // entry gets the message above instead of this one.
    if (newPasswordEdit.text() == current && retypePasswordEdit.text() == current) {
        CMsgBox box("Information", "Current Password matches New Password. Provide fresh password for change.");
        return;
    }
    const UnsentStatement update{"UPDATE subscriber SET password = ? WHERE username = ?", {newPasswordEdit.text()}};
    Q_UNUSED(update);
    // Even an entry that passed every check ends here, with the same message as an empty lookup,
    // and the dialog stays open.
    CMsgBox box("Information", "Password not changed. Please try again.");
}

// Ends the modal run started by ShowChangePasswordDialog; the object itself goes when that
// function returns.
void ChangePassword::Cancel()
{
    done(QDialog::Rejected);
}

// The dialog lives on the stack, so the typed passwords are not kept in its fields beyond this
// call. Read anything needed from it before the function returns.
void ShowChangePasswordDialog(QWidget *parent)
{
    ChangePassword dialog(parent);
    DialogSeam::exec(&dialog);
}

// ---- station ID validation

CChangeStationIDValidationDialog::CChangeStationIDValidationDialog()
{
    setModal(true);
    setMinimumSize(210, 120);
    setMaximumSize(210, 120);
    setWindowTitle("ORVI");
    setWindowIcon(QIcon(":/ORVI/Images/orviIcon.png"));
    setStyleSheet(AccountStyle::GradientDialog);

    // Created without a parent: setLayout() below hands the widgets to the dialog, so a widget
    // left out of the rows would have no owner.
    stationIdLabel = new QLabel("Station ID");
    passwordLabel = new QLabel("Password");
    okButton = new QPushButton("OK");
    cancelButton = new QPushButton("Cancel");
    stationIdEdit = new QLineEdit;
    passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    for (QLabel *l : {stationIdLabel, passwordLabel})
        l->setStyleSheet(AccountStyle::SmallDialogLabel);
    for (QLineEdit *e : {stationIdEdit, passwordEdit})
        e->setStyleSheet(AccountStyle::Field);
    for (QPushButton *b : {okButton, cancelButton}) {
        b->setFixedSize(70, 25);
        b->setStyleSheet(AccountStyle::Button);
    }

    // Left widget, right widget and the gap between them; the buttons form the third row and stand
    // 10 apart instead of 5.
    const struct {
        QWidget *left, *right;
        int spacing;
    } rows[3] = {{stationIdLabel, stationIdEdit, 5}, {passwordLabel, passwordEdit, 5}, {okButton, cancelButton, 10}};
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    // Space below each row; the last value is the margin under the buttons, as the layout has no
    // margins of its own.
    const int after[3] = {5, 5, 12};
    for (int i = 0; i < 3; ++i) {
        m_rows[i] = new QHBoxLayout;
        m_rows[i]->setContentsMargins(0, 0, 0, 0);
        // The left widget is pushed right and the right one left, so each pair meets at its gap.
        m_rows[i]->addWidget(rows[i].left, 0, Qt::AlignRight);
        m_rows[i]->addSpacing(rows[i].spacing);
        m_rows[i]->addWidget(rows[i].right, 0, Qt::AlignLeft);
        m_column->addLayout(m_rows[i]);
        m_column->addSpacing(after[i]);
    }
    setLayout(m_column);

    // Both connections must stand before exec() below, which handles the user's clicks while the
    // constructor is still running.
    connect(okButton, &QPushButton::clicked, this, &CChangeStationIDValidationDialog::ChangeStationIDValidationOK);
    connect(cancelButton, &QPushButton::clicked, this,
            &CChangeStationIDValidationDialog::ChangeStationIDValidationCancel);
    DialogSeam::exec(this);
}

// The widgets and layouts belong to the dialog and go with it.
CChangeStationIDValidationDialog::~CChangeStationIDValidationDialog() = default;

// The order is fixed: station ID first, password second. close() ends the dialog as rejected for
// OK too, so the caller must go by the values and not by a dialog result.
void CChangeStationIDValidationDialog::ChangeStationIDValidationOK()
{
    m_values << stationIdEdit->text() << passwordEdit->text();
    close();
}

// Adds two empty texts so that both positions exist after either button. OK with both fields empty
// gives equal values, so the two cannot be told apart then.
void CChangeStationIDValidationDialog::ChangeStationIDValidationCancel()
{
    m_values << QString() << QString();
    close();
}

// ---- invite user

CInviteUser::CInviteUser()
{
    // Modal once shown, but unlike the station ID dialog this one does not run itself, and no
    // button is connected here.
    setModal(true);
    setMinimumSize(310, 120);
    setMaximumSize(310, 120);
    setWindowTitle("ORVI");
    setWindowIcon(QIcon(":/ORVI/Images/orviIcon.png"));
    setStyleSheet(AccountStyle::GradientDialog);

    addressLabel = new QLabel("email address");
    addressLabel->setStyleSheet(AccountStyle::SmallDialogLabel);
    noteLabel = new QLabel("* separate more than one email address with ','");
    noteLabel->setStyleSheet("border: 0px solid #380202; font:9px; color: rgb(0, 0, 0);background-color:none;");
    addressEdit = new QLineEdit;
    addressEdit->setFixedSize(200, 25);
    addressEdit->setStyleSheet(AccountStyle::Field);
    okButton = new QPushButton("OK");
    cancelButton = new QPushButton("Cancel");
    for (QPushButton *b : {okButton, cancelButton}) {
        b->setFixedSize(70, 25);
        b->setStyleSheet(AccountStyle::Button);
    }

    m_rows[0] = new QHBoxLayout;
    m_rows[0]->addWidget(addressLabel, 0, Qt::AlignRight);
    m_rows[0]->addSpacing(5);
    m_rows[0]->addWidget(addressEdit, 0, Qt::AlignLeft);
    m_rows[1] = new QHBoxLayout;
    m_rows[1]->addWidget(okButton, 0, Qt::AlignRight);
    m_rows[1]->addSpacing(10);
    m_rows[1]->addWidget(cancelButton, 0, Qt::AlignLeft);
    m_column = new QVBoxLayout;
    // The casts give the braced list one element type; a mix of QHBoxLayout and QVBoxLayout
    // pointers would not compile.
    for (QBoxLayout *l : {static_cast<QBoxLayout *>(m_rows[0]), static_cast<QBoxLayout *>(m_rows[1]),
                          static_cast<QBoxLayout *>(m_column)})
        l->setContentsMargins(0, 0, 0, 0);
    m_column->addLayout(m_rows[0]);
    m_column->addSpacing(5);
    m_column->addWidget(noteLabel, 0, Qt::AlignRight);
    m_column->addSpacing(10);
    m_column->addLayout(m_rows[1]);
    // Gives the dialog ownership of the layouts and of all the widgets placed in them.
    setLayout(m_column);
}
