#include "EditProfileDialog.h"

#include <QDialog>

EditProfileDialog::EditProfileDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
}

// The widgets are the dialog's children and go with it.
EditProfileDialog::~EditProfileDialog()
{
    delete dialog;
}

EditPhonebookDialog::EditPhonebookDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
}

EditPhonebookDialog::~EditPhonebookDialog()
{
    delete dialog;
}
