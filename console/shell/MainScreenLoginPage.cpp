// The state of the main window before anyone logs in: the login page in front,
// the phone-area panels folded away, the markers the panel buttons read later.

#include "Config.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ProfilePage.h"
#include "UserDetailsFrame.h"

#include <QDialog>
#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>

namespace {

const char *const PromptFrameLook =
    "border: 5px solid qlineargradient(x1: 0, y1: 0,x2: 0, y2: .9, x3: 0, y3: 1, stop: 0 #380202, stop: .5 "
    "#ac824c,stop: 1 #380202);background-color: #ac824c;font: bold 10px;color:black;border-top:20px solid "
    "qlineargradient(x1: 0, y1: 0,x2: 0, y2: .9, x3: 0, y3: 1, stop: 0 #380202, stop: .5 #ac824c,stop: 1 #380202);";
const char *const PromptEditLook =
    "border:1px solid #380202;background-color: white;font: 11px;color: rgb(0, 0, 0);";
const char *const PromptMessageLook = "border: 0px solid #380202; font: bold 10px; color: light gray";
const char *const PromptButtonLook =
    "border: 2px solid #ac824c;border-radius:5px;background-color: qlineargradient(x1: 0, y1: 0,x2: 0, y2: .9, x3: 0, "
    "y3: 1,stop: 0 380202, stop: .3  #ac824c,stop: 1 #380202 ); font: bold 11px;color:#f7f8e9;";

// A prompt whose name field has the keyboard each time it shows. The prompt is
// kept for reuse, and a window manager may activate it once more just after it
// was hidden (its question box closing hands the focus back to it): Qt then
// moves its focus from the field, which it finds hidden, to the next widget
// (the first button), and the next showing would send the typed name there.
//
// Its buttons are tool buttons, which a dialog does not press on Return: Return
// (and Enter) presses the button that has the keyboard, and from the name field
// the prompt's first button ("Save" or "Create"), as a dialog's default button.
class NamePromptDialog : public QDialog
{
public:
    explicit NamePromptDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {}
    QLineEdit *Field = nullptr;
    QToolButton *First = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        if (Field)
            Field->setFocus(Qt::OtherFocusReason);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
        if (!enter || held != Qt::NoModifier) {
            QDialog::keyPressEvent(event);
            return;
        }
        auto *focused = qobject_cast<QToolButton *>(focusWidget());
        QToolButton *button = focused && isAncestorOf(focused) ? focused : First;
        if (button && button->isVisible())
            button->click();
    }
};

// A small frameless dialog asking for a playlist name.
void BuildNamePrompt(QWidget *parent, const QString &firstText, QDialog *&dialog, QFrame *&frame, QLineEdit *&edit,
                     QLabel *&message, QToolButton *&first, QToolButton *&cancel)
{
    auto *prompt = new NamePromptDialog(parent);
    dialog = prompt;
    frame = new QFrame(dialog);
    frame->setGeometry(0, 0, 150, 100);
    frame->setStyleSheet(PromptFrameLook);
    edit = new QLineEdit(dialog);
    prompt->Field = edit;
    edit->setGeometry(15, 30, 120, 20);
    edit->setMaxLength(30);
    edit->setStyleSheet(PromptEditLook);
    message = new QLabel(dialog);
    message->setGeometry(15, 50, 120, 15);
    message->setText(QString());
    message->setStyleSheet(PromptMessageLook);
    first = new QToolButton(dialog);
    prompt->First = first;
    first->setGeometry(20, 65, 50, 25);
    first->setText(firstText);
    first->setStyleSheet(PromptButtonLook);
    cancel = new QToolButton(dialog);
    cancel->setGeometry(80, 65, 50, 25);
    cancel->setText(QStringLiteral("Cancel"));
    cancel->setStyleSheet(PromptButtonLook);
    // Its size only: each showing is placed over the Playlist Manager, as the
    // programs place their frameless windows (WindowPlacement). A fixed place on
    // the screen lies away from the Playlist Manager on most screens.
    dialog->resize(150, 100);
    dialog->setWindowTitle(QStringLiteral("ORVI"));
}

}

void MainScreen::SetUpSearchBar()
{
    g_MainForm.searchLabel->setStyleSheet(QStringLiteral("background-color:0; border:0px; border-right: 1px solid #380202;"));
    g_MainForm.searchLabel->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/orviSearch.png")));
}

void MainScreen::SetUpLoginPage()
{
    MainForm &f = g_MainForm;
    for (QTableWidget *table : {static_cast<QTableWidget *>(f.chatsTable), static_cast<QTableWidget *>(f.callsTable)}) {
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
    }
    for (QWidget *w : std::initializer_list<QWidget *>{f.currentChatGroupBox, f.chatFrame, f.chatAreaStackedWidget,
                                                       f.callsGroupBox_min, f.chatsGroupBox_min, f.chatsTable,
                                                       f.callsTable})
        w->hide();
    f.chatsTable->setRowCount(1);
    f.chatsTable->setColumnCount(0);
    f.callsTable->setRowCount(2);
    f.callsTable->setColumnCount(0);
    f.phonebookTb->setIconSize(QSize(155, 70));
    f.startUpStackedWidget->setCurrentIndex(0);
    f.qSaveChangesTb->hide();
    f.phoneAreaStackWidget->insertWidget(0, new ProfilePage(f.phoneAreaStackWidget, f));
    f.phoneAreaStackWidget->setCurrentIndex(0);
    f.settingsFrame->hide();
    f.qUserNameCB->setFocus();

    // Activating a link runs the window's slot; the anchor's target is never opened.
    const QString site = Config::text(QStringLiteral("Web/ServiceHost"), QStringLiteral("http://www.orvi.example"));
    const struct {
        QLabel *label;
        const char *text;
    } links[] = {{f.idCreationLabel, "Don't Have ORVI ID?"},
                 {f.forgotPasswordLbl, "Forgot your Password?"},
                 {f.findServersLabel, "Got Own Server. Add Here..."}};
    for (const auto &link : links) {
        link.label->setOpenExternalLinks(false);
        link.label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(site.toHtmlEscaped(), QString::fromLatin1(link.text)));
    }

    f.statusBarFrame->setMinimumWidth(346);
    f.topBarFrame->setMinimumWidth(346);
    f.toolButton_17->show();
    f.UserNameToolButton->setText(QString());
    f.coverUpFrame->hide();

    QTableWidget *phonebook = f.qPhonebookTable;
    phonebook->setRowCount(0);
    phonebook->setColumnCount(1);
    phonebook->horizontalHeader()->hide();
    phonebook->verticalHeader()->hide();
    phonebook->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    phonebook->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    phonebook->setSelectionBehavior(QAbstractItemView::SelectRows);
    phonebook->setSelectionMode(QAbstractItemView::ExtendedSelection);

    f.closeSearchTb->hide();
    f.searchText->setGeometry(35, 5, 190, 22);
    f.closeSearchTb->setGeometry(240, 4, 25, 25);
    f.searchText->hide();

    f.hostOnlineStatusTb->setMenu(StatusMenu);
    UserDetailsPopup = new UserDetailsFrame(this);
    UserDetailsPopup->hide();
    f.statusLabel->hide();

    const QIcon speaker(QStringLiteral(":/ORVI/Images/speakerIcon.png"));
    f.inputDev1SpeakerTb->setIcon(speaker);
    f.outputDevSpeakerTb->setIcon(speaker);
    f.outputDevSpeakerTb->setToolTip(QStringLiteral("Mute"));
    f.inputDev1SpeakerTb->setProperty("Mute", 0);
    f.outputDevSpeakerTb->setProperty("Mute", 0);
    f.qSettingsPanelMinimizeTb->setProperty("IsExpanded", 1);
    f.qTalkbackPanelMinimizeTb->setProperty("IsExpanded", 0);
    f.qOpenedCallsDisplayMinimizeTb->setProperty("IsExpanded", 1);

    f.radioStationSettingsGb->setMaximumHeight(100);
    f.radioStationSettingsGb->setMinimumHeight(100);
    for (QWidget *w : std::initializer_list<QWidget *>{f.addToCallApplyTb, f.addToChatApplyTb, f.addToChatCancelTb})
        w->hide();
    statusBar()->setStyleSheet(QStringLiteral("color:white"));

    // The playlist manager's window owns the two prompts.
    QWidget *promptParent = PlaylistManagerWindow() ? PlaylistManagerWindow() : this;
    BuildNamePrompt(promptParent, QStringLiteral("Save"), SavePlaylistDialog, SavePlaylistFrame, SavePlaylistNameEdit,
                    SavePlaylistMessageLabel, SavePlaylistSaveButton, SavePlaylistCancelButton);
    BuildNamePrompt(promptParent, QStringLiteral("Create"), CreatePlaylistDialog, CreatePlaylistFrame,
                    CreatePlaylistNameEdit, CreatePlaylistMessageLabel, CreatePlaylistCreateButton,
                    CreatePlaylistCancelButton);
    QWidget::setTabOrder(CreatePlaylistNameEdit, CreatePlaylistCreateButton);
    QWidget::setTabOrder(CreatePlaylistCreateButton, CreatePlaylistCancelButton);
}
