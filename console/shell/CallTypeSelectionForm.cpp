#include "CallTypeSelectionForm.h"

#include "ShellHooks.h"
#include "ui_qCallTypeSelectionDialog.h"

#include <QDialog>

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

    // Escape and a close request from the window manager (Alt+F4, the title
    // bar's X) reject the dialog with the OK button still checked from before
    // the question, which the caller would take for a confirmed call. Leaving
    // the question other than by OK is its close button: the call is cancelled.
    QObject::connect(qCallTypeSelectionDialog, &QDialog::rejected, qCloseCallTypeSelectionDialogTB, [this] {
        if (qCallTypeSelectionOKButton->isChecked())
            qCloseCallTypeSelectionDialogTB->click();
    });
}

// The form's widgets are the dialog's children.
CallTypeSelectionForm::~CallTypeSelectionForm()
{
    delete qCallTypeSelectionDialog;
}
