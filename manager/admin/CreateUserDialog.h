#pragma once
#include "ui_qCreateUserDialog.h"

#include <QString>

class QDialog;

// Holder of the "Create Account" dialog. After a creation, `createdUser` holds the
// new user's ORVI ID, the station ID, the first and the last name; the ID stays
// empty until a user has been created.
class CreateUserDialog
{
public:
    CreateUserDialog();
    ~CreateUserDialog();
    CreateUserDialog(const CreateUserDialog &) = delete;
    CreateUserDialog &operator=(const CreateUserDialog &) = delete;

    Ui_qCreateUserDialog ui;
    QString createdUser[4];
    QDialog *dialog = nullptr;
};
