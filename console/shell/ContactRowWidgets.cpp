/*
 * Turns clicks, hovering and drops on phonebook rows, and presses of the bleep button, into calls
 * of function hooks in ShellHooks, so the widgets need not know the window that acts on them. The
 * contact id and port a widget was given travel with the call that selects its row. A hook is
 * tested before it is called, except FirstDroppedFile, so an event whose hook is unset passes
 * without effect. The mouse handlers here replace those of the base class and do not call them.
 */
#include "ContactRowWidgets.h"

#include "ShellHooks.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

const char* const callButtonSheet =
    "font:  18px 'wingdings 2'; color: qlineargradient(x1: 0, y1: 0, x2: 0.7, y2: 0.7,stop: 0 #acdb85, stop: 1 green);";

void highlight(const QString& id, const QString& port)
{
    if (ShellHooks::HighlightPhonebookSelection)
        ShellHooks::HighlightPhonebookSelection(id, port);
}

} // namespace

// The buttons are made parentless first and then placed, as the row builder
// hands them to the table afterwards.

CButtonForCall::CButtonForCall(QWidget* parent, const QString& contactKey)
    : m_strContactKey(contactKey)
{
    setParent(parent);
    setStyleSheet(callButtonSheet);
}

CButtonForCall::CButtonForCall(QWidget* parent, int value)
    : m_nValue(value)
{
    setParent(parent);
    setStyleSheet(callButtonSheet);
}

CButtonForChat::CButtonForChat(QWidget* parent, const QString& contactKey)
    : m_strContactKey(contactKey)
{
    setParent(parent);
}

CButtonForChat::CButtonForChat(QWidget* parent, int value)
    : m_nValue(value)
{
    setParent(parent);
}

ButtonLabelForPhonebookSelect::ButtonLabelForPhonebookSelect(QWidget* parent, const QString& id, const QString& port)
    : QLabel(parent)
    , m_strContactId(id)
    , m_strContactPort(port)
{
    setAcceptDrops(true);
    setStyleSheet(callButtonSheet);
    m_pMenu = new QMenu(this);
    m_pMenu->setStyleSheet("background-color:white;border: 1px solid gray;");
    m_pMenu->setLayoutDirection(Qt::LeftToRight);
}

ButtonLabelForPhonebookSelect::~ButtonLabelForPhonebookSelect()
{
    // The menu is also a child of this label. Deleting it here, before the QWidget destructor
    // runs, takes it off the child list, so it is not deleted twice.
    delete m_pMenu;
}

void ButtonLabelForPhonebookSelect::SetContactInfo(const QString& id, const QString& port)
{
    m_strContactId = id;
    m_strContactPort = port;
}

void ButtonLabelForPhonebookSelect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // show() returns at once, unlike exec(), so the row is selected below while the menu is
        // still open.
        m_pMenu->show();
        m_pMenu->move(event->globalPos());
    }
    highlight(m_strContactId, m_strContactPort);
}

void ButtonLabelForPhonebookSelect::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts a drag whatever it carries; dropEvent sorts out whether there is a file in it.
    event->acceptProposedAction();
}

void ButtonLabelForPhonebookSelect::dragMoveEvent(QDragMoveEvent* event)
{
    event->accept();
}

void ButtonLabelForPhonebookSelect::dropEvent(QDropEvent* event)
{
    const QString path = ShellHooks::FirstDroppedFile(event->mimeData());
    if (!path.isEmpty()) {
        // The dispatch call carries only the path and the word Phonebook, not the contact, so the
        // row has to be selected first.
        highlight(m_strContactId, m_strContactPort);
        if (ShellHooks::DispatchFileDrop)
            ShellHooks::DispatchFileDrop(path, "Phonebook");
    }
    event->acceptProposedAction();
}

PictureLabel::PictureLabel(QWidget* parent, const QString& id, const QString& port, QWidget* popupOwner)
    : QLabel(parent)
    , m_strContactId(id)
    , m_strContactPort(port)
    , m_pPopupOwner(popupOwner)
{
}

void PictureLabel::mousePressEvent(QMouseEvent*)
{
    highlight(m_strContactId, m_strContactPort);
}

void PictureLabel::enterEvent(QEvent*)
{
    if (ShellHooks::ShowContactPicturePopup)
        ShellHooks::ShowContactPicturePopup(this, m_strContactId, m_pPopupOwner);
}

void PictureLabel::leaveEvent(QEvent*)
{
    if (ShellHooks::HideContactPicturePopup)
        ShellHooks::HideContactPicturePopup(m_pPopupOwner);
}

CBleepButton::CBleepButton() = default;

CBleepButton::CBleepButton(QWidget* parent)
{
    setAcceptDrops(true);
    setParent(parent);
    setStyleSheet(" QToolButton { border:none; background:none;} QToolButton:pressed {border:none; background:none;}");
    setMaximumSize(100, 15);
    setIconSize(QSize(30, 15));
    setIcon(QIcon(":/ORVI/Images/bleep.png"));
    setToolTip("Bleep");
}

void CBleepButton::mousePressEvent(QMouseEvent*)
{
    if (ShellHooks::ApplyBleepToCurrentCall)
        ShellHooks::ApplyBleepToCurrentCall(1);
}

void CBleepButton::mouseReleaseEvent(QMouseEvent*)
{
    // Qt sends the release to the widget that got the press, even with the pointer outside it by
    // then, so the bleep ends.
    if (ShellHooks::ApplyBleepToCurrentCall)
        ShellHooks::ApplyBleepToCurrentCall(0);
}
