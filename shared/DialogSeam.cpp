#include "DialogSeam.h"

#include "AfterWaits.h"
#include "PlainText.h"
#include "QuitSignals.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace {
DialogSeam::Answerer &answerer()
{
    static DialogSeam::Answerer a;
    return a;
}

QVariant ask(DialogSeam::Kind kind, const QString &title, const QString &text, QDialog *dialog = nullptr)
{
    DialogSeam::Request r;
    r.kind = kind;
    r.title = title;
    r.text = text;
    r.dialog = dialog;
    return answerer()(r);
}

// A chooser runs as a window of its own, drawn as the desktop draws choosers.
// Left a child of its owner while it runs, the owner's style sheet (written for
// the owner's own widgets, mostly without a selector) would cascade into it and
// draw its file names, labels and buttons in the owner's colours: near-white on
// white under the console's dialogs. So it runs without a parent, placed over
// the owner's window and kept above it, still goes with the owner should that be
// deleted meanwhile, and is given back to the owner afterwards.
class DetachedFromOwner
{
public:
    explicit DetachedFromOwner(QFileDialog *d)
        : dialog(d), owner(d->parentWidget()), flags(d->windowFlags())
    {
        if (!owner)
            return;
        d->setParent(nullptr, flags);
        gone = QObject::connect(owner, &QObject::destroyed, d, [d] { delete d; });
        QWidget *top = owner->window();
        QRect frame(QPoint(), d->testAttribute(Qt::WA_Resized) ? d->size() : d->sizeHint());
        frame.moveCenter(top->frameGeometry().center());
        if (QScreen *screen = top->screen()) {
            const QRect room = screen->availableGeometry();
            frame.moveLeft(qBound(room.left(), frame.left(), qMax(room.left(), room.right() - frame.width())));
            frame.moveTop(qBound(room.top(), frame.top(), qMax(room.top(), room.bottom() - frame.height())));
        }
        d->move(frame.topLeft());
        d->winId();
        if (QWindow *w = d->windowHandle())
            w->setTransientParent(top->windowHandle());
    }
    ~DetachedFromOwner()
    {
        QObject::disconnect(gone);
        if (dialog && owner)
            dialog->setParent(owner, flags);
    }
    DetachedFromOwner(const DetachedFromOwner &) = delete;
    DetachedFromOwner &operator=(const DetachedFromOwner &) = delete;

private:
    QPointer<QFileDialog> dialog;
    QPointer<QWidget> owner;
    Qt::WindowFlags flags;
    QMetaObject::Connection gone;
};

// A chooser for a file to save. Its question about a file that exists names the
// file as it is written: Qt's own asks in a box that reads a name beginning with
// a tag as rich text, and such a name could hide the question that guards it.
class SaveChooser : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        const QFileInfo info(files.value(0));
        if (acceptMode() != AcceptSave || testOption(DontConfirmOverwrite) || files.isEmpty() || !info.exists()
            || info.isDir()) {
            QFileDialog::accept();
            return;
        }
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                            .arg(info.fileName()),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
        setOption(DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(DontConfirmOverwrite, false);
    }
};

// The real dialogs are made on the heap and watched while they run: a parent
// deleted meanwhile takes its dialog with it, and the caller is answered as if
// the dialog had been closed (a dialog on the caller's stack would be deleted
// twice).
QStringList runFileDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                          QFileDialog::FileMode mode, QFileDialog::AcceptMode accept,
                          QFileDialog::Options options = QFileDialog::Options())
{
    QPointer<QFileDialog> dialog = accept == QFileDialog::AcceptSave ? new SaveChooser(parent, caption, dir, filter)
                                                                      : new QFileDialog(parent, caption, dir, filter);
    dialog->setFileMode(mode);
    dialog->setAcceptMode(accept);
    dialog->setOptions(options);
    int r = QDialog::Rejected;
    {
        DetachedFromOwner detached(dialog);
        r = dialog->exec();
    }
    if (!dialog)
        return QStringList();
    const QStringList chosen = r == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
    delete dialog.data();
    return chosen;
}
}

namespace DialogSeam {

void setAnswerer(Answerer a) { answerer() = std::move(a); }
bool hasAnswerer() { return bool(answerer()); }

int exec(QDialog *dialog, const QString &text)
{
    // Code that runs on after a wait the end came during asks and tells nothing
    // more: the question returns as closed without an answer.
    if (QuitSignals::EndBegun()) {
        dialog->setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    AfterWaits::Scope wait;
    if (!hasAnswerer())
        return dialog->exec();
    QPointer<QDialog> alive(dialog);
    const int r = ask(Kind::Exec, dialog->windowTitle(), text, dialog).toInt();
    if (alive)
        alive->setResult(r);
    return r;
}

QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                       const QString &text, QMessageBox::StandardButtons buttons)
{
    if (QuitSignals::EndBegun())
        return QMessageBox::NoButton;
    AfterWaits::Scope wait;
    // None of the programs' message boxes is formatted, and many name a station,
    // a profile, a file or a database entry: their texts show as written.
    const QString shown = PlainText::Shown(text);
    if (hasAnswerer())
        return QMessageBox::StandardButton(ask(Kind::MessageBox, title, shown).toInt());
    QPointer<QMessageBox> box = new QMessageBox(icon, title, shown, buttons, parent);
    const int r = box->exec();
    if (!box)
        return QMessageBox::NoButton;
    delete box.data();
    return QMessageBox::StandardButton(r);
}

QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    AfterWaits::Scope wait;
    if (hasAnswerer())
        return ask(Kind::OpenFile, caption, dir).toString();
    return runFileDialog(parent, caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen).value(0);
}

QString openFile(QFileDialog *dialog)
{
    AfterWaits::Scope wait;
    QPointer<QFileDialog> alive(dialog);
    if (hasAnswerer()) {
        const QString r = ask(Kind::OpenFile, dialog->windowTitle(), dialog->directory().path(), dialog).toString();
        return alive ? r : QString();
    }
    // Drawn by Qt: a native dialog could not be closed and deleted while it runs.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    int r = QDialog::Rejected;
    {
        DetachedFromOwner detached(dialog);
        r = dialog->exec();
    }
    if (!alive || r != QDialog::Accepted)
        return QString();
    return dialog->selectedFiles().value(0);
}

QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    AfterWaits::Scope wait;
    if (hasAnswerer())
        return ask(Kind::OpenFiles, caption, dir).toStringList();
    return runFileDialog(parent, caption, dir, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

QString saveFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    AfterWaits::Scope wait;
    if (hasAnswerer())
        return ask(Kind::SaveFile, caption, dir).toString();
    return runFileDialog(parent, caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave).value(0);
}

QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    AfterWaits::Scope wait;
    if (hasAnswerer())
        return ask(Kind::Directory, caption, dir).toString();
    return runFileDialog(parent, caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen,
                         QFileDialog::ShowDirsOnly)
        .value(0);
}

QString inputText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                  const QString &text, bool *ok)
{
    AfterWaits::Scope wait;
    if (hasAnswerer()) {
        const QString r = ask(Kind::InputText, title, label).toString();
        if (ok)
            *ok = !r.isNull();
        return r;
    }
    return QInputDialog::getText(parent, title, label, mode, text, ok);
}

QString inputItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                  int current, bool editable, bool *ok)
{
    AfterWaits::Scope wait;
    if (hasAnswerer()) {
        const QString r = ask(Kind::InputItem, title, label).toString();
        if (ok)
            *ok = !r.isNull();
        return r;
    }
    return QInputDialog::getItem(parent, title, label, items, current, editable, ok);
}

QColor color(const QColor &initial, QWidget *parent, const QString &title)
{
    AfterWaits::Scope wait;
    if (hasAnswerer())
        return ask(Kind::Color, title, initial.name()).value<QColor>();
    return QColorDialog::getColor(initial, parent, title);
}

QFont font(bool *ok, const QFont &initial, QWidget *parent, const QString &title)
{
    AfterWaits::Scope wait;
    if (hasAnswerer()) {
        const QVariant v = ask(Kind::Font, title, initial.toString());
        if (ok)
            *ok = v.isValid();
        return v.isValid() ? v.value<QFont>() : initial;
    }
    return QFontDialog::getFont(ok, initial, parent, title);
}

}
