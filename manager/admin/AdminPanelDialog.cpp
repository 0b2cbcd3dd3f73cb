#include "AdminPanelDialog.h"

#include <QDialog>

AdminPanelDialog::AdminPanelDialog()
    : dialog(new QDialog)
{
    ui.setupUi(dialog);
}

// The widgets are the dialog's children and go with it.
AdminPanelDialog::~AdminPanelDialog()
{
    delete dialog;
}
