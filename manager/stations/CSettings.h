#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QToolButton;

// "FTP Upload Settings": the stations' log upload, 300 x 300. Kept (hidden) after
// it closes until the next opening replaces it.
class CSettings : public QDialog
{
    Q_OBJECT
public:
    CSettings();

    QListWidget *list = nullptr;
    QGroupBox *outerGroup = nullptr;
    QGroupBox *innerGroup = nullptr;
    QCheckBox *uploadCheck = nullptr;     // "Log Upload on FTP*"
    QLineEdit *hostEdit = nullptr;        // "Host Address*"
    QLineEdit *userEdit = nullptr;        // "User Name*"
    QLineEdit *passwordEdit = nullptr;    // "Password*"
    QLineEdit *portEdit = nullptr;        // "Port"
    QLineEdit *directoryEdit = nullptr;   // "Directory"
    QComboBox *frequencyCombo = nullptr;  // "1 Hours" .. "24 Hours"
    QRadioButton *archiveRadio = nullptr; // "Archive System Logs"
    QRadioButton *clearRadio = nullptr;   // "Clear System Logs"
    QToolButton *saveButton = nullptr;
    QToolButton *cancelButton = nullptr;

    // Shows the outer group when the list's first row is chosen; nothing calls it.
    void ShowSelectedPage(int row);
    // Puts 21 into an empty port and "/" into an empty directory, then closes;
    // nothing calls it.
    void AcceptDefaults();
};
