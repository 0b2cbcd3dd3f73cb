/*
 * Builds the profile and phonebook dialogs from their forms, each owned by its holder.
 */
#include "EditProfileDialog.h"

#include "CentralDatabase.h"

#include <QDialog>

EditProfileDialog::EditProfileDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
    // Needs the edits setupUi creates; names stop at 40 characters, the e-mail at 128.
    ui.qFirstNameEdit->setMaxLength(CentralDatabase::NameWidth);
    ui.qLastNameEdit->setMaxLength(CentralDatabase::NameWidth);
    ui.qEmailEdit->setMaxLength(CentralDatabase::EmailWidth);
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
    // The dialog was made without a parent that would delete it.
    delete dialog;
}
