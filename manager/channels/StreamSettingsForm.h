#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// The stream settings dialog of a channel row ("StreamSettingDialog"): frameless,
// with the values of a new form set by the constructor.
class StreamSettingsForm : public QDialog
{
    Q_OBJECT
public:
    StreamSettingsForm();

    QFrame *qStreamingFrame;
    QCheckBox *qStreamingcheckBox;
    QComboBox *qStreamingInterfaceComboBox;
    QComboBox *coedccomboBox;
    QComboBox *bitratecomboBox;
    QLineEdit *IpaddresslineEdit;
    QLineEdit *portlineEdit;
    QComboBox *protocolcomboBox;
    QLineEdit *StreamNameEdit;
    QLineEdit *StreamNameEdit_2;
    QCheckBox *qMP3StreamingcheckBox;
    QLineEdit *StreamTag;
    QToolButton *qOkStreamingButton;
    QToolButton *closeTb;

protected:
    // Escape and a close request from the window manager (Alt+F4) leave the
    // form as its "X" does.
    void reject() override;
};

// The streaming host names and server address a site configures.
namespace StreamDefaults {
QString FormHost();          // host of a new form
QString NewChannelHost();    // host a new channel's dialog shows
QString ServerAddress();     // sent when a channel's host is empty
}
