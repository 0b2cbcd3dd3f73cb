#pragma once

class QCheckBox;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

// Holder of the call-type question ("Station Host" or "Field Reporter", "Auto
// Reconnect", "Do not ask again"), a frameless tool dialog built from the designer
// form "qCallTypeSelectionDialog". The OK button's checked state tells the caller
// whether the operator confirmed; the start-up wiring connects OK, the close
// button and Field Reporter. Members are named like the form's objects.
class CallTypeSelectionForm
{
public:
    CallTypeSelectionForm();
    ~CallTypeSelectionForm();
    CallTypeSelectionForm(const CallTypeSelectionForm &) = delete;
    CallTypeSelectionForm &operator=(const CallTypeSelectionForm &) = delete;

    QFrame *frame = nullptr;
    QPushButton *qCallTypeSelectionOKButton = nullptr;
    QRadioButton *qStationHostRadio = nullptr;
    QRadioButton *qFieldReporterRadio = nullptr;
    QCheckBox *qSaveSettingsCheck = nullptr;
    QLabel *qCallselectionMessageLbl = nullptr;
    QCheckBox *qAuoReconnectCB = nullptr;
    QFrame *frame_2 = nullptr;
    QToolButton *qCloseCallTypeSelectionDialogTB = nullptr;
    QDialog *qCallTypeSelectionDialog = nullptr;
};
