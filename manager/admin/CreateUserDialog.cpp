#include "CreateUserDialog.h"

#include "CentralDatabase.h"

#include <QDialog>
#include <utility>

CreateUserDialog::CreateUserDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
    ui.qImageLabel->hide();
    // Nothing reads the selector: the server is the one of the administrator's login.
    ui.qServerLocCombo->addItem(QStringLiteral("JUX Labs Server"));
    ui.qFirstNameEdit->setFocus();
    // The hints as the dialog opens; the blank beside the repeated password is
    // where a mismatch is told later.
    const QString hintStyle = QStringLiteral("border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179);");
    for (auto [label, text] : {std::pair{ui.qFirstNameErrLbl, "Characters only"},
                               {ui.qLastNameErrLbl, "Characters only"},
                               {ui.qORVIIDErrLbl, "Length between 4 to 33 (characters and numbers only)"},
                               {ui.qPassErrLbl, "Length between 5 to 25 (characters,numbers ,@,#,$,%,^,&,* only)"},
                               {ui.qRePassErrLbl, " "},
                               {ui.qEmailErrLbl, "eg:john@orvi.example"},
                               {ui.qStationIDErrLbl, "Length between 7 and 12 (alphanumeric only)"},
                               {ui.qStationPassErrLbl,
                                "Length between 5 and 25 (characters,numbers ,@,#, $,%,^,&,* only)"}})
        label->setText(QString::fromLatin1(text));
    ui.qStationIDErrLbl->setStyleSheet(hintStyle);
    ui.qStationPassErrLbl->setStyleSheet(hintStyle);
    using namespace CentralDatabase;
    for (auto [edit, width] : {std::pair{ui.qFirstNameEdit, NameWidth}, {ui.qLastNameEdit, NameWidth},
                               {ui.qORVIIDEdit, UserIdWidth}, {ui.qPassEdit, PasswordWidth},
                               {ui.qRePassEdit, PasswordWidth}, {ui.qEmailEdit, EmailWidth}})
        edit->setMaxLength(width);
}

// The widgets are the dialog's children and go with it.
CreateUserDialog::~CreateUserDialog()
{
    delete dialog;
}
