#pragma once

class ButtonLabelForPhonebookSelect;
class CButtonForCall;
class CButtonForChat;
class PictureLabel;
class QCheckBox;
class QFrame;
class QTableWidget;

// The widgets of one phonebook row. The row table is the row's cell widget in
// qPhonebookTable and owns the others; the status label is not kept here: it is
// always the row table's cell widget at (0, 0), replaced as presence changes.
struct PhonebookRowWidgets {
    CButtonForChat *chatButton = nullptr;
    CButtonForCall *callButton = nullptr;
    PictureLabel *pictureLabel = nullptr;
    QTableWidget *rowTable = nullptr;
    ButtonLabelForPhonebookSelect *nameLabel = nullptr;
    QFrame *actionFrame = nullptr;
    QCheckBox *chatCheckBox = nullptr;
    QCheckBox *callCheckBox = nullptr;
};
