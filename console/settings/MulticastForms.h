#pragma once
#include "ui_MulticastInputSettingsForm.h"
#include "ui_MulticastOutputSettingsForm.h"

class QDialog;

// Holders of the two multicast stream dialogs: each owns a parentless dialog with
// its form. The opening slot replaces the holder on every opening, so a dialog
// always starts from the form's defaults.
class CMulticastInputSettings : public Ui_MulticastInputSettingsDialog
{
public:
    CMulticastInputSettings();
    ~CMulticastInputSettings();
    CMulticastInputSettings(const CMulticastInputSettings &) = delete;
    CMulticastInputSettings &operator=(const CMulticastInputSettings &) = delete;
    // Deletes the dialog and its form; harmless when called again.
    void TearDown();
    QDialog *dialog = nullptr;
};

class CMulticastOutputSettings : public Ui_MulticastOutputSettingsDialog
{
public:
    CMulticastOutputSettings();
    ~CMulticastOutputSettings();
    CMulticastOutputSettings(const CMulticastOutputSettings &) = delete;
    CMulticastOutputSettings &operator=(const CMulticastOutputSettings &) = delete;
    void TearDown();
    QDialog *dialog = nullptr;
};

// The holder of each direction's last opened dialog; null until the first opening.
extern CMulticastInputSettings *&MulticastInputSettingsHolder;
extern CMulticastOutputSettings *&MulticastOutputSettingsHolder;
