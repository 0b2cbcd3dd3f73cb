#pragma once
#include "FormHolder.h"
#include "ui_MulticastInputSettingsForm.h"
#include "ui_MulticastOutputSettingsForm.h"

// Holders of the two multicast stream dialogs. The opening slot replaces the
// holder on every opening, so a dialog always starts from the form's defaults.
class CMulticastInputSettings : public FormHolder<Ui_MulticastInputSettingsDialog>
{
};

class CMulticastOutputSettings : public FormHolder<Ui_MulticastOutputSettingsDialog>
{
};

// The holder of each direction's last opened dialog; null until the first opening.
extern CMulticastInputSettings *&MulticastInputSettingsHolder;
extern CMulticastOutputSettings *&MulticastOutputSettingsHolder;
