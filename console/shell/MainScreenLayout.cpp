// The run-time layout of the main window: the form places every widget at a
// fixed position; these box layouts let the window's areas stretch with it and
// hold the talkback controls that the form lacks.

#include "CVUMeter.h"
#include "MainForm.h"
#include "MainScreen.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QToolButton>

namespace {

// One row of a layout table: a widget, a nested layout or a fixed spacing.
struct Item {
    // The first pointer that is set decides the kind: widget, then layout, otherwise spacing. A
    // widget passed in must therefore already exist, since a null pointer would be taken as a
    // spacing of -1.
    QWidget *widget = nullptr;
    QLayout *layout = nullptr;
    int spacing = -1;
    Qt::Alignment alignment = {};
    int stretch = 0;

    // The constructors are implicit so that a braced list can mix widgets, layouts and numbers. A
    // literal 0 is an exact match for int, so it becomes a spacing of 0 and not a null pointer.
    Item(QWidget *w, Qt::Alignment a = {}, int s = 0) : widget(w), alignment(a), stretch(s) {}
    Item(QLayout *l) : layout(l) {}
    Item(int fixed) : spacing(fixed) {}
};

// Marks a margin or spacing left to Qt: the style's margins for a layout installed on a widget, 0
// for a nested one.
constexpr int Unset = -1;

// The new layout has no parent. It must be installed with setLayout or nested in another layout,
// which then owns it; the widgets in it get their parent when the outermost layout is installed.
template <class Box>
Box *box(std::initializer_list<Item> items, QMargins margins = QMargins(Unset, 0, 0, 0), int spacing = Unset)
{
    Box *layout = new Box;
    // The left margin alone decides. QMargins(Unset, 0, 0, 0) leaves all four sides at their
    // defaults, so a caller can pass it to reach the spacing argument without touching the
    // margins.
    if (margins.left() != Unset)
        layout->setContentsMargins(margins);
    if (spacing != Unset)
        layout->setSpacing(spacing);
    // List order is screen order. Stretch and alignment are passed on for widgets; a nested layout
    // is added with Qt's default stretch of 0.
    for (const Item &item : items) {
        if (item.widget)
            layout->addWidget(item.widget, item.stretch, item.alignment);
        else if (item.layout)
            layout->addLayout(item.layout);
        else
            layout->addSpacing(item.spacing);
    }
    return layout;
}

QHBoxLayout *row(std::initializer_list<Item> items, QMargins margins = QMargins(Unset, 0, 0, 0), int spacing = Unset)
{
    return box<QHBoxLayout>(items, margins, spacing);
}

QVBoxLayout *column(std::initializer_list<Item> items, QMargins margins = QMargins(Unset, 0, 0, 0), int spacing = Unset)
{
    return box<QVBoxLayout>(items, margins, spacing);
}

// Unlike the default argument, this sets real zero margins: its left side is 0, not Unset, so
// box() applies it.
const QMargins None(0, 0, 0, 0);

const char *const TalkbackInputLook =
    "QGroupBox {border: 1.5px solid #380202 ; border-radius: 5px; margin-top: 0.5px;background-color: rgb(255, 255, "
    "255); font: bold 10px; color: rgb(0, 0, 0);}QGroupBox::title {subcontrol-origin: margin;subcontrol-position: "
    "top left;left: 15px; padding: 0px 5px 0px 0px;}";
const char *const TalkbackOutputLook =
    "QGroupBox {border: 1.5px solid #380202 ;  border-radius: 5px; margin-top: 0.5px; background-color: rgb(255, "
    "255, 255); font: bold 10px; color: rgb(0, 0, 0);}QGroupBox::title {subcontrol-origin: margin; "
    "subcontrol-position: top left;left: 15px; padding: 0px 5px 0px 0px;}";
const char *const TalkLook =
    "QGroupBox {border: 0px solid #380202 ; border-radius:0;background-color: rgb(255, 255, 255); font: bold 10px; "
    "color: rgb(0, 0, 0);}QGroupBox::title {subcontrol-origin: margin;left: 0px; padding: 2px 0px 0px 0px;}";
const char *const PanButtonLook =
    " QToolButton { border:none; background:none;} QToolButton:pressed {border:none; background:none;}";

// In Qt 5 the weight 75 equals QFont::Bold, so setWeight repeats what setBold asked for.
QFont captionFont()
{
    QFont font;
    font.setPointSize(8);
    font.setBold(true);
    font.setWeight(75);
    font.setStrikeOut(false);
    font.setKerning(true);
    return font;
}

}

// Must run before SetUpLayout, which places the meter beside the input device caption. The meter
// has no parent until that layout is installed.
void MainScreen::CreateLevelMeter()
{
    m_pLevelMeter = new CVUMeter(65, 10);
    // It stands on the settings panel's white, in either of the panel's layouts,
    // and moves with every status poll.
    m_pLevelMeter->SetBackdrop(Qt::white);
    m_pLevelMeter->SetLevel(0);
}

// Builds each area from the inside out: inner rows first, then the column that takes them. Run it
// once per window, because Qt refuses a second layout on a widget and every call creates new
// talkback controls.
void MainScreen::SetUpLayout()
{
    MainForm &f = g_MainForm;
    const auto centre = Qt::AlignCenter;

    // Title bar and window frame.
    f.topBarFrame->setLayout(row({f.topBarSubFrame, f.topBarMaxMinFrame}, None, 0));
    f.centralwidget->setLayout(column({f.topBarFrame, f.contentsFrame, f.statusBarFrame}, QMargins(5, 0, 5, 0), 0));

    // Login page.
    f.imageFrame->setLayout(
        row({f.imageFillerFrameLeft, f.mainPageLogoLabel, f.imageFillerFrameRight}, QMargins(5, 0, 5, 0), 0));
    QHBoxLayout *loginButton = row({f.loginTb});
    // The 5 is a fixed gap to the right of the button, which keeps it clear of the page's right
    // margin.
    QHBoxLayout *loginRow = row({loginButton, 5});
    // The bare 5 adds to the column's own spacing of 5, so 10 pixels separate findServersLabel
    // from the login button.
    f.loginPage->setLayout(column({f.imageFrame, f.userNameLabel, f.qUserNameCB, f.idCreationLabel, f.passwordLabel,
                                   f.passwdLineEdit, f.forgotPasswordLbl, f.qInterfaceIPLabel, f.qInterfaceIpCB,
                                   f.serverLabel, f.serverLocationCb, f.findServersLabel, 5, loginRow,
                                   f.loginPageFillerFrame},
                                  QMargins(20, 80, 20, 80), 5));

    // Status bar: the other children of the bar keep their form positions.
    QHBoxLayout *statusLabels =
        row({{f.qInstanceCountLabel, Qt::AlignLeft}, {f.STLlabel, centre}, {f.qSaveChangesTb, Qt::AlignRight}});
    f.expandOnPhoneSideTb->hide();
    f.collapseOnPhoneSideTb->hide();
    // This frame is put in none of the layouts here, so the position holds. The coordinates are
    // relative to its parent, and -10 puts its top edge above the parent's.
    f.settingsFrame->move(190, -10);
    f.statusBarFrame->setLayout(row({statusLabels}, QMargins(3, 0, 3, 0), 0));

    // Contents area.
    f.phoneAreaStartUpFrame->setLayout(column({f.menuFrameHelp, f.startUpStackedWidget}, QMargins(0, 0, 2, 0), 2));
    f.contentsFrame->setLayout(row({f.phoneAreaStartUpFrame, f.separationLine}, None, 0));

    // Settings panel: device and codec boxes.
    QHBoxLayout *inputLevel = row({f.inputDev1VolSlider, f.inputDev1SpeakerTb}, QMargins(10, 2, 10, 0), 2);
    QHBoxLayout *outputLevel = row({f.outputDevVolSlider, f.outputDevSpeakerTb}, QMargins(10, 2, 10, 0), 2);
    // Uses the meter from CreateLevelMeter; centring keeps it at its own size instead of filling
    // the cell.
    QHBoxLayout *inputCaption = row({f.inputDevice1Lbl, {m_pLevelMeter, centre}});
    f.inputDevice1Frame->setLayout(column({inputCaption, f.audioDeviceCb, inputLevel}, QMargins(2, 0, 2, 0), 0));
    QHBoxLayout *outputCaption = row({f.outputDeviceLabel});
    f.outputDeviceFrame->setLayout(column({outputCaption, f.outputDeviceCb, outputLevel}, QMargins(2, 0, 2, 0), 0));
    f.incomingCodecFrame->setLayout(column({f.incomingCodecLabel, f.incomingCodecCb}, QMargins(2, 0, 2, 0), 0));
    f.outgoingCodecFrame->setLayout(column({f.outgoingCodecLabel, f.codecCb}, QMargins(2, 0, 2, 0), 0));
    QHBoxLayout *codecRow = row({f.incomingCodecFrame, f.outgoingCodecFrame}, QMargins(2, 2, 2, 2), 2);
    QHBoxLayout *deviceRow = row({f.inputDevice1Frame, f.outputDeviceFrame}, QMargins(2, 2, 2, 2), 2);
    // SetUpLoginPage fixes this box at a height of 100, so the codec row and the device row have
    // to share that.
    f.radioStationSettingsGb->setLayout(column({codecRow, deviceRow}, None, 2));

    // Profile and chat boxes.
    QVBoxLayout *identity = column({f.qStionIDLabel, f.qOrviIDLabel, f.qLocalIDLabel, f.editProfileToolButton});
    f.editProfileGroupBox->setLayout(row({f.qUserPicture, identity}));
    f.chatFrame->setLayout(column({f.currentChatGroupBox, f.chatAreaStackedWidget}, QMargins(10, 0, 0, 0), 0));
    // Apply is pushed right and Cancel left, so the two meet in the middle of the row, 2 pixels
    // apart.
    QHBoxLayout *addToCall =
        row({{f.addToCallApplyTb, Qt::AlignRight}, {f.addToCallCancelTb, Qt::AlignLeft}}, QMargins(Unset, 0, 0, 0), 2);
    QHBoxLayout *addToChat =
        row({{f.addToChatApplyTb, Qt::AlignRight}, {f.addToChatCancelTb, Qt::AlignLeft}}, QMargins(Unset, 0, 0, 0), 2);

    // Talkback panel.
    f.TalkbackmainHeader->setContentsMargins(0, 0, 0, 0);
    f.TalkbackmainHeader->setMaximumHeight(140);
    // The three group boxes are created without a parent and get one when the header takes its
    // layout below.
    TalkbackInputGroupBox = new QGroupBox;
    TalkbackInputGroupBox->setContentsMargins(0, 0, 0, 0);
    TalkbackInputGroupBox->setMaximumHeight(50);
    TalkbackOutputGroupBox = new QGroupBox;
    TalkbackOutputGroupBox->setContentsMargins(0, 0, 0, 0);
    TalkbackOutputGroupBox->setMaximumHeight(120);
    TalkbackInputGroupBox->setStyleSheet(TalkbackInputLook);
    TalkbackInputGroupBox->setTitle(QStringLiteral("Input"));
    TalkbackOutputGroupBox->setStyleSheet(TalkbackOutputLook);
    TalkbackOutputGroupBox->setTitle(QStringLiteral("Output"));
    TalkGroupBox = new QGroupBox;
    TalkGroupBox->setStyleSheet(TalkLook);
    TalkGroupBox->setContentsMargins(0, 0, 0, 0);
    TalkGroupBox->setMaximumHeight(20);
    TalkbackCheckBox = new QCheckBox;
    // Puts the box to the right of its text.
    TalkbackCheckBox->setLayoutDirection(Qt::RightToLeft);
    TalkbackCheckBox->setText(QStringLiteral("TALK"));
    // Neither Tab nor a click gives it the keyboard, so a stray Space cannot switch talkback.
    TalkbackCheckBox->setFocusPolicy(Qt::NoFocus);
    // Signal and slot are named in strings, so the compiler does not catch a renamed slot. A new
    // check box is already unchecked, so the setCheckState below emits nothing; starting it
    // checked would run the slot during set-up.
    ConnectToWindow(TalkbackCheckBox, "stateChanged(int)", "OnTalkbackCB");
    TalkbackCheckBox->setCheckState(Qt::Unchecked);
    TalkbackCheckBox->setEnabled(true);
    TalkbackCheckBox->setStyleSheet(
        QStringLiteral("background-color: white; border: 0px; border-radius:0;font: bold 10px; color:#000000;"));
    TalkbackCheckBox->setMinimumSize(40, 10);
    TalkGroupBox->setLayout(row({90, {TalkbackCheckBox, Qt::AlignRight}}, QMargins(2, 1, 2, 1)));
    // The 132s are stretch factors, not pixels: being equal, they give the three boxes equal
    // claims on the height, up to each box's own maximum of 20, 50 or 120.
    f.TalkbackmainHeader->setLayout(
        column({{TalkGroupBox, {}, 132}, 0, {TalkbackInputGroupBox, {}, 132}, {TalkbackOutputGroupBox, {}, 132}},
               QMargins(2, 12, 2, 1), 0));
    TalkbackInputGroupBox->setLayout(row({{f.TalkbackDeviceCb, {}, 132}}, QMargins(0, 2, 0, 2)));

    // Three positions, 1 left, 2 centre and 3 right, matching the buttons in the grid below. The
    // start value 2 and the tooltip "Center" must change together.
    PanSlider = new QSlider(Qt::Horizontal);
    PanSlider->setMaximum(3);
    PanSlider->setMinimum(1);
    PanSlider->setPageStep(1);   // a wheel notch moves one position, not to the far end
    PanSlider->setTickInterval(1);
    PanSlider->setTickPosition(QSlider::TicksBelow);
    PanSlider->setValue(2);
    PanSlider->setToolTip(QStringLiteral("Center"));
    PanSlider->setStyleSheet(QStringLiteral("border:1px solid #380202;border-radius: 4px; background-color:#E8E8E8;"));
    QLabel *panCaption = new QLabel;
    panCaption->setMaximumSize(35, 20);
    panCaption->setStyleSheet(QStringLiteral("border:1px ;"));
    QLabel *faderCaption = new QLabel;
    faderCaption->setStyleSheet(QStringLiteral("border:1px;"));
    panCaption->setFont(captionFont());
    faderCaption->setFont(captionFont());
    panCaption->setText(QStringLiteral("PAN"));
    faderCaption->setMaximumSize(45, 20);
    faderCaption->setText(QStringLiteral("FADER"));
    // Pairs each button member with its icon, so that one loop can build all three. The loop must
    // run before the grid, which reads these members.
    const struct {
        QToolButton *MainScreen::*member;
        const char *icon;
    } panButtons[] = {{&MainScreen::PanLeftButton, ":/ORVI/Images/LeftT.png"},
                      {&MainScreen::PanCenterButton, ":/ORVI/Images/CenterT.png"},
                      {&MainScreen::PanRightButton, ":/ORVI/Images/RightT.png"}};
    for (const auto &b : panButtons) {
        QToolButton *button = new QToolButton;
        button->setStyleSheet(PanButtonLook);
        button->setIconSize(QSize(20, 20));
        button->setIcon(QIcon(b.icon));
        this->*b.member = button;
    }
    QGridLayout *panGrid = new QGridLayout;
    // The slider spans all three columns, so its left, middle and right positions lie roughly
    // above the matching buttons.
    panGrid->addWidget(PanSlider, 0, 0, 1, 3);
    panGrid->addWidget(PanLeftButton, 1, 0);
    panGrid->addWidget(PanCenterButton, 1, 1);
    panGrid->addWidget(PanRightButton, 1, 2);

    f.m_pMixOutputTalkbackSlider->setMaximum(10);
    f.m_pMixOutputTalkbackSlider->setMinimum(0);
    f.m_pMixOutputTalkbackSlider->setTickInterval(1);
    f.m_pMixOutputTalkbackSlider->setTickPosition(QSlider::TicksBelow);
    // The top of the 0 to 10 range is shown as 100%. The tooltip is plain text set beside the
    // value, so a different start value needs a different text.
    f.m_pMixOutputTalkbackSlider->setValue(10);
    f.m_pMixOutputTalkbackSlider->setToolTip(QStringLiteral("100%"));
    QLabel *faderScale = new QLabel;
    faderScale->setFixedSize(86, 32);
    faderScale->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/bar.png")));
    // The gaps and the scale take 5 + 0 + 32 + 10 = 47 pixels; the slider's height comes on top,
    // within the output box's maximum of 120.
    QVBoxLayout *fader = column({5, f.m_pMixOutputTalkbackSlider, 0, faderScale, 10}, None, 0);
    // The 8 pixels lower the caption from the top of the row towards the slider beside it.
    QVBoxLayout *panCaptionColumn = column({8, {panCaption, Qt::AlignTop}});
    QVBoxLayout *faderCaptionColumn = column({8, {faderCaption, Qt::AlignTop}});
    QHBoxLayout *panRow = row({20, panCaptionColumn, 0, panGrid}, QMargins(3, 3, 2, 1));
    QHBoxLayout *faderRow = row({faderCaptionColumn, 0, fader}, QMargins(3, 3, 2, 1));
    TalkbackOutputGroupBox->setLayout(row({panRow, faderRow}));

    // Phone area.
    QVBoxLayout *phoneColumn = column({f.userStatusFrame, f.editProfileGroupBox}, None, 2);
    // A hidden widget takes no room in a box layout, so the column closes up over it.
    f.editProfileGroupBox->hide();
    phoneColumn->addWidget(f.codecSettingsHeader);
    phoneColumn->addWidget(f.radioStationSettingsGb);
    phoneColumn->addWidget(f.TalkbackmainHeader);
    // An explicit hide outlasts showing the parent: making the header visible does not bring these
    // boxes back, so each has to be shown itself.
    TalkGroupBox->hide();
    TalkbackOutputGroupBox->hide();
    TalkbackInputGroupBox->hide();
    // Equal limits fix the header at its folded height of 15 and replace the maximum of 140 set
    // above. Unfolding has to raise the maximum again; SetUpLoginPage marks this panel as not
    // expanded to match.
    f.TalkbackmainHeader->setMinimumHeight(15);
    f.TalkbackmainHeader->setMaximumHeight(15);
    f.TalkbackmainHeader->hide();
    // The casts give the braced list one element type, which the loop needs because the widgets'
    // classes differ.
    for (QWidget *w : {static_cast<QWidget *>(f.phonebookGroupBox), static_cast<QWidget *>(f.phoneAreaStackWidget)})
        phoneColumn->addWidget(w);
    // Added at this point so that the buttons stand below the phone area pages and above the calls
    // list.
    phoneColumn->addLayout(addToCall);
    phoneColumn->addLayout(addToChat);
    for (QWidget *w : {static_cast<QWidget *>(f.callsGroupBox_min), static_cast<QWidget *>(f.callsTable),
                       static_cast<QWidget *>(f.coverUpFrame)})
        phoneColumn->addWidget(w);
    f.phoneAreaFrame->setLayout(row({phoneColumn, f.chatFrame}, None, 0));
    // With the chat frame hidden, the phone column gets the full width.
    f.chatFrame->hide();
    QVBoxLayout *chatsColumn = column({f.chatsGroupBox_min, f.chatsTable}, QMargins(Unset, 0, 0, 0), 0);
    QHBoxLayout *buttonsRow = row({f.phoneButtonsFrame, chatsColumn}, QMargins(Unset, 0, 0, 0), 10);
    f.callsGroupBox_min->hide();
    f.chatsTable->hide();
    f.phoneAreaPage->setLayout(column({f.phoneAreaFrame, buttonsRow}, QMargins(5, 0, 0, 0), 2));
}
