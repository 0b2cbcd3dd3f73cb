#pragma once
#include "FormHolder.h"
#include "ui_ManageServersForm.h"

// The "Manage SIP Servers" form: made at start-up, freed at shutdown, never shown.
class CManageServersDialog : public FormHolder<Ui_Dialog>
{
};
