#include "CreateUserDialog.h"

#include <QDialog>

CreateUserDialog::CreateUserDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
    ui.qImageLabel->hide();
    // Nothing reads the selector: the server is the one of the administrator's login.
    ui.qServerLocCombo->addItem(QStringLiteral("JUX Labs Server"));
    ui.qFirstNameEdit->setFocus();
}

// The widgets are the dialog's children and go with it.
CreateUserDialog::~CreateUserDialog()
{
    delete dialog;
}
