/*
 * Builds the fixed-size tile of one call participant, from name and end-call button at the top to
 * the status text at the bottom. The constructor creates the parts with starting values, most
 * controls disabled, then nests them in layouts and finally styles them. No signal is connected
 * here, so enabling the controls and acting on them is up to the code that uses the tile. The
 * tile's own behaviour is limited to opening its menu on a right-button press and removing its
 * timer when it goes.
 */
#include "ConferenceParticipantWidget.h"

#include "CVUMeter.h"
#include "PlainText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const iconOnlyButtonSheet =
    " QToolButton { border:none; background:none;} QToolButton:pressed {border:none; background:none;}";

const char* const tileComboSheet =
    "QComboBox {border: 1px solid gray; border-radius: 3px; padding: 1px 8px 1px 3px; min-width: 50px;}"
    "QComboBox:editable {background: white;}"
    "QComboBox:!editable, QComboBox::drop-down:editable {background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #E1E1E1, stop: 0.4 #DDDDDD, stop: 0.5 #D8D8D8, stop: 1.0 #D3D3D3);}"
    "QComboBox:!editable:on, QComboBox::drop-down:editable:on {background: qlineargradient(x1: 0, y1: 0, x2: 0, "
    "y2: 1, stop: 0 #D3D3D3, stop: 0.4 #D8D8D8, stop: 0.5 #DDDDDD, stop: 1.0 #E1E1E1);}"
    "QComboBox:on {padding-top: 3px; padding-left: 4px;}"
    "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; width: 15px; "
    "border-left-width: 1px; border-left-color: darkgray; border-left-style: solid; "
    "border-top-right-radius: 3px; border-bottom-right-radius: 3px;}"
    "QComboBox::down-arrow {image: url(:/ORVI/Images/downArrowCB.png);}"
    "QComboBox::down-arrow:on {top: 1px; left: 1px;}";

const char* const tileSliderSheet =
    "QSlider::groove:horizontal {border: 0px; background: 0; height: 5px; border-radius: 5px;}"
    "QSlider::sub-page:horizontal {background: rgb(13,87,199); border: 1px solid #777; height: 5px; border-radius: 5px;}"
    "QSlider::add-page:horizontal {background: rgb(255, 255, 255); border: 0px solid #777; height: 5px; border-radius: 5px;}"
    "QSlider::handle:horizontal {background: rgb(215,229,241); border: 1px solid rgb(13,87,199); width: 8px; "
    "margin-top: -2px; margin-bottom: -2px; border-radius: 4px;}"
    "QSlider::handle:horizontal:hover {background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #fff, stop:1 #ddd); "
    "border: 1px solid rgb(13,87,199);}"
    "QSlider::sub-page:horizontal:disabled {background: #bbb; border-color: #999;}"
    "QSlider::add-page:horizontal:disabled {background: #eee; border-color: #999;}"
    "QSlider::handle:horizontal:disabled {background: #eee; border: 0px solid #aaa; border-radius: 4px;}"
    "QSlider {background: 0; border: 0px;}";

} // namespace

ConferenceParticipantWidget::ConferenceParticipantWidget(QWidget* parent)
    : QFrame(parent)
{
    setContentsMargins(2, 2, 2, 2);
    // The tile cannot grow. The margins of 2 on each side and the column's left margin of 2 leave
    // at most 74 pixels of width, which the codec lists of 70 just fit.
    setFixedSize(80, 165);

    m_pTopFrame = new QFrame(this);
    m_pTopFrame->setFixedHeight(15);
    m_pTopFrame->setStyleSheet("background-color : none;");

    m_pPictureLabel = new QLabel(this);
    m_pPictureLabel->setFixedSize(45, 25);
    // The label stretches a pixmap to its own area without keeping proportions, so the square 45
    // by 45 picture is shown flattened.
    m_pPictureLabel->setScaledContents(true);
    m_pPictureLabel->setPixmap(QPixmap(":/ORVI/Images/MultiplePeople1.png")
                                   .scaled(45, 45, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    m_pTalkbackButton = new QToolButton(this);
    m_pTalkbackButton->setFixedSize(20, 20);
    m_pTalkbackButton->setStyleSheet(iconOnlyButtonSheet);
    m_pTalkbackButton->setIconSize(QSize(20, 20));
    m_pTalkbackButton->setIcon(QIcon(":/ORVI/Images/armtalkbackfirst.png"));
    m_pTalkbackButton->setToolTip("Arm For Talkback");
    m_pTalkbackButton->setEnabled(false);

    m_pNameLabel = new QLabel(m_pTopFrame);
    m_pNameLabel->setFixedSize(60, 15);
    m_pNameLabel->setAlignment(Qt::AlignCenter);
    PlainText::AsWritten(m_pNameLabel);   // a participant's name, as written
    m_pNameLabel->setText("ORVI");
    m_pNameLabel->setStyleSheet("border : 0; font: bold 13px rgb(51,0,0);");

    m_pSpeakerButton = new QToolButton(this);
    m_pSpeakerButton->setFixedSize(20, 20);
    m_pSpeakerButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pSpeakerButton->setIcon(QIcon(":/ORVI/Images/speakerIcon.png"));
    m_pSpeakerButton->setEnabled(false);

    m_pVolumeSlider = new QSlider(Qt::Horizontal, this);
    m_pVolumeSlider->setMaximumSize(42, 20);
    // Eleven positions, 0 to 10, with 10 standing for 100%. The range is set before the value
    // because a slider clamps its value to the range it has at that moment.
    m_pVolumeSlider->setMaximum(10);
    m_pVolumeSlider->setMinimum(0);
    m_pVolumeSlider->setPageStep(1);   // one step per click or wheel notch, as every level
    m_pVolumeSlider->setTickInterval(1);
    m_pVolumeSlider->setTickPosition(QSlider::TicksBelow);
    m_pVolumeSlider->setValue(10);
    // This is fixed text that matches the starting value. Code that moves the slider has to set a
    // new tip as well.
    m_pVolumeSlider->setToolTip("100%");
    m_pVolumeSlider->setEnabled(false);

    m_pEndCallButton = new QToolButton(m_pTopFrame);
    m_pEndCallButton->setFixedSize(15, 15);
    m_pEndCallButton->setIcon(QIcon(":/ORVI/Images/endCall.png"));
    m_pEndCallButton->setEnabled(false);

    m_pIncomingCodecCombo = new QComboBox(this);
    m_pIncomingCodecCombo->setFixedSize(70, 15);
    m_pIncomingCodecCombo->setFocusPolicy(Qt::NoFocus);
    m_pIncomingCodecCombo->addItems({"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"});
    // Adding items to an empty list selects row 0, so the property starts in step with the
    // selection. It is a plain dynamic property and does not follow later changes by itself.
    m_pIncomingCodecCombo->setProperty("IncomingCodecIndex", 0);

    m_pSecondCodecCombo = new QComboBox(this);
    m_pSecondCodecCombo->setFixedSize(70, 15);
    m_pSecondCodecCombo->setFocusPolicy(Qt::NoFocus);
    m_pSecondCodecCombo->setEnabled(false);

    // Radio buttons exclude each other only among those under the same parent. This is the tile's
    // only one, so checking it does not by itself clear the one on another tile.
    m_pOnSpeakerRadio = new QRadioButton("OnSpkr", this);
    m_pOnSpeakerRadio->setStyleSheet("border:none; background:none;");
    m_pOnSpeakerRadio->setFocusPolicy(Qt::NoFocus);
    m_pOnSpeakerRadio->setEnabled(false);

    m_pStatusLabel = new QLabel(this);
    m_pStatusLabel->setAlignment(Qt::AlignCenter);
    m_pStatusLabel->setFixedSize(60, 12);
    PlainText::AsWritten(m_pStatusLabel);   // the engine's state text, as written
    m_pStatusLabel->setText("Trying");

    // The menu starts without entries; mousePressEvent opens whatever has been added to it by
    // then.
    m_pMenu = new QMenu(this);

    // A width of 50 splits into bars of 35, 10 and 5 pixels. The meter has no parent until
    // setLayout below gives it the tile.
    m_pVUMeter = new CVUMeter(50, 8);
    m_pVUMeter->SetLevel(0);
    m_pVUMeter->SetCompactStyle(true);

    m_pTopRow = new QHBoxLayout;
    m_pTopRow->setContentsMargins(2, 0, 2, 0);
    m_pTopRow->setSpacing(1);
    m_pTopRow->addWidget(m_pNameLabel);
    m_pTopRow->addWidget(m_pEndCallButton);
    // This row belongs to the top frame, not to the column. The name label and end-call button
    // were created as the frame's children to match.
    m_pTopFrame->setLayout(m_pTopRow);

    m_pLevelRow = new QHBoxLayout;
    m_pLevelRow->setContentsMargins(2, 0, 0, 0);
    m_pLevelRow->setSpacing(1);
    m_pLevelRow->addWidget(m_pVolumeSlider);
    m_pLevelRow->addWidget(m_pSpeakerButton);

    m_pPictureRow = new QHBoxLayout;
    m_pPictureRow->setContentsMargins(0, 2, 0, 0);
    m_pPictureRow->addWidget(m_pPictureLabel);
    m_pPictureRow->addSpacing(1);
    m_pPictureRow->addWidget(m_pTalkbackButton, 0, Qt::AlignCenter);

    // The fixed heights use 121 of the 165 pixels: 15 for the top frame, 27 for the picture row, 8
    // for the meter, 20 for the level row, 30 for the codec lists, 12 for the status and 9 for the
    // gaps. Less the tile's margins of 2 above and below, 40 remain for the "On Air" label and the
    // radio button, so a new part has to fit in there.
    m_pColumn = new QVBoxLayout;
    m_pColumn->setContentsMargins(2, 0, 0, 0);
    m_pColumn->setSpacing(0);
    m_pColumn->addWidget(m_pTopFrame);
    m_pColumn->addLayout(m_pPictureRow);
    m_pColumn->addSpacing(0);
    m_pColumn->addWidget(m_pVUMeter, 0, Qt::AlignCenter);
    m_pOnAirLabel = new QLabel("On Air");
    m_pOnAirLabel->setAlignment(Qt::AlignCenter);
    m_pOnAirLabel->setFixedWidth(50);
    m_pOnAirLabel->setStyleSheet("border : 0; font: bold 8px rgb(0,0,0);");
    m_pColumn->addWidget(m_pOnAirLabel, 0, Qt::AlignCenter);
    m_pColumn->addLayout(m_pLevelRow);
    m_pColumn->addWidget(m_pIncomingCodecCombo, 0, Qt::AlignVCenter);
    m_pColumn->addSpacing(3);
    m_pColumn->addWidget(m_pSecondCodecCombo, 0, Qt::AlignVCenter);
    m_pColumn->addSpacing(3);
    m_pColumn->addWidget(m_pOnSpeakerRadio, 0, Qt::AlignVCenter);
    m_pColumn->addSpacing(3);
    m_pColumn->addWidget(m_pStatusLabel, 0, Qt::AlignVCenter);
    setLayout(m_pColumn);

    // This sheet names no selector, so it reaches every child as well. A part without rules of its
    // own would draw the tile's border and gradient again, which is why the parts below clear or
    // replace them.
    setStyleSheet("border-radius:5px; border : 1px solid #380202; background-color: qlineargradient(spread:pad, "
                  "x1:0.96, y1:1, x2:1, y2:0.045, stop:0 rgba(123, 167, 229, 255), stop:0.95 rgba(255, 255, 255, 255));");
    // Replaces the sheet given to the frame when it was created, since a widget holds one sheet at
    // a time.
    m_pTopFrame->setStyleSheet("border-radius:0; border:0px solid none; background-color: none; color:black;");
    m_pEndCallButton->setStyleSheet("background-color:none;border: 0px;");
    m_pStatusLabel->setStyleSheet("background-color:none;font: bold 10px rgb(51,0,0); border:0px;");
    m_pIncomingCodecCombo->setStyleSheet(tileComboSheet);
    m_pSecondCodecCombo->setStyleSheet(tileComboSheet);
    m_pPictureLabel->setStyleSheet("background-color: rgb(85, 0, 0); border: 3px solid rgb(92,49,49); "
                                   "border-top-left-radius: 5px; border-top-right-radius: 5px; "
                                   "border-bottom-left-radius: 5px; border-bottom-right-radius: 0px;");
    m_pSpeakerButton->setStyleSheet("background-color:0; border:0px;");
    m_pVolumeSlider->setStyleSheet(tileSliderSheet);
    // The menu opens as its own window but is still a child of the tile, so the tile's sheet
    // reaches it too.
    m_pMenu->setStyleSheet("background-color:none;");
    m_pMenu->setLayoutDirection(Qt::LeftToRight);
}

ConferenceParticipantWidget::~ConferenceParticipantWidget()
{
    // The constructor makes no timer, so there may be none to remove. Stopping and deleting it
    // first means that it cannot fire while the rest of the tile is being taken down.
    if (m_pTimer) {
        m_pTimer->stop();
        delete m_pTimer;
    }
    // Every other part is a child of the tile (or of its top frame) and goes with it.
}

// The event is not ignored for any button, so a press on the tile does not travel on to the page
// beneath. A right-button press therefore opens this menu and not the page's.
void ConferenceParticipantWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return;
    // show() returns at once, unlike exec(), so the choice arrives later through the menu's
    // signals. The menu is a window of its own, so move() takes screen coordinates.
    m_pMenu->show();
    m_pMenu->move(event->globalPos());
}
