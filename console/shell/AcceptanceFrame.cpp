/*
 * Builds the box that announces a caller and offers Accept, Reject, a choice of role and automatic
 * reconnection. The constructor sets up all widgets and layouts, and ShowCaller then supplies the
 * picture and name, so it belongs before the box is shown. The mouse handlers switch the whole
 * window between half and full opacity. No signal is connected here: the buttons do nothing until
 * the owner of the box connects them.
 */
#include "AcceptanceFrame.h"

#include "PlainText.h"
#include "ShellHooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Takes off the border and gradient that the frame's selector-free sheet would otherwise pass on
// to these children.
const char *const kChoiceStyle = "border:0;font: bold 13px;background: none;";
// Declarations without a selector: each use has to add the selector and both braces. The text ends
// with a semicolon so that more declarations can follow.
const char *const kRedGradient =
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #fba4a4, stop: 1 #dc0808); "
    "font: bold 13px;color:#f7f8e9;border: 2px solid #c43434;";
// A complete rule with its own braces, so it may only be appended after the closing brace of
// another rule.
const char *const kPressed =
    "QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, "
    "stop: 1 #f6f7fa); }";
}

AcceptanceFrame::AcceptanceFrame()
{
    // Blocks input to the program's other windows while the box is shown. Qt applies a change of
    // modality only when a window is next shown, so it is set here, beforehand.
    setWindowModality(Qt::ApplicationModal);
    setStyleSheet("border: 2px solid  rgb(85, 0, 0);background-color: qlineargradient(spread:pad, x1:1, y1:0.057, "
                  "x2:1, y2:0.955, stop:0 rgba(212, 215, 221, 255), stop:0.738636 rgba(255, 255, 255, 255));"
                  "font: bold 10px;color:black;border-radius: 3px;");
    // Without a frame there is no title bar to move or close the box by. The flags are set before
    // the first show because changing them on a visible window hides it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(300, 200);
    // The same value as in leaveEvent, so the box starts out as it looks when the mouse is
    // elsewhere.
    setWindowOpacity(0.5);

    m_pMainLayout = new QVBoxLayout;
    m_pButtonRow = new QHBoxLayout;
    m_pNameRow = new QHBoxLayout;
    m_pOptionsLayout = new QVBoxLayout;
    m_pPictureRow = new QHBoxLayout;
    // The widgets are made without a parent; until setLayout below, nothing owns them.
    m_pAcceptButton = new QToolButton;
    m_pRejectButton = new QToolButton;
    m_pNameLabel = new QLabel;
    m_pPictureLabel = new QLabel;
    m_pHostStation = new QRadioButton;
    m_pFieldReporter = new QRadioButton;
    m_pAutoReconnect = new QCheckBox;

    m_pAutoReconnect->setStyleSheet("border:0px;font: bold 13px;background: none;");
    m_pAutoReconnect->setText(QStringLiteral("Auto Reconnect"));
    m_pAutoReconnect->setChecked(false);

    // Equal minimum and maximum sizes keep both buttons at 75 by 25, whatever their text or the
    // layout's spare room.
    for (QToolButton *b : {m_pAcceptButton, m_pRejectButton}) {
        b->setMinimumSize(75, 25);
        b->setMaximumSize(75, 25);
    }

    m_pNameLabel->setStyleSheet(kChoiceStyle);
    m_pPictureLabel->setStyleSheet(QStringLiteral("QLabel {") + kRedGradient + " border-radius 10px;} " + kPressed);
    m_pPictureLabel->setMaximumSize(50, 50);
    // Stretches a picture of any size to the label, which is at most 50 by 50; the proportions are
    // not kept.
    m_pPictureLabel->setScaledContents(true);
    m_pNameLabel->setAlignment(Qt::AlignHCenter);
    PlainText::AsWritten(m_pNameLabel);   // the caller's name, as written
    m_pPictureLabel->setAlignment(Qt::AlignHCenter);

    m_pAcceptButton->setStyleSheet(
        "QToolButton {background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #acdb85, stop: 1 "
        "green); font: bold 13px;color:#f7f8e9;border: 2px solid #7ba758; border-radius: 5px;} QToolButton:pressed "
        "{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, stop: 1 #f6f7fa);  }");
    m_pAcceptButton->setText(QStringLiteral("Accept"));
    m_pRejectButton->setStyleSheet(QStringLiteral("QToolButton {") + kRedGradient + " border-radius: 5px;} " + kPressed);
    m_pRejectButton->setText(QStringLiteral("Reject"));
    m_pAcceptButton->setWindowOpacity(1.0);
    m_pRejectButton->setWindowOpacity(1.0);

    m_pHostStation->setStyleSheet(kChoiceStyle);
    m_pFieldReporter->setStyleSheet(kChoiceStyle);
    m_pHostStation->setText(QStringLiteral("Host Station"));
    m_pFieldReporter->setText(QStringLiteral("Field Reporter"));
    // The default role. Radio buttons with the same parent exclude each other, so choosing Host
    // Station clears this one.
    m_pFieldReporter->setChecked(true);

    m_pNameRow->addWidget(m_pNameLabel);
    m_pPictureRow->addWidget(m_pPictureLabel);
    m_pButtonRow->addWidget(m_pAcceptButton);
    m_pButtonRow->addWidget(m_pRejectButton);
    m_pButtonRow->addSpacing(1);
    m_pButtonRow->setContentsMargins(0, 0, 0, 0);
    m_pOptionsLayout->addWidget(m_pHostStation);
    m_pOptionsLayout->addWidget(m_pFieldReporter);
    m_pOptionsLayout->addWidget(m_pAutoReconnect);
    m_pOptionsLayout->setAlignment(Qt::AlignCenter);
    m_pOptionsLayout->setContentsMargins(0, 0, 0, 1);
    m_pMainLayout->addLayout(m_pPictureRow);
    m_pMainLayout->addLayout(m_pNameRow);
    m_pMainLayout->addLayout(m_pOptionsLayout);
    m_pMainLayout->addSpacing(10);
    m_pMainLayout->addLayout(m_pButtonRow);

    // Asked once, at construction: a later change of mode does not alter an existing box. The
    // hidden check box stays unchecked unless code sets it.
    if (ShellHooks::stlModeActive())
        m_pAutoReconnect->hide();

    // Comes last, when the nested layouts are complete: it gives every widget placed in them to
    // the frame, which then deletes them with itself.
    setLayout(m_pMainLayout);
}

// The widgets and layouts are the frame's children once the layout is set.
AcceptanceFrame::~AcceptanceFrame() = default;

// May be called again for another caller, as both the picture and the text are replaced. The name
// "Studio" shows as "Studio calling"; an image that cannot be loaded leaves the picture blank.
void AcceptanceFrame::ShowCaller(const QString &name, const QString &imagePath)
{
    m_pPictureLabel->setPixmap(QPixmap(imagePath));
    m_pNameLabel->setText(name + " calling");
}

// Opacity belongs to the window, so the buttons and the picture become solid together with the
// background.
void AcceptanceFrame::enterEvent(QEvent *event)
{
    setWindowOpacity(1.0);
    QFrame::enterEvent(event);
}

void AcceptanceFrame::leaveEvent(QEvent *event)
{
    setWindowOpacity(0.5);
    QFrame::leaveEvent(event);
}
