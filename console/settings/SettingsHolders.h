#pragma once

// What start-up and shutdown do with the settings' dialog holders, without the
// forms: the server management form is made once at start-up; every holder still
// there is freed at shutdown (each pointer null afterwards). A multicast holder is
// also freed when its dialog is opened again.
class CManageServersDialog;
class CSettingsDialog;
class CMulticastInputSettings;
class CMulticastOutputSettings;

CManageServersDialog *CreateManageServersDialog();
void DestroyHolder(CManageServersDialog *&holder);
void DestroyHolder(CSettingsDialog *&holder);
void DestroyHolder(CMulticastInputSettings *&holder);
void DestroyHolder(CMulticastOutputSettings *&holder);
