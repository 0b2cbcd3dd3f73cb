#pragma once
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QDialog;
class QFileDialog;
class QWidget;

// Every modal interaction of both programs passes through here. In production each
// call shows the real dialog. A test installs an answerer: it is handed the request
// (and, for exec, the fully built dialog) and returns the scripted result, so no
// test ever waits on a modal loop.
namespace DialogSeam {

enum class Kind { Exec, MessageBox, OpenFile, OpenFiles, SaveFile, Directory, InputText, InputItem, Color, Font };

struct Request {
    Kind kind = Kind::Exec;
    QString title;             // window title or caption
    QString text;              // message, label, or start folder
    QDialog *dialog = nullptr; // Exec, and OpenFile from openFile: the dialog that would run
};

// Result expected from an answerer, by kind:
//   Exec, MessageBox: int (dialog result / QMessageBox::StandardButton)
//   OpenFile, SaveFile, Directory, InputText, InputItem: QString (null = cancelled)
//   OpenFiles: QStringList; Color: QColor (invalid = cancelled); Font: QFont (null QVariant = cancelled)
using Answerer = std::function<QVariant(const Request &)>;

void setAnswerer(Answerer answerer); // an empty function restores the real dialogs
bool hasAnswerer();

int exec(QDialog *dialog, const QString &text = QString());
// The text shows as written (as PlainText::Shown gives it, which is also the
// text an answerer is handed).
QMessageBox::StandardButton messageBox(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                       const QString &text,
                                       QMessageBox::StandardButtons buttons = QMessageBox::Ok);
QString openFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
// Runs a file dialog that its owner made and holds (a QPointer) while it runs,
// so that the owner can close and delete it meanwhile: closing the window that
// asked also closes the dialog it opened. The first chosen file; a null string
// when the dialog was rejected, or closed and deleted meanwhile. A test's
// answerer gets the dialog with the request and may close it before it answers.
QString openFile(QFileDialog *dialog);
QStringList openFileNames(QWidget *parent, const QString &caption, const QString &dir = QString(),
                          const QString &filter = QString());
QString saveFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                     const QString &filter = QString());
QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir = QString());
QString inputText(QWidget *parent, const QString &title, const QString &label,
                  QLineEdit::EchoMode mode = QLineEdit::Normal, const QString &text = QString(),
                  bool *ok = nullptr);
QString inputItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                  int current = 0, bool editable = true, bool *ok = nullptr);
QColor color(const QColor &initial, QWidget *parent, const QString &title = QString());
QFont font(bool *ok, const QFont &initial, QWidget *parent, const QString &title = QString());

}
