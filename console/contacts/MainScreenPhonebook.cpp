// The phonebook table: one row per contact, built, highlighted, filtered by the
// search text, and read for the call and chat selections.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "LocalFiles.h"
#include "PhonebookWidgets.h"
#include "PlainText.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QPointer>
#include <QStyleFactory>
#include <QTableWidget>

using ContactRules::IsIPv4Address;

namespace PhonebookWidgets {

const char *const NameLook = "font: bold 15px \"Monotype Corsiva\"; color:#4E4E4E;";
const char *const SelectedNameLook = "font: bold 15px \"Monotype Corsiva\"; color:#AF3434;";
// Highlighting gives each row's name label one of the two looks above, so a label made with this
// look keeps it only until the next highlight.
const char *const RenamedNameLook = "font:12px Arial;color:black;";

namespace {
// The common base of the status and name labels: both carry the contact's identity and port and a
// "Send File" menu entry, so either cell can stand for its row.
ButtonLabelForPhonebookSelect *SelectLabel(MainScreen *window, const friendsProfile &contact)
{
    auto *label = new ButtonLabelForPhonebookSelect(g_MainForm.qPhonebookTable, contact.Identity, contact.Port);
    QAction *sendFile = label->GetMenu()->addAction(QStringLiteral("Send File"));
    window->ConnectToWindow(sendFile, "triggered()", "SendFile");
    label->GetMenu()->hide();
    label->setMouseTracking(true);
    return label;
}
}

ButtonLabelForPhonebookSelect *StatusLabel(MainScreen *window, const friendsProfile &contact,
                                           const ContactRules::PresenceLook &look)
{
    ButtonLabelForPhonebookSelect *label = SelectLabel(window, contact);
    label->setFrameShape(QFrame::NoFrame);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(20, 20);
    label->setPixmap(QPixmap(look.icon));
    label->setToolTip(look.rowToolTip);
    return label;
}

// Used for a new row and again by OnRenamingDone, which passes the typed name separately because
// the contact still holds its old one at that point.
ButtonLabelForPhonebookSelect *NameLabel(MainScreen *window, const friendsProfile &contact, const QString &name,
                                         const char *look)
{
    ButtonLabelForPhonebookSelect *label = SelectLabel(window, contact);
    label->setStyleSheet(QString::fromLatin1(look));
    // The five spaces are part of the label's text, so a reader of text() must trim them, as the
    // search does.
    PlainText::AsWritten(label)->setText(QStringLiteral("     ") + name);
    return label;
}

}

namespace {

// One instance for every check box of the phonebook; the table owns it.
QStyle *CheckBoxStyle(QTableWidget *phonebook)
{
    // The guarded pointer turns null when the table deletes the style, so the next call creates a
    // new one instead of returning a dangling pointer.
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("cleanlooks"));   // not on Linux: Fusion
        if (!style)
            style = QStyleFactory::create(QStringLiteral("Fusion"));
        // QWidget::setStyle takes no ownership, so without this parent nothing would delete the
        // shared style.
        if (style)
            style->setParent(phonebook);
    }
    return style;
}

QCheckBox *SelectionBox(QTableWidget *phonebook, const friendsProfile &contact, int type)
{
    auto *box = new QCheckBox;
    // A size, not a fixed one: the row's layout gives the box the room its
    // indicator needs, so both boxes fit the action column beside their buttons.
    box->resize(30, 30);
    box->setLayoutDirection(Qt::RightToLeft);
    if (QStyle *style = CheckBoxStyle(phonebook))
        box->setStyle(style);
    box->setStyleSheet(QStringLiteral("QCheckBox::indicator {width: 13px;height: 13px;}"));
    // The box carries its contact as properties, so a slot that gets only the sender can tell
    // whose box changed. Type is 0 for the chat box and 1 for the call box.
    box->setProperty("Identity", contact.Identity);
    box->setProperty("PortID", contact.Port);
    box->setProperty("Interface", contact.Interface);
    box->setProperty("Type", type);
    box->setEnabled(false);   // the add-to-chat and add-to-call modes enable them
    return box;
}

template <class Button>
Button *RowButton(const QString &key, const char *icon)
{
    auto *button = new Button(nullptr, key);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(30, 30));
    button->setFixedSize(20, 20);
    return button;
}

// Rows beyond the contacts hold no widgets: a producer's empty row that found
// no contact goes again, so row i stays entry i of the lists.
void DropEmptyRows(QTableWidget *table, int contacts)
{
    // Works from the last row upwards, so the rows that belong to contacts keep their numbers.
    // With 3 contacts and 5 rows, rows 4 and 3 go.
    while (table->rowCount() > contacts)
        table->removeRow(table->rowCount() - 1);
}

}

// Adds one contact to the contact list, the row list, the table and the row count together, as
// other methods use one index for all of them. A duplicate adds nothing and returns false, on
// which AddFixedIpRow takes back the record it had appended.
bool MainScreen::AddPhonebookRow(const friendsProfile &profile)
{
    QTableWidget *table = g_MainForm.qPhonebookTable;
    if (ContactRules::DuplicateOf(PhonebookContacts, profile) >= 0) {
        DropEmptyRows(table, PhonebookContacts.size());
        return false;
    }
    const int row = PhonebookContacts.size();
    // One empty row may already be waiting for this contact, as AddFixedIpRow inserts one first.
    // With 5 contacts the new row is 5: up to 6 rows are kept, and if there are only 5 the sixth
    // is inserted below.
    DropEmptyRows(table, row + 1);
    if (table->rowCount() <= row)
        table->insertRow(row);
    {
        // Changes to the contact list are made under the presence lock. It is held for the append
        // alone, not while the widgets are built.
        QMutexLocker lock(GetPresenceLock());
        PhonebookContacts.append(profile);
    }

    PhonebookRowWidgets w;
    const QString key = ContactRules::PhonebookEntryKey(profile);
    w.actionFrame = new QFrame;
    w.actionFrame->setFrameShape(QFrame::NoFrame);
    w.actionFrame->setMouseTracking(true);
    auto *actions = new QHBoxLayout(w.actionFrame);
    actions->setSpacing(0);
    actions->setContentsMargins(0, 0, 2, 0);
    w.chatButton = RowButton<CButtonForChat>(key, ":/ORVI/Images/orviChat2.png");
    w.callButton = RowButton<CButtonForCall>(key, ":/ORVI/Images/orviCall.png");
    w.chatCheckBox = SelectionBox(table, profile, 0);
    w.callCheckBox = SelectionBox(table, profile, 1);
    actions->addWidget(w.chatButton);
    actions->addWidget(w.chatCheckBox);
    actions->addWidget(w.callButton);
    actions->addWidget(w.callCheckBox);
    // The chat and call code own these slots.
    ConnectToWindow(w.chatButton, "clicked()", "ManageChat");
    // The slots are given by name as text, so a renamed slot would not be noticed by the compiler.
    ConnectToWindow(w.callButton, "clicked()", "ManageCall");
    ConnectToWindow(w.chatCheckBox, "stateChanged(int)", "ManageCallChatSelection");
    ConnectToWindow(w.callCheckBox, "stateChanged(int)", "ManageCallChatSelection");

    w.pictureLabel = new PictureLabel(table, profile.Identity, profile.Port, this);
    w.pictureLabel->setPixmap(
        QPixmap(profile.Picture).scaled(20, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    w.pictureLabel->setAlignment(Qt::AlignCenter);
    w.pictureLabel->setFixedSize(20, 20);
    w.pictureLabel->setStyleSheet(QStringLiteral(
        "border-width: 1px;padding: 1px;border-style: solid;border-radius: 5px;background: qlineargradient(x1:0, "
        "y1:0, x2:1, y2:1,stop:0 white, stop: 0.5 #F2F2F2, stop:1 #8E8E8E)"));

    // Only the address is compared, not the port. AddFixedIpRow appends its record before calling
    // this method, so a new fixed-IP contact is found here and starts with the online icon; a
    // contact without a record starts as offline.
    bool fixedIp = false;
    for (const FixedIpContact &c : FixedIpContacts)
        fixedIp = fixedIp || c.Address == profile.Identity;
    QWidget *status = PhonebookWidgets::StatusLabel(
        this, profile, ContactRules::LookOf(fixedIp ? ContactRules::Online : ContactRules::Invisible));
    w.nameLabel = PhonebookWidgets::NameLabel(this, profile, profile.Name, PhonebookWidgets::NameLook);

    // Each contact is a one-row table of its own, set into column 0 of the phonebook: status,
    // picture, name and actions.
    w.rowTable = new QTableWidget(1, 4, table);
    QTableWidget *rt = w.rowTable;
    // Its look is given before its cells are put in: a sheet given afterwards
    // would have Qt polish the whole row again.
    rt->setStyleSheet(QStringLiteral(
        "QTableWidget{background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #E8E8E8, stop:0.5 #F2F2F2, "
        "stop:1 #FFFFFF); border: 0px; border-bottom: 1px solid #ebe9e9; border-radius: 0px;}"
        "QTableWidget:hover{border: 1px solid #800000;}"));
    rt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rt->horizontalHeader()->hide();
    rt->verticalHeader()->hide();
    rt->setShowGrid(false);
    rt->setFrameShape(QFrame::NoFrame);
    rt->setRowHeight(0, 22);
    const int widths[] = {25, 20, 110, 70};
    for (int c = 0; c < 4; ++c)
        rt->setColumnWidth(c, widths[c]);
    // The name column takes whatever width the other three leave, so its 110 above is only a
    // starting value.
    rt->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    rt->setCellWidget(0, 0, status);
    rt->setCellWidget(0, 1, w.pictureLabel);
    // Renaming relies on the name being in column 2: the editor is laid over that cell, and the
    // new label replaces this one there.
    rt->setCellWidget(0, 2, w.nameLabel);
    rt->setCellWidget(0, 3, w.actionFrame);
    // The row's own index, which RemovePhonebookRow renumbers for the rows below a deleted one.
    rt->setProperty("OneRowCount", row);
    rt->setProperty("ProfileIdentity", profile.Identity);
    rt->setProperty("ProfilePortNumber", profile.Port);
    connect(rt, &QTableWidget::cellEntered, this, &MainScreen::DisplayProfileToolTip, Qt::DirectConnection);
    // Qt emits cellEntered only while mouse tracking is on; without it the tool tip slot would run
    // only with a button held down.
    rt->setMouseTracking(true);

    PhonebookRows.append(w);
    table->setCellWidget(row, 0, rt);
    table->setRowHeight(row, 24);
    ++PhonebookRowCount;
    return true;
}

// Marks the rows that match and makes the last of them the selected one. RemovePhonebookRow calls
// it with empty texts, since a kept SelectedRow could then point at another contact.
void MainScreen::HighlightPhonebookSelection(const QString &id, const QString &port)
{
    EnableContactActions();
    // Reset first, so that when nothing matches -1 remains, which the rename and delete commands
    // refuse.
    SelectedRow = -1;
    for (int i = 0; i < PhonebookRows.size() && i < PhonebookContacts.size(); ++i) {
        const bool match = ContactRules::Matches(PhonebookContacts[i], id, port);
        PhonebookRows[i].nameLabel->setStyleSheet(
            QString::fromLatin1(match ? PhonebookWidgets::SelectedNameLook : PhonebookWidgets::NameLook));
        if (match)
            SelectedRow = i;
    }
}

// Mode 2 fills the call selection from the given ids; any other mode reads the check boxes into
// both selections. Entries are appended, and what the lists already hold stays.
void MainScreen::BuildSelectedContactList(int pendingCallMode, const QStringList &participantIds)
{
    const int rows = qMin(PhonebookRowCount, PhonebookContacts.size());
    if (pendingCallMode == 2) {
        for (const QString &id : participantIds) {
            const QString identity = ContactRules::FullIdentity(id, ServerAddress);
            bool found = false;
            for (int i = 0; i < rows; ++i) {
                if (PhonebookContacts[i].Identity == identity) {
                    CallSelection.append({i, false, true, identity});
                    found = true;
                }
            }
            // An id that no row has is still called; the row index -1 marks it, so check it before
            // using it as an index.
            if (!found)
                CallSelection.append({-1, false, true, identity});
        }
        return;
    }
    for (int i = 0; i < rows && i < PhonebookRows.size(); ++i) {
        const PhonebookRowWidgets &w = PhonebookRows[i];
        const bool chat = w.chatCheckBox->isChecked();
        const bool call = w.callCheckBox->isChecked();
        const ChatSessionInfo entry{i, chat, call, ContactRules::FullIdentity(PhonebookContacts[i].Identity,
                                                                              ServerAddress)};
        if (chat)
            ChatSelection.append(entry);
        if (call)
            CallSelection.append(entry);
        // The entry was built from the states read above, so clearing the boxes loses nothing. A
        // box that was checked emits stateChanged here, in the middle of the loop.
        w.chatCheckBox->setChecked(false);
        w.callCheckBox->setChecked(false);
    }
}

// Runs on each highlight, even one that selects nothing. It reaches the menus' direct actions, not
// those inside submenus.
void MainScreen::EnableContactActions()
{
    for (QMenu *menu : {qMenuContacts, qMenuActions}) {
        if (!menu)
            continue;
        for (QAction *a : menu->actions()) {
            if (!a->isEnabled())
                a->setEnabled(true);
        }
    }
}

void MainScreen::BoxTextChanged()
{
    QTableWidget *table = g_MainForm.qPhonebookTable;
    const QString text = g_MainForm.searchText->text().toLower();
    if (text.isEmpty()) {
        for (int i = 0; i < PhonebookRowCount; ++i)
            table->showRow(i);
        // The auto-dial filter applies the hiding of offline contacts itself, so the branch below
        // is needed only outside that mode.
        if (m_nStlMode == 1) {
            FilterPhonebookByAutoDialList();
        } else if (HideOfflineContacts == 1) {
            // ShowHideOfflineContact is a toggle: from 1 it would show everyone, so the state is
            // set to 0 to make it hide the offline rows again.
            HideOfflineContacts = 0;
            ShowHideOfflineContact();
        }
        return;
    }
    // A search starts from all rows hidden and looks at names alone, so a matching contact appears
    // even if it was hidden as offline or by the auto-dial filter. Clearing the text brings those
    // filters back.
    for (int i = 0; i < table->rowCount(); ++i)
        table->hideRow(i);
    for (int i = 0; i < PhonebookRows.size(); ++i) {
        if (ContactRules::NameMatchesSearch(PhonebookRows[i].nameLabel->text(), text))
            table->showRow(i);
    }
}
