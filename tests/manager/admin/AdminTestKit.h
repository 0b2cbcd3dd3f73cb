#pragma once
#include "ScriptedDialogs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QDialog;
class QLineEdit;

// Types into a line edit as the user does: printable characters as key presses,
// anything else pasted in.
void enterText(QLineEdit *edit, const QString &text);
void click(QAbstractButton *button);

// Stands in for the administration's modal dialogs: while a dialog "runs", the
// handler registered for its object name works its widgets (and may open the next
// dialog); message boxes are recorded.
class AdminDialogs
{
public:
    AdminDialogs();
    void on(const QString &objectName, std::function<void(QDialog *)> handler) { m_handlers[objectName] = handler; }
    // The result the next dialog or box gives (e.g. 1 for YES).
    void answerNext(int result) { m_dialogs.answer(result); }
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    // The names of the dialogs run so far, in order.
    QStringList dialogsRun() const { return m_run; }
    void clear();

private:
    ScriptedDialogs m_dialogs;
    QHash<QString, std::function<void(QDialog *)>> m_handlers;
    QStringList m_run;
};
