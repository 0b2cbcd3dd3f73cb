#pragma once
#include "FormHolder.h"
#include "WidgetStyles.h"
#include "ui_SettingsForm.h"

class QDialog;
class QWidget;

// One Options dialog: the form on a parentless dialog, its device, interface,
// codec, delay, jitter and protocol lists filled (every item with its own text as
// tool tip). It neither shows the dialog nor connects it: the Options slot does.
class CSettingsDialog : public FormHolder<Ui_qSettingsDialog>
{
public:
    CSettingsDialog();
    // Set by a save while logged out; the next login applies the two start-up
    // choices of that save.
    bool pendingOfflineSave = false;
    // A row of the four contact lists holds its contact's identity in this
    // role; its tool tip shows the identity as written.
    static constexpr int ContactIdRole = Qt::UserRole;
};

// The holder of the open or last opened Options dialog; null when there is none.
// It is the main form's settings holder, so the shutdown frees it with the others.
extern CSettingsDialog *&CurrentSettingsDialog;

