// Renaming a contact in place, hiding and showing offline contacts, the STL
// Studio filter, and the phonebook state a logout resets. A rename changes only
// what this console shows until the next sign-in.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "LocalFiles.h"
#include "PhonebookWidgets.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTableWidget>

#include <functional>

namespace {
QString place(const char *method)
{
    return QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()");
}

// The rename editor: Escape drops what was typed, and the contact keeps its name.
class RenameEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    std::function<void()> Cancel;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && Cancel) {
            event->accept();
            Cancel();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};
}

void MainScreen::OnRenameMenu()
{
    if (SelectedRow < 0 || SelectedRow >= PhonebookRows.size() || SelectedRow >= PhonebookContacts.size())
        return;
    const friendsProfile &contact = PhonebookContacts[SelectedRow];
    TraceCritical(18260, place("OnRenameMenu"), " renaming of contact " + contact.Name + " requested");

    // A second rename before the first ended replaces its editor.
    if (RenameEditor) {
        disconnect(RenameEditor, nullptr, this, nullptr);
        RenameEditor->deleteLater();
    }
    // The editor lies over the name cell; the name label stays beneath it, so the
    // highlight and the search keep a label to work on while the name is edited.
    QTableWidget *rowTable = PhonebookRows[SelectedRow].rowTable;
    auto *editor = new RenameEdit(rowTable->viewport());
    editor->setGeometry(rowTable->visualRect(rowTable->model()->index(0, 2)));
    editor->setText(contact.Name);
    editor->setCursor(Qt::IBeamCursor);
    connect(editor, &QLineEdit::editingFinished, this, &MainScreen::OnRenamingDone);
    editor->Cancel = [this, editor] {
        if (RenameEditor != editor)
            return;
        // Cut off first: the loss of focus the editor's going brings applies nothing.
        disconnect(editor, nullptr, this, nullptr);
        RenameEditor = nullptr;
        RenameRowTable = nullptr;
        editor->hide();
        editor->deleteLater();
    };
    RenameEditor = editor;
    RenameRowTable = rowTable;
    editor->show();
    editor->raise();
    editor->setFocus();
}

void MainScreen::OnRenamingDone()
{
    auto *editor = qobject_cast<QLineEdit *>(sender());
    if (!editor || editor != RenameEditor)
        return;
    // Return and the loss of focus both end the editing; only the first counts.
    disconnect(editor, nullptr, this, nullptr);
    RenameEditor = nullptr;
    editor->deleteLater();

    // The row the editor was opened on, wherever the highlight has gone since; a
    // row deleted meanwhile takes its editor along.
    int r = -1;
    for (int i = 0; i < PhonebookRows.size(); ++i) {
        if (PhonebookRows[i].rowTable == RenameRowTable)
            r = i;
    }
    RenameRowTable = nullptr;
    if (r < 0 || r >= PhonebookContacts.size())
        return;
    friendsProfile &contact = PhonebookContacts[r];
    const QString name = editor->text().isEmpty() ? contact.Name : editor->text();
    ButtonLabelForPhonebookSelect *label =
        PhonebookWidgets::NameLabel(this, contact, name, PhonebookWidgets::RenamedNameLook);
    PhonebookRows[r].nameLabel = label;
    {
        QMutexLocker lock(GetPresenceLock());
        contact.Name = name;
    }
    PhonebookRows[r].rowTable->setCellWidget(0, 2, label);
    HighlightPhonebookSelection(contact.Identity, contact.Port);
}

void MainScreen::ShowHideOfflineContact()
{
    QTableWidget *table = g_MainForm.qPhonebookTable;
    if (HideOfflineContacts != 0) {
        for (int i = 0; i < PhonebookContacts.size(); ++i)
            table->showRow(i);
        HideOfflineContacts = 0;
        if (OfflineContactsAction)
            OfflineContactsAction->setChecked(true);
        if (m_nStlMode == 1)
            FilterPhonebookByAutoDialList();
        TraceCritical(18420, place("ShowHideOfflineContact"), QStringLiteral(" show offline contact "));
    } else {
        // Under "Local Login" no presence is looked up: every contact there is a
        // fixed-IP contact, online from the start, so none is hidden.
        for (int i = 0; i < PhonebookContacts.size() && !LocalLoginMode; ++i) {
            const QString key = ContactRules::WithoutSuffix(PhonebookContacts[i].Identity, ServerAddress);
            int code = ContactRules::Invisible;
            {
                QMutexLocker lock(GetPresenceLock());
                code = PresenceMap.value(key, ContactRules::Invisible);
            }
            if (code == ContactRules::Invisible)
                table->hideRow(i);
        }
        HideOfflineContacts = 1;
        if (OfflineContactsAction)
            OfflineContactsAction->setChecked(false);
        TraceCritical(18445, place("ShowHideOfflineContact"), QStringLiteral(" hide offline contact "));
    }
    HighlightPhonebookSelection(QString(), QString());
}

void MainScreen::FilterPhonebookByAutoDialList()
{
    QTableWidget *table = g_MainForm.qPhonebookTable;
    for (int i = 0; i < PhonebookContacts.size(); ++i) {
        bool shown = m_nStlMode != 1;
        for (const QString &entry : AutoDialList) {
            if (!shown && !entry.isEmpty())
                shown = ContactRules::FullIdentity(entry, ServerAddress) == PhonebookContacts[i].Identity;
        }
        table->setRowHidden(i, !shown);
    }
    if (HideOfflineContacts == 1) {
        HideOfflineContacts = 0;
        ShowHideOfflineContact();
    }
}

void MainScreen::ClearPhonebookSelections()
{
    {
        QMutexLocker lock(GetPresenceLock());
        PhonebookContacts.clear();
    }
    PhonebookRows.clear();
    PhonebookRowCount = 0;
    CallSelection.clear();
    ChatSelection.clear();
    SelectedRow = -1;
    HideOfflineContacts = 0;
    if (RenameEditor) {
        disconnect(RenameEditor, nullptr, this, nullptr);
        RenameEditor->deleteLater();
    }
    RenameEditor = nullptr;
    RenameRowTable = nullptr;
    m_nCurrentStatus = ContactRules::Online;
    ::ChatAvailable = 1;
    ::CallAvailable = 1;
}
