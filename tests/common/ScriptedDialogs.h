#pragma once
#include "DialogSeam.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

// Installs itself as the dialog answerer for its lifetime. Every request is
// recorded; answers are taken from a queue, falling back to a default per kind
// (0 for boxes and dialogs, a null string for file and input dialogs).
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();

    void answer(const QVariant &value) { m_answers.append(value); }
    // Called for Exec requests before the answer is returned, e.g. to fill a form.
    void onExec(std::function<void(QDialog *)> hook) { m_execHook = std::move(hook); }
    // Called for a file dialog its owner holds (DialogSeam::openFile) while it is
    // open, before the answer is returned: e.g. to close the owner meanwhile.
    void whileFileDialogOpen(std::function<void(QDialog *)> hook) { m_fileHook = std::move(hook); }
    // Called for message boxes before the answer is returned: what the window
    // does while the message shows.
    void whileMessageShown(std::function<void()> hook) { m_messageHook = std::move(hook); }

    const QList<DialogSeam::Request> &requests() const { return m_requests; }
    QStringList texts() const;   // the text of every request, in order
    QString lastText() const { return m_requests.isEmpty() ? QString() : m_requests.last().text; }
    int count() const { return m_requests.size(); }
    void clear() { m_requests.clear(); m_answers.clear(); }

private:
    QList<DialogSeam::Request> m_requests;
    QList<QVariant> m_answers;
    std::function<void(QDialog *)> m_execHook;
    std::function<void(QDialog *)> m_fileHook;
    std::function<void()> m_messageHook;
};
