/*
 * Holds the style sheets and small widgets that the channel rows and their dialogs share.
 * ChannelNotice measures its text while it is built and, if it has to widen, remembers how far its
 * buttons must move, which AddButton then applies. The name a row stands for is kept as a property
 * on its name field, apart from the text being edited. The row's own widgets mainly hold back Qt's
 * usual mouse and wheel handling.
 */
#include "ChannelRowWidgets.h"

#include "PlainText.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>

namespace ChannelStyle {
// A const pointer at namespace scope is local to its file unless declared extern before, so these
// definitions need the header included above them.
const char *const Button =
    "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 #540808);"
    "border:1px solid  #ddd2c5;border-radius:4;color: #ddd2c5;}";
const char *const DialogButton =
    "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 #540808);"
    "border:1px solid  #ddd2c5;border-radius:10;color: #ddd2c5;}";
const char *const Selector =
    "QComboBox{background-color:white;color:black;border:0px;min-width:6em;}"
    "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:15px;"
    "border-left-width:1px;border-left-color:gray;border-left-style:solid;"
    "border-top-right-radius:3px;border-bottom-right-radius:3px;}"
    "QComboBox::down-arrow{image:url(:/images/ComboArrow.png);}"
    "QComboBox::down-arrow:on{top:1px;left:1px;}"
    "QComboBox QAbstractItemView{border:2px solid gray;background-color:white;color:black;"
    "selection-background-color:#753c38;selection-color:white;}"
    "QScrollBar:vertical{border:1px solid #380202;width:10px;}"
    "QScrollBar::handle:vertical{background:qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ac824c, stop:1 #380202);"
    "border-radius:5px;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{border:2px solid #380202;height:8px;"
    "background:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 lightgray, stop:1 white);}";
const char *const Field = "background-color:white; border:2px;";
const char *const Dialog = "background-color:#540808;";
const char *const Label = "border:0px;color:#ddd2c5;";
}

ChannelNotice::ChannelNotice(QWidget *parent, const QRect &geometry, const QString &text, const QRect &labelGeometry)
    : QDialog(parent)
{
    setGeometry(geometry);
    setWindowTitle(QStringLiteral("ORVI Manager"));
    setStyleSheet(ChannelStyle::Dialog);
    // Its questions name channels as the station or the operator wrote them; none
    // of its texts is formatted.
    m_label = PlainText::AsWritten(new QLabel(this));
    m_label->setText(text);
    m_label->setGeometry(labelGeometry);
    m_label->setStyleSheet(ChannelStyle::Label);
    // Each notice was laid out for its usual text; one that names a character
    // and its code, or a channel, can be wider than the room the notice leaves
    // its label. Such a notice widens to its text, with the label's left margin
    // on the right too, and keeps its buttons where they stood against its
    // middle; a text that fits leaves the notice as laid out.
    m_label->ensurePolished();
    // Measured after polishing, because the style sheet can change the font. With flags of 0 line
    // breaks count, so a two-line question is as wide as its longer line.
    const int needed = m_label->fontMetrics().size(0, text).width();
    // The label may reach beyond the notice, so the nearer edge counts. Question puts a 250-wide
    // label at 50 in a 200-wide notice, which leaves 200 - 50 = 150.
    const int room = qMin(labelGeometry.right() + 1, geometry.width()) - labelGeometry.left();
    if (needed > room) {
        m_label->resize(qMax(labelGeometry.width(), needed), labelGeometry.height());
        const int width = labelGeometry.left() + needed + labelGeometry.left();
        if (width > geometry.width()) {
            // In that question a text of 180 gives a width of 50 + 180 + 50 = 280 and a shift of
            // 40, so "Yes" moves from 30 to 70.
            m_shift = (width - geometry.width()) / 2;
            resize(width, geometry.height());
        }
    }
}

QToolButton *ChannelNotice::AddButton(const QString &text, const QRect &geometry, bool keepOpen)
{
    auto *b = new QToolButton(this);
    b->setText(text);
    b->setGeometry(geometry.translated(m_shift, 0));
    b->setStyleSheet(ChannelStyle::DialogButton);
    if (!keepOpen)
        connect(b, &QToolButton::clicked, this, &QDialog::close);
    return b;
}

// Only builds the notice; the caller connects `yes` and then runs it. `yes` must not be null, as
// it is written unconditionally.
ChannelNotice *ChannelNotice::Question(QWidget *parent, const QString &text, QToolButton **yes)
{
    auto *question = new ChannelNotice(parent, QRect(500, 300, 200, 80), text, QRect(50, 10, 250, 40));
    *yes = question->AddButton(QStringLiteral("Yes"), QRect(30, 50, 40, 20), true);
    question->AddButton(QStringLiteral("No"), QRect(120, 50, 40, 20));
    return question;
}

QString ChannelNameOf(const QLineEdit *field)
{
    // A field that was never given a name has no such property, which reads as an empty string.
    return field->property("ChannelName").toString();
}

void SetChannelName(QLineEdit *field, const QString &name)
{
    field->setProperty("ChannelName", name);
    field->setToolTip(PlainText::Shown(name));
}

PrescalePopup::PrescalePopup()
{
    setGeometry(400, 300, 100, 40);
    setStyleSheet(ChannelStyle::Dialog);
    setWindowTitle(QStringLiteral("ORVI Manager"));
    okButton = new QToolButton(this);
    okButton->setText(QStringLiteral("Ok"));
    okButton->setGeometry(60, 10, 40, 20);
    okButton->setStyleSheet(ChannelStyle::DialogButton);
    field = new QLineEdit(this);
    field->setGeometry(10, 10, 40, 20);
    field->setStyleSheet(QStringLiteral("background-color:#FFFFFF;"));
    field->setMaxLength(5);
}

// The popup is made without a parent, so Qt's object tree does not delete it and the destructor
// has to.
LineEdit::LineEdit() : m_popup(new PrescalePopup) {}

LineEdit::~LineEdit()
{
    delete m_popup;
}

void LineEdit::mousePressEvent(QMouseEvent *event)
{
    // The row is read at press time from a property set from outside; a field without it yields 0,
    // not -1.
    row = property("ROWNUM").toInt();
    event->accept();
}

void LineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // QLineEdit's own handler is left out here too, so it never sees a release without its press.
    // Accepting the event stops it from travelling on to the parent.
    event->accept();
}

CcomboBox::CcomboBox(QWidget *parent) : QComboBox(parent)
{
    setStyleSheet(ChannelStyle::Selector);
}

void CcomboBox::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event goes on to the parent widget, which is how the table gets to scroll.
    event->ignore();
}
