#pragma once
#include "ui_qCallTypeSelectionDialog.h"

class QDialog;

// Holder of the call-type question ("Station Host" or "Field Reporter", "Auto
// Reconnect", "Do not ask again"), a frameless tool dialog built from its designer
// form. The OK button's checked state tells the caller whether the operator
// confirmed; the start-up wiring connects OK, the close button and Field Reporter.
class CallTypeSelectionForm : public Ui_qCallTypeSelectionDialog
{
public:
    CallTypeSelectionForm();
    ~CallTypeSelectionForm();
    CallTypeSelectionForm(const CallTypeSelectionForm &) = delete;
    CallTypeSelectionForm &operator=(const CallTypeSelectionForm &) = delete;

    QDialog *Dialog() const { return m_pDialog; }

private:
    QDialog *m_pDialog = nullptr;
};
