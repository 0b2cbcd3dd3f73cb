#pragma once
#include "ui_HTTPSettingDialog.h"
#include "ui_IPSettingDialog.h"
#include "ui_PasswordSettingDialog.h"
#include "ui_StreamSettingDialogHLS.h"

#include <array>

class QDialog;
class QLineEdit;
class QListWidgetItem;

// The holders of the streaming and network forms: each makes a parentless dialog
// and builds its form on it. Nothing in the manager makes one; the window's slots
// that use them do nothing while they are missing. Their own buttons are
// connected to nothing.

// HTTP push publishing (frameless).
class HTTPSettingDialog : public Ui_HTTPSettingDialog
{
public:
    HTTPSettingDialog();
    ~HTTPSettingDialog();
    HTTPSettingDialog(const HTTPSettingDialog &) = delete;
    HTTPSettingDialog &operator=(const HTTPSettingDialog &) = delete;
    QDialog *dialog = nullptr;
};

// HLS stream settings: the page list with its four items and the four pages.
class StreamSettingHLSForm : public Ui_StreamSettingDialogHLS
{
public:
    StreamSettingHLSForm();
    ~StreamSettingHLSForm();
    StreamSettingHLSForm(const StreamSettingHLSForm &) = delete;
    StreamSettingHLSForm &operator=(const StreamSettingHLSForm &) = delete;
    QDialog *dialog = nullptr;
    QListWidgetItem *commonItem = nullptr;
    QListWidgetItem *aacItem = nullptr;
    QListWidgetItem *otherItem = nullptr;
    QListWidgetItem *mp3Item = nullptr;
};

// The streaming password (frameless); the field takes at most 29 characters.
class PasswordSettingForm : public Ui_PasswordSettingDialog
{
public:
    PasswordSettingForm();
    ~PasswordSettingForm();
    PasswordSettingForm(const PasswordSettingForm &) = delete;
    PasswordSettingForm &operator=(const PasswordSettingForm &) = delete;
    QDialog *dialog = nullptr;
};

// A station's network interface settings (frameless), DHCP chosen at first.
class IPSettingDialog : public Ui_IPSettingDialog
{
public:
    IPSettingDialog();
    ~IPSettingDialog();
    IPSettingDialog(const IPSettingDialog &) = delete;
    IPSettingDialog &operator=(const IPSettingDialog &) = delete;
    QDialog *dialog = nullptr;

    // The four parts of address row `row` (0 IP, 1 subnet mask, 2 gateway,
    // 3 primary DNS, 4 secondary DNS), left to right.
    std::array<QLineEdit *, 4> Row(int row) const;
    // The five address texts, each row's parts joined by ".".
    std::array<QByteArray, 5> Addresses() const;
};
