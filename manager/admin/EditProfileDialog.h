#pragma once
#include "ui_qEditProfileDialog.h"
#include "ui_qEditPhonebookDialog.h"

class QDialog;

// Holder of the "Edit Profile" dialog of one station user.
class EditProfileDialog
{
public:
    EditProfileDialog();
    ~EditProfileDialog();
    EditProfileDialog(const EditProfileDialog &) = delete;
    EditProfileDialog &operator=(const EditProfileDialog &) = delete;

    Ui_qEditProfileDialog ui;
    QDialog *dialog = nullptr;
};

// Holder of the "Edit Phonebook" dialog: the contacts in a user's phonebook and
// those removed from it, each item carrying the contact's ID as its tool tip.
class EditPhonebookDialog
{
public:
    EditPhonebookDialog();
    ~EditPhonebookDialog();
    EditPhonebookDialog(const EditPhonebookDialog &) = delete;
    EditPhonebookDialog &operator=(const EditPhonebookDialog &) = delete;

    Ui_qEditPhonebookDialog ui;
    QDialog *dialog = nullptr;
};
