#pragma once
#include "ScriptedDialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QtTest>

// Types into a line edit the way a user does: select all, then the keys.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// The texts of the message boxes a test saw, in order (a form's own modal run has none).
inline QStringList shownMessages(const ScriptedDialogs &dialogs)
{
    QStringList out;
    for (const auto &r : dialogs.requests())
        if (!r.text.isEmpty())
            out << r.text;
    return out;
}

// Drives the dialog named `objectName` while it runs modally: it is shown, `drive`
// acts on it like a user, and the run ends with result 0.
template <class Drive>
void whenShown(ScriptedDialogs &dialogs, const QString &objectName, Drive drive)
{
    dialogs.onExec([objectName, drive](QDialog *dialog) {
        if (dialog->objectName() != objectName)
            return;
        dialog->show();
        drive(dialog);
    });
}
