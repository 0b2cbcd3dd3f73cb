// Small slots of the main window that belong to the shell rather than to a
// feature: the loading animation, the save question, the chats list, the
// contact search dialog's buttons, and the slots kept for features that never
// call them.

#include "AccountForms.h"
#include "AccountSlots.h"
#include "CMsgBox.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ViewState.h"

#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPixmap>
#include <QToolButton>

// LoadingTimer calls this every 80 ms while it runs, and each call shows one picture and moves
// LoadingFrame on, so a full round of eight takes 640 ms.
void MainScreen::ShowLoading()
{
    // Pictures play in array order, not in the order of their numbers. The bound 7 and the modulus
    // 8 below must follow the length of this array.
    static const char *const frames[] = {
        ":/ORVI/Images/MultiplePeople1.png", ":/ORVI/Images/MultiplePeople3.png", ":/ORVI/Images/MultiplePeople2.png",
        ":/ORVI/Images/MultiplePeople5.png", ":/ORVI/Images/MultiplePeople4.png", ":/ORVI/Images/MultiplePeople7.png",
        ":/ORVI/Images/MultiplePeople6.png", ":/ORVI/Images/MultiplePeople.png"};
    // LoadingFrame is a field of the window, so it is checked before it is used as an index: -1 or
    // 8 restarts at the first picture instead of reading outside the array.
    if (LoadingFrame < 0 || LoadingFrame > 7)
        LoadingFrame = 0;
    g_MainForm.loadingLabel->setPixmap(QPixmap(QString::fromLatin1(frames[LoadingFrame])));
    LoadingFrame = (LoadingFrame + 1) % 8;
}

// The caption of the save button doubles as the flag for unsaved changes: without the star there
// is nothing to ask.
void MainScreen::SaveChanges()
{
    const QString unsaved = QStringLiteral("Save*");
    if (g_MainForm.qSaveChangesTb->text() != unsaved)
        return;
    CMsgBox box(QStringLiteral("Yes_No"), QStringLiteral("Would you like to save the session changes?"));
    // The caption is read again after the question, and only a "Save*" still standing there is
    // replaced. Any result other than 1 keeps the star.
    if (box.result == 1 && g_MainForm.qSaveChangesTb->text() == unsaved)
        g_MainForm.qSaveChangesTb->setText(QStringLiteral("Save"));
}

// Each call flips g_bChatAreaOpen, which PlacedWidth() also reads, so the toggle decides the width
// the window gets when it is next centred or restored.
void MainScreen::AdjustChatsGroupBoxMin()
{
    MainForm &f = g_MainForm;
    g_bChatAreaOpen = !g_bChatAreaOpen;
    if (g_bChatAreaOpen) {
        f.chatsTable->show();
        f.chatFrame->show();
        // A table with columns means an open chat, which has already widened the window. Adding
        // the width again would make it one g_nMinWindowWidth too wide.
        if (f.chatsTable->columnCount() == 0)
            resize(width() + g_nMinWindowWidth, height());
    } else {
        f.chatsTable->hide();
    }
    // Either flag alone keeps the cover hidden. ResetViewState() sets CoverFrameSuppressed, so
    // after a reset the cover stays away until that flag is cleared.
    f.coverUpFrame->setVisible(!ChatPageOpen && !CoverFrameSuppressed);
}

void MainScreen::SearchCancel()
{
    if (g_MainForm.ActiveSearchIdForm)
        AccountSlots::SearchCancel(*g_MainForm.ActiveSearchIdForm);
}

void MainScreen::SearchSave()
{
    if (g_MainForm.ActiveSearchIdForm)
        AccountSlots::SearchSave(*g_MainForm.ActiveSearchIdForm);
}

void MainScreen::SetPresence() {}

void MainScreen::NewIncomingCall() {}

void MainScreen::Disconnect(bool callUp)
{
    if (callUp)
        return;
    g_MainForm.codecCb->setEnabled(true);
    {
        // The inner block releases the mutex before the title is changed, so no widget work runs
        // under the call count's lock.
        QMutexLocker lock(&m_csCallCount);
        RunningCallCount = 0;
    }
    g_MainForm.phoneBookGroupBoxTitle->setText(QStringLiteral("Phone Book"));
}

// An empty gender picks the default picture. The comparison is case-sensitive, so "male" matches
// nothing, image stays null and the picture already shown is kept.
void MainScreen::ChangeUserPic(const QString &gender)
{
    const char *image = gender.isEmpty()                  ? ":/ORVI/Images/Default.png"
                        : gender == QLatin1String("Female") ? ":/ORVI/Images/Female.png"
                        : gender == QLatin1String("Male")   ? ":/ORVI/Images/Male.png"
                                                            : nullptr;
    if (image && g_MainForm.pCreateAccountForm)
        g_MainForm.pCreateAccountForm->qImageLabel->setPixmap(QPixmap(QString::fromLatin1(image)));
}

void MainScreen::ChatButtonSelected()
{
    // sender() is null when this is called directly rather than through a signal, and the cast is
    // null for anything but a QToolButton; both cases do nothing.
    if (auto *button = qobject_cast<QToolButton *>(sender()))
        button->setStyleSheet(QStringLiteral("QToolButton{border: 2px solid rgb(85, 170, 255); font: bold 10px; "
                                             "color:#f7f8e9;} QToolButton:hover\t\t\t\t{border: 2px solid  #f7f8e9}; "));
}

namespace {
// One phase serves all chat columns: if UnreadChatColumn changes between calls, the next header
// carries on the alternation. The first header painted is yellow.
bool BlinkYellow = false;
}

void MainScreen::SignalMessageReceived()
{
    // With three columns only 0 to 2 pass; with none, every index is refused.
    if (UnreadChatColumn < 0 || UnreadChatColumn >= g_MainForm.chatsTable->columnCount())
        return;
    QWidget *header = g_MainForm.chatsTable->cellWidget(0, UnreadChatColumn);
    if (!header)
        return;
    // Flipped only after the checks, so calls that find no header leave the phase alone.
    BlinkYellow = !BlinkYellow;
    // Both looks use 5px borders on all sides, so the header does not change size as it blinks.
    header->setStyleSheet(
        BlinkYellow
            ? QStringLiteral("QToolButton{border-top: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbf1c9, "
                             "stop:1 #facd18); border-bottom: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                             "stop:0 #facd18, stop:1 #fbf1c9); border-left: 5px solid #facd18; border-right: 5px "
                             "solid #facd18;} QToolButton:hover{border: 5px solid #facd18;}")
            : QStringLiteral("QToolButton{border-top: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcf9e8, "
                             "stop:1 lightgray); border-bottom: 5px solid qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                             "stop:0 lightgray, stop:1 #fcf9e8); border-left: 5px solid lightgray; border-right: 5px "
                             "solid lightgray;} QToolButton:hover{border: 5px solid gray;}"));
}
