#pragma once
#include <QGenericArgument>

class QComboBox;
class QObject;
class QToolButton;

// The common looks of the call page's selectors and tool buttons.
void ApplyComboBoxStyle(QComboBox *combo);      // grey gradient
void ApplyToolButtonStyle(QToolButton *button); // maroon gradient

// The call code reaches these slots of other parts by name until they exist:
//   shell: ExpandCollapseCallsDisplayPanel()
//   reports: ClosePMDialog(), ClosePreviewDialog(), CloseReportDialog()
//   chat: CloseAddToChatPhoneBookMode(), StartConferenceChat(), StartConferenceChatViaConfCall(QString)
// and the call page connects its controls by name to SetPreProcessingAudioParams,
// SetAudioParams (processing panel).
//
// Runs the window's slot `signature` (normalized, e.g. "AudioCaptureDeviceSelection2(QString,bool)")
// when the window has it; false when it has not, because the part of the console
// that owns it is not built yet.
bool RunWindowSlot(QObject *window, const char *signature, QGenericArgument a0 = QGenericArgument(nullptr),
                   QGenericArgument a1 = QGenericArgument(nullptr));
