/*
 * Builds a message box and runs it inside the constructor, so the caller gets an object that is
 * already answered. The constructors that take a text differ only in the time limit and text
 * format they pass to build(), which lays out the widgets, connects the buttons and waits in
 * DialogSeam::exec. Each setResultTo slot records its number and closes the box, which ends that
 * wait.
 */
#include "CMsgBox.h"
#include "DialogSeam.h"
#include "Program.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const char *const kButtonStyle =
    "QPushButton{border: 2px solid #ac824c;border-radius:5px;background-color: qlineargradient(x1: 0, y1: 0,"
    "x2: 0, y2: .9, x3: 0, y3: 1,stop: 0 380202, stop: .3  #ac824c,stop: 1 #380202 ); font: bold 11px;"
    "color:#f7f8e9;}"
    "QPushButton:disabled{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
    " stop: 0 #AC824C, stop: 1 #FFF8DC);border-color: rgb(188, 188, 188);}";
}

CMsgBox::CMsgBox(const QString &kind, const QString &text)
{
    // A negative time means that the box does not close by itself.
    build(kind, text, -1, Qt::AutoText);
}

CMsgBox::CMsgBox(const QString &kind, const QString &text, int milliseconds)
{
    build(kind, text, milliseconds, Qt::AutoText);
}

CMsgBox::CMsgBox(const QString &kind, const QString &text, AsWritten)
{
    build(kind, text, -1, Qt::PlainText);
}

CMsgBox::CMsgBox(const QString &kind, const QString &text, int milliseconds, AsWritten)
{
    build(kind, text, milliseconds, Qt::PlainText);
}

// build() is not run here, so the widget pointers stay null and `result` stays 0.
CMsgBox::CMsgBox() = default;

// The buttons, labels and layouts belong to the dialog and go with it.
CMsgBox::~CMsgBox() = default;

void CMsgBox::build(const QString &kind, const QString &text, int milliseconds, Qt::TextFormat format)
{
    const bool manager = Program::isManager();
    // Zero counts as a time limit too: such a box closes as soon as its events are handled.
    const bool timed = milliseconds >= 0;

    setAttribute(Qt::WA_ShowModal, true);
    // A box that closes by itself grows for a long text as the others do: its
    // text is read once, and whole.
    if (manager)
        setMinimumSize(380, 110);
    else
        setMinimumSize(300, 100);
    setWindowTitle(manager ? QStringLiteral("ORVI Manager") : QStringLiteral("ORVI"));
    setWindowIcon(QIcon(manager ? QStringLiteral(":images/orviIcon.png") : QStringLiteral(":/ORVI/Images/orviIcon.png")));

    // Made without a parent; setLayout() further down hands them to the dialog, so a return before
    // it would leak them.
    m_first = new QPushButton;
    m_second = new QPushButton;
    m_text = new QLabel;
    m_logo = new QLabel;
    m_first->setObjectName(QStringLiteral("firstButton"));
    m_second->setObjectName(QStringLiteral("secondButton"));

    m_logo->setPixmap(QPixmap(manager ? QStringLiteral(":images/logo.png") : QStringLiteral(":/ORVI/Images/logo.png")));
    m_logo->setStyleSheet("border: 0px solid #380202; font: bold 10px; color: rgb(0, 0, 0);background-color:none;");
    m_text->setTextFormat(format);
    m_text->setText(text);
    m_text->setStyleSheet("border: 0px solid #380202; font: bold 11px; color: rgb(0, 0, 0);background-color:none;");
    setStyleSheet("background-color:#ddd2c5;");

    for (QPushButton *b : {m_first, m_second}) {
        b->setStyleSheet(kButtonStyle);
        b->setMinimumSize(70, 25);
        b->setMaximumSize(70, 25);
    }
    // Connected before the kind is looked at; "Information" and "Force_Info" hide this button, so
    // no click reaches it there.
    connect(m_second, &QPushButton::clicked, this, &CMsgBox::setResultToTwo);

    m_pictureRow = new QHBoxLayout;
    m_pictureRow->setContentsMargins(0, 0, 0, 0);
    m_pictureRow->setSpacing(1);
    m_pictureRow->addWidget(m_logo, 0, Qt::AlignRight);
    m_pictureRow->addWidget(m_text, 0, Qt::AlignLeft);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(10);
    m_buttonRow->addWidget(m_first, 0, Qt::AlignRight);
    m_buttonRow->addWidget(m_second, 0, Qt::AlignLeft);

    m_mainLayout = new QVBoxLayout;
    m_mainLayout->addLayout(m_pictureRow);
    m_mainLayout->addLayout(m_buttonRow);
    m_mainLayout->setSpacing(15);

    if (kind == QLatin1String("Information")) {
        m_first->setText(QStringLiteral("OK"));
        connect(m_first, &QPushButton::clicked, this, &CMsgBox::setResultToZero);
        m_second->hide();
    } else if (kind == QLatin1String("Yes_No")) {
        m_first->setText(QStringLiteral("YES"));
        connect(m_first, &QPushButton::clicked, this, &CMsgBox::setResultToOne);
        m_second->setText(QStringLiteral("NO"));
    } else if (kind == QLatin1String("Force_Info")) {
        // With both buttons hidden the box ends by its timer, Escape or a close request, and
        // `result` is 0 in each case.
        m_first->hide();
        m_second->hide();
    }

    QTimer *autoClose = nullptr;
    if (timed) {
        // Started before the box runs, so the time taken to show it counts towards the limit.
        autoClose = new QTimer(this);
        autoClose->setSingleShot(true);
        connect(autoClose, &QTimer::timeout, this, &CMsgBox::setResultToZero);
        autoClose->start(milliseconds);
    }

    setLayout(m_mainLayout);
    // Returns once the box is answered; the returned value is used only for a scripted answer.
    const int answered = DialogSeam::exec(this, text);
    // The answer is given once the box has closed; a later time-out must not
    // overwrite it while the caller still holds the box.
    if (autoClose)
        autoClose->stop();
    // The real box reports through the slots; a scripted answer stands in for them.
    if (DialogSeam::hasAnswerer())
        result = answered;
}

void CMsgBox::setResultToZero()
{
    result = 0;
    // close() ends in QDialog's reject() for all three slots, so the dialog's own return code
    // cannot tell the answers apart; `result` does.
    close();
}

void CMsgBox::setResultToOne()
{
    result = 1;
    close();
}

void CMsgBox::setResultToTwo()
{
    result = 2;
    close();
}
