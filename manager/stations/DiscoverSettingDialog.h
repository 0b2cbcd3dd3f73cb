#pragma once
#include "ui_DiscoverSettingDialog.h"

#include <QDialog>

// The "Discoverability Settings" dialog: a frameless QDialog without parent
// carrying the form, made anew each time the dialog opens. Deleting the wrapper
// deletes the dialog.
class DiscoverSettingDialog : public Ui::DiscoverSettingDialog
{
public:
    DiscoverSettingDialog();
    ~DiscoverSettingDialog();
    DiscoverSettingDialog(const DiscoverSettingDialog &) = delete;
    DiscoverSettingDialog &operator=(const DiscoverSettingDialog &) = delete;

    QDialog *dialog() const { return m_dialog; }

private:
    QDialog *m_dialog;
};
