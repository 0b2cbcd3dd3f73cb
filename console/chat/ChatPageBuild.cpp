// The widget tree of a chat page and of its participant tiles.

#include "ChatPage.h"
#include "ParticipantTile.h"

#include "ChatMessage.h"
#include "ContactRules.h"
#include "LoginData.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PlainText.h"
#include "SendMessageTextEdit.h"
#include "WidgetStyles.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const GreyScrollBar =
    "QScrollBar:vertical {border: 0px solid grey; background: rgb(223,223,223); width: 10px; margin: 10px 0 10px 0;}"
    "QScrollBar::handle:vertical {background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #F2F2F2, stop:0.5 "
    "#D8D8D8, stop:1 #BDBDBD); border: 1px solid rgb(154,154,154); border-radius: 2px; min-height: 20px;}"
    "QScrollBar::add-line:vertical {border: 0px solid grey; background: rgb(223,223,223); height: 8px; "
    "subcontrol-position: bottom; subcontrol-origin: margin;}"
    "QScrollBar::sub-line:vertical {border: 0px solid grey; background: rgb(223,223,223); height: 8px; "
    "subcontrol-position: top; subcontrol-origin: margin;}";

// Every rule of a tile and of the table of tiles names the widgets it is for,
// a QLabel exactly: a tool tip is styled as a child of the widget it belongs to,
// and a tip label is a kind of QLabel, so a looser rule would paint the
// member's name and ID into the tile's dark brown, or onto a see-through (black)
// tip.
const char *const TileLook =
    ".QLabel{background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white, stop:0.2 #ac824c, stop:1 #380202);"
    "border-top-left-radius: 10px; border-top-right-radius: 10px; border-bottom-left-radius: 10px; "
    "border-bottom-right-radius: 10px; border: 3px solid rgb(51,0,0);}";

void HideHeaders(QTableWidget *table)
{
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
}

// The start values are what a tile shows for a participant who is not in the phonebook.
struct Profile {
    QString picture = QStringLiteral(":/ORVI/Images/Default.png");
    QString name = QStringLiteral("Anonymous");
    QString identity;
};

Profile ProfileOf(const MainScreen *window, const QString &participant)
{
    Profile p;
    p.identity = participant;
    if (!window)
        return p;
    for (const friendsProfile &c : window->PhonebookContacts) {
        // Only the contact's side is reduced to its bare ID, so the participant has to arrive
        // bare; otherwise the defaults stay. The first match wins.
        if (ContactRules::BareId(c.Identity) == participant) {
            p.picture = c.Picture;
            p.name = c.Name;
            p.identity = c.Identity;
            break;
        }
    }
    return p;
}

}

// Builds one member's tile from the phonebook entry: drop button or a gap, picture, shortened
// name. The tile has no parent, so the caller owns it until it is put into a table cell.
// withDropButton adds the button that drops the member; joinedLater selects the fixed picture
// height and the dark band under the name.
QLabel *MakeParticipantTile(MainScreen *window, const QString &participant, bool withDropButton, bool joinedLater)
{
    const Profile profile = ProfileOf(window, participant);
    const QString bareId = ContactRules::BareId(profile.identity);

    auto *tile = new QLabel;
    // Matches the 50-pixel column and 70-pixel rows the constructor gives the participants table.
    tile->setMaximumSize(50, 70);
    tile->setStyleSheet(QString::fromLatin1(TileLook));
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(2, 1, 2, 1);

    if (withDropButton) {
        auto *drop = new QToolButton(tile);
        drop->setFixedSize(10, 10);
        drop->setStyleSheet(QStringLiteral("QToolButton{border:0;background:transparent;}"));
        drop->setIcon(QIcon(QStringLiteral(":/ORVI/Images/closeBtn.png")));
        // The ID is kept beside what the button shows: an "&" in it would make a
        // key that drops the member from anywhere in the window.
        drop->setText(PlainText::NoShortcut(bareId));
        drop->setToolTip(PlainText::Shown(bareId));
        drop->setProperty("SIPID", bareId);
        drop->setObjectName(QStringLiteral("DropParticipantButton"));
        if (window)
            QObject::connect(drop, &QToolButton::clicked, window, &MainScreen::DropConfChatParticipant,
                             Qt::DirectConnection);
        layout->addWidget(drop, 0, Qt::AlignRight);
    } else {
        // Keeps the button's 10 pixels free above the picture when there is no button.
        layout->addSpacing(10);
    }

    auto *picture = new QLabel(tile);
    // The picture is forced into a square and may be distorted; setScaledContents then stretches
    // it to whatever size the label gets.
    picture->setPixmap(QPixmap(profile.picture).scaled(50, 50, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    picture->setScaledContents(true);
    if (joinedLater) {
        // Equal minimum and maximum pin the height at 60; the other branch only caps it.
        picture->setMinimumHeight(60);
        picture->setMaximumHeight(60);
    } else {
        picture->setMaximumSize(60, 60);
    }
    // The tile's own sheet also reaches the labels inside it; without this rule the picture would
    // get the tile's 3-pixel border.
    picture->setStyleSheet(QStringLiteral(".QLabel{border:0px;}"));
    picture->setToolTip(PlainText::Shown(profile.name));

    // Names of up to six characters stay whole; longer ones keep five and two dots, so "Anonymous"
    // becomes "Anony..". The tool tip has the full name.
    auto *name = new QLabel(profile.name.size() > 6 ? profile.name.left(5) + QStringLiteral("..") : profile.name,
                            tile);
    PlainText::AsWritten(name)->setMaximumSize(60, 10);
    name->setAlignment(Qt::AlignCenter);
    name->setToolTip(PlainText::Shown(profile.name));
    // A later member's picture, held 60 high in the 70-pixel tile, reaches
    // under the name: the name keeps a band of the tile's dark ground there, so
    // that it reads as on the first members' tiles.
    name->setStyleSheet(joinedLater
                            ? QStringLiteral(".QLabel{border:0px;font:9px arial;color:white;background-color:#380202;}")
                            : QStringLiteral(".QLabel{border:0px;font:9px arial;color:white;background-color:none;}"));

    layout->addWidget(picture);
    layout->addWidget(name);
    // Despite its name the property holds the bare ID, not the name on show, so a search for a
    // member's tile has to compare IDs.
    tile->setProperty("ParticipantName", bareId);
    return tile;
}

// Builds the page in the numbered steps. The parent serves twice, as Qt parent and, if it is a
// MainScreen, as receiver of the page's signals and source of the chat font and colour. With
// another parent the page is built all the same, but its buttons and menu entry lead nowhere. A
// conference differs by the drop buttons on its tiles and the button for adding members.
ChatPage::ChatPage(QWidget *parent, const QStringList &participants, bool isConference)
    : QWidget(parent)
{
    auto *window = qobject_cast<MainScreen *>(parent);

    // 1, 2
    setAcceptDrops(true);
    QIcon addIcon;
    addIcon.addPixmap(QPixmap(QStringLiteral(":/ORVI/Images/addToConfChat.png")), QIcon::Normal, QIcon::Off);
    // The layout belongs to no page until setLayout at the end, so widgets added to it before then
    // keep the parent they were made with.
    auto *mainLayout = new QVBoxLayout;

    // 3: the frame takes its cell and the rest of its settings in step 9.
    MessageFrame = new QTableWidget(parent);
    MessageFrame->setGeometry(0, 0, 327, 121);
    MessageFrame->setRowCount(1);
    MessageFrame->setColumnCount(1);
    MessageFrame->setShowGrid(false);
    HideHeaders(MessageFrame);

    // 4: kept hidden.
    MessageListTable = new QTableWidget(MessageFrame);
    MessageListTable->setRowCount(0);
    MessageListTable->setColumnCount(1);
    HideHeaders(MessageListTable);
    MessageListTable->setShowGrid(false);
    MessageListTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageListTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column count is set earlier because a mode can be given only to a section that exists.
    MessageListTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    MessageListTable->verticalScrollBar()->setStyleSheet(QString::fromLatin1(GreyScrollBar));
    MessageListTable->hide();

    // 5
    auto *inputRow = new QTableWidget;
    inputRow->setRowCount(1);
    inputRow->setColumnCount(2);
    HideHeaders(inputRow);
    inputRow->setGeometry(0, 0, 327, 40);
    inputRow->setShowGrid(false);
    inputRow->setContentsMargins(0, 0, 0, 0);

    // 6: the input box starts on the central widget and moves into the row in step 8.
    InputBox = new SendMessageTextEdit(g_MainForm.centralwidget);
    MessageView = new QTextBrowser(this);
    auto *enterButton = new QToolButton(inputRow);
    if (window)
        connect(enterButton, &QToolButton::clicked, window, &MainScreen::IM);

    // 7
    InputBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InputBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // 8
    inputRow->setMaximumHeight(40);
    inputRow->setMaximumWidth(330);
    inputRow->setRowHeight(0, 40);
    // The width of 377 does not last: the loop below stretches column 0 over what column 1's 40
    // pixels leave, at most 290 of the row's 330.
    inputRow->setColumnWidth(0, 377);
    inputRow->setColumnWidth(1, 40);
    inputRow->setCellWidget(0, 0, InputBox);
    inputRow->setCellWidget(0, 1, enterButton);
    inputRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QHeaderView *h : {inputRow->horizontalHeader(), inputRow->verticalHeader()}) {
        // The mode for all sections comes first, then the stretch for section 0; in reverse order
        // the general call would undo the stretch.
        h->setSectionResizeMode(QHeaderView::Interactive);
        h->setSectionResizeMode(0, QHeaderView::Stretch);
    }

    // 9
    MessageFrame->setCellWidget(0, 0, MessageView);
    MessageFrame->setFrameShape(QFrame::NoFrame);
    // This is only a starting width, since the stretch below lets the single cell fill the frame.
    MessageFrame->setColumnWidth(0, 327);
    MessageFrame->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageFrame->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MessageFrame->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    MessageFrame->verticalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    // 10
    MessageView->setStyleSheet(
        QStringLiteral("QTextBrowser{background-color: white; border-left: 2px solid #380202; border-bottom: 2px solid "
                       "#380202; border-top: 0px; border-right: 0px; border-bottom-left-radius: 0px; "
                       "border-bottom-right-radius: 0px;}")
        + QString::fromLatin1(GreyScrollBar));
    // This rule names no widget, so its border would also appear on the box and button inside;
    // each of them gets a border of 0 from its own sheet.
    inputRow->setStyleSheet(QStringLiteral("border-radius:5px; border: 1px solid rgb(51,8,8);"));
    enterButton->setStyleSheet(QStringLiteral("QToolButton {border: 0px}"));
    enterButton->setIcon(QIcon(QStringLiteral(":ORVI/Images/enterChatBtn.png")));
    enterButton->setIconSize(QSize(40, 40));
    enterButton->setObjectName(QStringLiteral("EnterButton"));

    // 11
    const QString fontText = window ? window->m_strChatFont : QString();
    // Without a window the font text is empty, and FontOf answers that with its default of 8
    // points.
    const QString color = window ? window->m_strChatColor : QStringLiteral("#000000");
    QTextCharFormat format;
    format.setFont(ChatMessage::FontOf(fontText));
    // The box's format signal is connected only in step 18, so setting the starting font here does
    // not reach ChangeChatFormat.
    InputBox->setCurrentCharFormat(format);
    InputBox->setStyleSheet(ChatMessage::InputBoxLook(color));

    // 12
    ParticipantsTable = new QTableWidget;
    HideHeaders(ParticipantsTable);
    ParticipantsTable->setShowGrid(false);
    ParticipantsTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ParticipantsTable->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ParticipantsTable->setColumnCount(1);
    ParticipantsTable->setColumnWidth(0, 50);
    ParticipantsTable->setFixedWidth(60);
    ParticipantsTable->setContentsMargins(0, 0, 0, 5);
    ParticipantsTable->setStyleSheet(
        QStringLiteral("QTableWidget, QScrollBar{background-color:transparent; border:none;}"));

    // 13: the operator's own entry (or an empty one before it) gets no tile.
    QStringList others = participants;
    // Removes one entry at most: the loop ends at the first hit, so the index is not used again
    // after removeAt has shifted the list. Own ID, "101" and "102" leave two tiles, in rows 0 and
    // 1.
    for (int i = 0; i < others.size(); ++i) {
        if (others.at(i) == LoginIdentity.UserId || others.at(i).isEmpty()) {
            others.removeAt(i);
            break;
        }
    }
    for (int i = 0; i < others.size(); ++i) {
        // The row has to exist before a widget can be set in it, so the table grows by one each
        // round.
        ParticipantsTable->setRowCount(i + 1);
        ParticipantsTable->setRowHeight(i, 70);
        ParticipantsTable->setCellWidget(i, 0, MakeParticipantTile(window, others.at(i), isConference));
    }

    // 14, 15
    auto *conversation = new QHBoxLayout;
    conversation->setSpacing(5);
    conversation->addWidget(MessageFrame);
    conversation->addWidget(ParticipantsTable);
    mainLayout->setSpacing(5);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addLayout(conversation);
    if (isConference) {
        // Set for conferences only; in other chats nothing in this constructor gives the pointer a
        // value.
        AddParticipantButton = new QToolButton(this);
        AddParticipantButton->setFixedSize(92, 25);
        AddParticipantButton->setIconSize(QSize(92, 25));
        AddParticipantButton->setIcon(addIcon);
        AddParticipantButton->setToolTip(QStringLiteral("Add participant to chat"));
        ApplyToolButtonStyle(AddParticipantButton);
        if (window)
            connect(AddParticipantButton, &QToolButton::clicked, window, &MainScreen::AddToChatFromPhonebook,
                    Qt::DirectConnection);
        mainLayout->addWidget(AddParticipantButton);
    }
    // Items stack in the order they are added: conversation, the conference button if present,
    // then the input row.
    mainLayout->addWidget(inputRow);

    // 16
    InputBox->setFocus();
    InputBox->setProperty("SIPID", QStringLiteral("-1"));

    // 17
    m_pPopupMenu = new QMenu(this);
    m_pPopupMenu->setStyleSheet(QStringLiteral("background-color:white;border: 1px solid gray;"));
    QAction *sendFile = new QAction(QStringLiteral("Send File"), m_pPopupMenu);
    m_pPopupMenu->addAction(sendFile);
    if (window)
        connect(sendFile, &QAction::triggered, window, &MainScreen::SendFileOnChatPage);
    m_pPopupMenu->hide();

    // 18
    for (QTextEdit *box : {static_cast<QTextEdit *>(MessageView), InputBox}) {
        // Replaces the built-in edit menu: a right click now only emits the signal, and both boxes
        // share one slot. Without a window no menu appears.
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        if (window)
            connect(box, &QWidget::customContextMenuRequested, window,
                    &MainScreen::ShowContextMenuForViewMessageTextBox);
    }
    if (window)
        connect(InputBox, &QTextEdit::currentCharFormatChanged, window, &MainScreen::ChangeChatFormat);

    // Moves the widgets in the layouts, made with other parents or none, under the page, which
    // from then on deletes them with itself.
    setLayout(mainLayout);
}
