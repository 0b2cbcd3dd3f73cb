#include "AdminTestKit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

void enterText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->del();
    for (const QChar c : text) {
        if (!c.isPrint()) {
            edit->insert(QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

AdminDialogs::AdminDialogs()
{
    m_dialogs.onExec([this](QDialog *dialog) {
        if (!dialog || dialog->objectName().isEmpty())
            return;
        m_run << dialog->objectName();
        auto handler = m_handlers.value(dialog->objectName());
        if (handler)
            handler(dialog);
    });
}

QStringList AdminDialogs::messages() const
{
    QStringList out;
    for (const DialogSeam::Request &r : m_dialogs.requests())
        if (!r.text.isEmpty())
            out << r.text;
    return out;
}

void AdminDialogs::clear()
{
    m_dialogs.clear();
    m_run.clear();
}
