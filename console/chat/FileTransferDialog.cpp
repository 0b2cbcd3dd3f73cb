/*
 * Builds the window of a file offer, lets it be dragged, and ends it. The constructor stacks the
 * labels, bars and buttons in ContentFrame, and the sender then fills in the texts. The Cancel
 * button and the window's close event both lead to CancelFileSave, which takes effect once, drops
 * the dialog from the shared list OutgoingTransferDialogs, closes it and schedules its deletion.
 * The mouse handlers share Dragging and DragOffset between press, move and release.
 */
#include "FileTransferDialog.h"

#include "PlainText.h"
#include "WindowDrag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

// Holds plain pointers and owns nothing: a dialog belongs to its parent widget and takes itself
// off the list, on cancel and again in its destructor.
QList<FileTransferDialog *> OutgoingTransferDialogs;

namespace {

const char *const LabelLook = "border: 0px solid #380202; font: bold 10px; color: rgb(0, 0, 0);";
const char *const ButtonLook =
    "border: 1px solid gray; font: bold 10px; color: gray; border-radius:5px; background-color: "
    "qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0 rgba(163, 195, 223, 255), stop:0.482955 "
    "rgba(255, 255, 255, 255), stop:1 rgba(180, 207, 230, 255));";
const char *const ProgressLook =
    "QProgressBar:horizontal {\n\t\t\tborder: 1px solid gray;\n\t\t\tborder-radius: 3px;\n\t\t\tbackground: "
    "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, stop: 1 #f6f7fa);\n\t\t\tpadding: "
    "1px;\n\t\t\ttext-align: center;\n\t\t\tmargin-right: 4ex;\n\t\t}\n\t\tQProgressBar::chunk:horizontal "
    "{\n\t\t\tbackground: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgba(155, 186, 221, 255), "
    "stop:0.869318 rgba(197, 197, 197, 255), stop:0.98 rgba(231, 231, 231, 255), stop:1 rgba(0, 0, 0, "
    "0));\n\t\t\tmargin-right: 2px; /* space */\n\t\t\twidth: 10px;\n\t\t}";

QLabel *Line(QWidget *parent, int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    auto *label = new QLabel(parent);
    label->setMinimumSize(minWidth, minHeight);
    // A maxHeight of 0 means no height limit, so the wrapped text of the status and size lines may
    // grow downwards; only the width is capped.
    if (maxHeight > 0)
        label->setMaximumSize(maxWidth, maxHeight);
    else
        label->setMaximumWidth(maxWidth);
    label->setWordWrap(true);
    label->setStyleSheet(QString::fromLatin1(LabelLook));
    return label;
}

QToolButton *Button(QWidget *parent, const char *text, int width)
{
    auto *button = new QToolButton(parent);
    button->setText(QString::fromLatin1(text));
    button->setMinimumSize(width, 25);
    button->setMaximumSize(width, 25);
    button->setStyleSheet(QString::fromLatin1(ButtonLook));
    return button;
}

QProgressBar *Bar(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    bar->setMinimumSize(380, 20);
    bar->setMaximumSize(380, 20);
    return bar;
}

}

FileTransferDialog::FileTransferDialog(QWidget *parent) : QDialog(parent)
{
    ContentFrame = new QFrame(this);
    ContentFrame->setMinimumSize(390, 150);
    ContentFrame->setMaximumSize(390, 150);
    ContentFrame->setStyleSheet(QStringLiteral(
        "border: none;background-color: rgb(255, 255, 255);font: bold 10px;color:black;border-top-left-radius: 0px;"));

    StatusLabel = Line(this, 400, 30, 400, 0);
    FileLabel = PlainText::AsWritten(Line(this, 380, 20, 380, 20));   // the file's path, as written
    ProgressBar = Bar(this);
    ProgressBar->setStyleSheet(QString::fromLatin1(ProgressLook));
    SpareProgressBar = Bar(this);
    SpareProgressBar->setStyleSheet(QStringLiteral("border: 1px solid #380202; font: bold 10px; color: rgb(0, 0, 0);"));
    SpareProgressBar->setRange(0, 100);
    // A hidden widget takes no room in the layout, so the size line follows directly below the
    // visible bar.
    SpareProgressBar->hide();
    SizeLabel = Line(this, 380, 20, 380, 0);

    SaveButton = Button(this, "Save", 50);
    AcceptButton = Button(this, "Accept", 50);
    AcceptButton->hide();
    CancelButton = Button(this, "Cancel", 50);
    OpenFileLocationButton = Button(this, "Open File Location...", 120);
    OpenFileLocationButton->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(5, 0, 5, 0);
    buttons->setSpacing(0);
    for (QToolButton *b : {SaveButton, AcceptButton, CancelButton, OpenFileLocationButton})
        buttons->addWidget(b);

    CloseWhenDoneCheck = new QCheckBox(QStringLiteral("Close dialog when transfer completes."), this);
    CloseWhenDoneCheck->setMinimumSize(380, 20);
    CloseWhenDoneCheck->setMaximumWidth(380);
    CloseWhenDoneCheck->setStyleSheet(QString::fromLatin1(LabelLook));

    // The widgets were created as children of the dialog; adding them to this layout makes
    // ContentFrame their parent.
    auto *layout = new QVBoxLayout(ContentFrame);
    layout->setContentsMargins(5, 5, 0, 5);
    layout->setSpacing(2);
    layout->addWidget(StatusLabel);
    layout->addWidget(FileLabel);
    layout->addWidget(ProgressBar);
    layout->addWidget(SpareProgressBar);
    layout->addWidget(SizeLabel);
    layout->addLayout(buttons);
    layout->addWidget(CloseWhenDoneCheck);
    // The dialog has no layout of its own to size it, so it takes the frame's fixed 390 by 150
    // here.
    resize(ContentFrame->size());

    connect(CancelButton, &QToolButton::clicked, this, &FileTransferDialog::CancelFileSave);
}

// Also reached when the parent window destroys its children without any cancel. After a cancel the
// entry is already gone and removeAll() finds nothing.
FileTransferDialog::~FileTransferDialog()
{
    // Whatever ends a dialog, the list never keeps it.
    OutgoingTransferDialogs.removeAll(this);
}

void FileTransferDialog::CancelFileSave()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    // Deletion is deferred, so the dialog leaves the list now; otherwise it would count as open
    // until the event loop deletes it.
    OutgoingTransferDialogs.removeAll(this);
    // Blocked signals tell closeEvent that this close comes from here, so it does not cancel
    // again. They also keep done() from emitting finished() and rejected(), so nothing connected
    // to those hears of the cancel.
    const bool blocked = blockSignals(true);
    close();
    QDialog::done(QDialog::Rejected);   // a modal offer's event loop returns
    // Puts back the earlier state instead of plainly unblocking, so a block set by a caller
    // survives.
    blockSignals(blocked);
    // Called from the Cancel button's click: the dialog and its button go once
    // that click has been handled.
    deleteLater();
}

void FileTransferDialog::mousePressEvent(QMouseEvent *event)
{
    if (!PressStartsWindowDrag(this, event))
        return;
    // The offset is relative to the dialog, so subtracting it from the global pointer position
    // keeps the same point under the cursor. After a press at (30, 10), a pointer at (500, 300)
    // moves the window to (470, 290).
    DragOffset = event->pos();
    Dragging = true;
}

void FileTransferDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!Dragging)
        return;
    move(event->globalPos() - DragOffset);
}

void FileTransferDialog::mouseReleaseEvent(QMouseEvent *)
{
    Dragging = false;
}

void FileTransferDialog::closeEvent(QCloseEvent *event)
{
    // A close started by CancelFileSave itself goes ahead; any other close cancels.
    if (!signalsBlocked())
        CancelFileSave();
    // QDialog's own handler, which would reject the dialog, is not called: CancelFileSave ends the
    // dialog through done().
    event->accept();
}
