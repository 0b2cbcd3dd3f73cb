#include "CreateUserDialog.h"

#include "CentralDatabase.h"

#include <QDialog>

CreateUserDialog::CreateUserDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
    ui.qImageLabel->hide();
    // Nothing reads the selector: the server is the one of the administrator's login.
    ui.qServerLocCombo->addItem(QStringLiteral("JUX Labs Server"));
    ui.qFirstNameEdit->setFocus();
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
