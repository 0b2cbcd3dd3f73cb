#pragma once
#include "CloseStepsDialog.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// The stream settings dialog of a channel row ("StreamSettingDialog"): frameless,
// with the values of a new form set by the constructor. Every way out of it
// takes the steps of its buttons, which store the values.
class StreamSettingsForm : public CloseStepsDialog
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
};

// The streaming host names and server address a site configures.
namespace StreamDefaults {
QString FormHost();          // host of a new form
QString NewChannelHost();    // host a new channel's dialog shows
QString ServerAddress();     // sent when a channel's host is empty
}
