#pragma once
#include "ContactRules.h"

#include <QString>

class ButtonLabelForPhonebookSelect;
class MainScreen;
class QWidget;

// The labels of a phonebook row, as the row builder, the presence repaint and
// the rename make them. Each is a child of qPhonebookTable until its row table
// takes it, selects its row when pressed and offers "Send File" on the right button.
namespace PhonebookWidgets {

extern const char *const NameLook;           // a name label
extern const char *const SelectedNameLook;   // the name label of the highlighted row
extern const char *const RenamedNameLook;    // a renamed label until the highlight restyles it

// The 20 x 20 status icon of a contact with its presence look.
ButtonLabelForPhonebookSelect *StatusLabel(MainScreen *window, const friendsProfile &contact,
                                           const ContactRules::PresenceLook &look);
// The name label: five blanks, then the name.
ButtonLabelForPhonebookSelect *NameLabel(MainScreen *window, const friendsProfile &contact, const QString &name,
                                         const char *look);

}
