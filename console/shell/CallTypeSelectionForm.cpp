#include "CallTypeSelectionForm.h"

#include "ShellHooks.h"

#include <QDialog>

CallTypeSelectionForm::CallTypeSelectionForm()
{
    m_pDialog = new QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    setupUi(m_pDialog);
    qStationHostRadio->setChecked(true);
    qCallTypeSelectionOKButton->setChecked(false);
    qCloseCallTypeSelectionDialogTB->setChecked(true);
    if (ShellHooks::stlModeActive())
        qAuoReconnectCB->hide();
}

// The form's widgets are the dialog's children.
CallTypeSelectionForm::~CallTypeSelectionForm()
{
    delete m_pDialog;
}
