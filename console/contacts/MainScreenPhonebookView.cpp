// The phonebook page and its search field, the add-contact search slots, a
// row's tool tip, the contact picture popup and the pictures folder.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AccountForms.h"
#include "ContactRules.h"
#include "Paths.h"
#include "PlainText.h"
#include "RegistryAccess.h"
#include "ShellHooks.h"
#include "TraceLog.h"
#include "UserDetailsFrame.h"
#include "ViewState.h"

#include <QCursor>
#include <QMetaMethod>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Builds the location part of a trace line: place("ShowPhonebook") gives " -> in
// MainScreen::ShowPhonebook()". The name is read as Latin-1, so pass plain literals.
QString place(const char *method)
{
    return QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()");
}


}

// Brings the phone area back to the phonebook from whatever it showed before: the page and its
// labels first, then the current call tab is let go, and last the add-to-call and add-to-chat
// controls are put away.
void MainScreen::ShowPhonebook()
{
    MainForm &f = g_MainForm;
    f.phoneBookGroupBoxTitle->setText(QStringLiteral("Phone Book"));
    f.phoneAreaStackWidget->setCurrentIndex(0);
    PhoneAreaView = 2;
    f.shareTabButton->setText(QStringLiteral("Share"));
    f.shareTabButton->setToolTip(QStringLiteral("Share"));
    // Runs while Calls.CurrentCallTab still points at the old tab; clearing the pointer first
    // would leave this call without it.
    PlainCurrentCallTab();
    Calls.CurrentCallTab = nullptr;
    f.addToCallCancelTb->hide();
    f.addToCallApplyTb->hide();
    // isHidden() asks for the button's own state. isVisible() would also be false while only a
    // parent is hidden, and the chat mode would then stay open.
    if (!f.addToChatApplyTb->isHidden())
        CloseAddToChatPhoneBookMode();
    if (RunningCallCount > 0) {
        // Collapsed as far as the toggle knows, so it opens the calls panel.
        f.qOpenedCallsDisplayMinimizeTb->setProperty("IsExpanded", false);
        ExpandCollapseCallsDisplayPanel();
    }
    TraceVerbose(17110, place("ShowPhonebook"), QStringLiteral(" phonebook requested"));
}

void MainScreen::ShowSearchTextField()
{
    TraceVerbose(17160, place("ShowSearchTextField"), QStringLiteral(" search within phonebook requested"));
    g_MainForm.searchTextTb->hide();
    g_MainForm.searchText->show();
    g_MainForm.closeSearchTb->show();
    g_MainForm.searchText->setFocus();
}

void MainScreen::CloseSearchArea()
{
    TraceVerbose(17180, place("CloseSearchArea"), QStringLiteral(" search within phonebook completed"));
    g_MainForm.searchTextTb->show();
    g_MainForm.searchText->clear();   // brings every row back through BoxTextChanged
    g_MainForm.searchText->hide();
    g_MainForm.closeSearchTb->hide();
}

// The console has no user directory to search: nothing is found and nothing shows.
void MainScreen::SearchName() {}

// Copies the selected result into the open search form. SearchIdForm selects whole rows with the
// ID in column 0 and the full name in column 1, so the first item is the ID and the second the
// name.
void MainScreen::OnNameSelection()
{
    SearchIdForm *form = g_MainForm.ActiveSearchIdForm;
    if (!form)
        return;
    const QList<QTableWidgetItem *> chosen = form->foundResultTable->selectedItems();
    if (chosen.isEmpty())
        return;
    form->phone->setText(chosen.at(0)->text());
    // Cells without an item are missing from the selection, so the second entry has to be checked
    // for.
    if (chosen.size() > 1)
        form->selectionLabel->setText(chosen.at(1)->text());
    form->addButton->setEnabled(true);
}

// The cell position is ignored because the sender is itself the table of one contact. Called
// directly instead of through a signal, sender() is null and nothing happens.
void MainScreen::DisplayProfileToolTip(int, int)
{
    auto *rowTable = qobject_cast<QTableWidget *>(sender());
    if (!rowTable)
        return;
    rowTable->setToolTip(PlainText::Shown(ContactRules::ProfileToolTip(
        rowTable->property("ProfileIdentity").toString(), rowTable->property("ProfilePortNumber").toString())));
}

void MainScreen::ShowContactPicturePopup(const QString &identity, QWidget *popupOwner)
{
    if (!UserDetailsPopup || !popupOwner)
        return;
    UserDetailsPopup->show();
    // Turns the cursor into the owner's coordinates: with the owner at (300, 200) on the screen
    // and the cursor at (340, 260), the popup moves to (40, 60).
    UserDetailsPopup->move(popupOwner->mapFromGlobal(QCursor::pos()));
    // Contacts that share an address show the first of them.
    for (const friendsProfile &contact : PhonebookContacts) {
        if (contact.Identity == identity) {
            UserDetailsPopup->GetNameLabel()->setText(contact.Name);
            // Stretches the picture to 80 x 80 whatever its shape: 160 x 120 loses half its width
            // but only a third of its height.
            UserDetailsPopup->GetPictureLabel()->setPixmap(
                QPixmap(contact.Picture).scaled(80, 80, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            break;
        }
    }
}

// The hooks capture no window and look one up at each call, so a hook called while no main screen
// exists does nothing.
void MainScreen::InstallContactHooks()
{
    ShellHooks::HighlightPhonebookSelection = [](const QString &id, const QString &port) {
        if (MainScreen *w = existingInstance())
            w->HighlightPhonebookSelection(id, port);
    };
    ShellHooks::ShowContactPicturePopup = [](QWidget *, const QString &id, QWidget *owner) {
        if (MainScreen *w = existingInstance())
            w->ShowContactPicturePopup(id, owner);
    };
}

// Returns the folder with its closing slash, so a file name can be appended directly. A "Version"
// of "5.2" gives ORVI/5.2/Images/ under the application data folder, no value gives ORVI/Images/.
QString MainScreen::UserImagesFolder()
{
    // Each level is made when missing; without a "Version" value the pictures
    // lie directly under ORVI.
    QString folder = Paths::appData() + QStringLiteral("/ORVI/");
    Paths::ensureFolder(folder);
    const QString version = QString::fromLocal8Bit(ReadConsoleRegistryValue(QStringLiteral("Version")));
    if (!version.isEmpty()) {
        folder += version + '/';
        Paths::ensureFolder(folder);
    }
    folder += QStringLiteral("Images/");
    Paths::ensureFolder(folder);
    return folder;
}
