/*
 * Makes the server management holder and frees holders of four types through one template. Each
 * overload takes the pointer by reference and leaves it null, so a second call on it does nothing.
 */
#include "SettingsHolders.h"

#include "ManageServersDialog.h"
#include "MulticastForms.h"
#include "SettingsDialog.h"

CManageServersDialog *CreateManageServersDialog()
{
    return new CManageServersDialog;
}

namespace {
template <class Holder>
void destroy(Holder *&holder)
{
    if (holder)
        holder->TearDown();
    delete holder;
    holder = nullptr;
}
}

void DestroyHolder(CManageServersDialog *&holder) { destroy(holder); }
void DestroyHolder(CMulticastInputSettings *&holder) { destroy(holder); }
void DestroyHolder(CMulticastOutputSettings *&holder) { destroy(holder); }

void DestroyHolder(CSettingsDialog *&holder) { destroy(holder); }
