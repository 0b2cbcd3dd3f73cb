#pragma once

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;

// Holder of a multicast stream form: a parentless dialog with the stream's
// fields. Building a holder builds its dialog and form with every selector on
// its first item; the teardown deletes the dialog with the form.
struct MulticastSettingsForm {
    QComboBox *qInterfaceCB = nullptr;
    QLineEdit *qIPAddressEdit = nullptr;       // at most 16 characters
    QLineEdit *qPortEdit = nullptr;            // at most 5 characters
    QComboBox *qSamplerateCB = nullptr;        // "44100", "48000", "96000"
    QComboBox *qBitDepthCB = nullptr;          // "16", "24", "32"
    QComboBox *qChannelsCB = nullptr;          // "Mono", "Stereo"
    QComboBox *qEndiannessCB = nullptr;        // "Little", "Big"
    QPushButton *qCloseButton = nullptr;
    QPushButton *OkButton = nullptr;           // qMulticastInputOKButton or qMulticastOutputOKButton
    QDialog *Dialog = nullptr;

    void Teardown();
    ~MulticastSettingsForm() { Teardown(); }

protected:
    MulticastSettingsForm(const char *dialogName, const char *okName, const char *title);
};

struct CMulticastInputSettings : MulticastSettingsForm {
    CMulticastInputSettings();
};

struct CMulticastOutputSettings : MulticastSettingsForm {
    CMulticastOutputSettings();
};
