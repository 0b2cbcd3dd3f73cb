#include "CallTypeSelectionForm.h"

#include "ShellHooks.h"
#include "ui_qCallTypeSelectionDialog.h"

CallTypeSelectionForm::CallTypeSelectionForm()
{
    qCallTypeSelectionDialog = new QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    Ui_qCallTypeSelectionDialog ui;
    ui.setupUi(qCallTypeSelectionDialog);
    frame = ui.frame;
    qCallTypeSelectionOKButton = ui.qCallTypeSelectionOKButton;
    qStationHostRadio = ui.qStationHostRadio;
    qFieldReporterRadio = ui.qFieldReporterRadio;
    qSaveSettingsCheck = ui.qSaveSettingsCheck;
    qCallselectionMessageLbl = ui.qCallselectionMessageLbl;
    qAuoReconnectCB = ui.qAuoReconnectCB;
    frame_2 = ui.frame_2;
    qCloseCallTypeSelectionDialogTB = ui.qCloseCallTypeSelectionDialogTB;

    qStationHostRadio->setChecked(true);
    qCallTypeSelectionOKButton->setChecked(false);
    qCloseCallTypeSelectionDialogTB->setChecked(true);
    if (ShellHooks::stlModeActive())
        qAuoReconnectCB->hide();
}

// The form's widgets are the dialog's children.
CallTypeSelectionForm::~CallTypeSelectionForm()
{
    delete qCallTypeSelectionDialog;
}
