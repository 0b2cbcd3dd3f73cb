/*
 * Answers dialog requests in place of a user: the constructor hands DialogSeam a lambda that
 * records each request, runs a hook if one is set for it, then returns a queued answer or a
 * default. The lambda captures this object, so the destructor has to take it out again.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    DialogSeam::setAnswerer([this](const DialogSeam::Request &r) -> QVariant {
        m_requests.append(r);
        if (r.kind == DialogSeam::Kind::Exec && m_execHook)
            m_execHook(r.dialog);
        if (r.kind == DialogSeam::Kind::OpenFile && r.dialog && m_fileHook)
            m_fileHook(r.dialog);
        if (r.kind == DialogSeam::Kind::MessageBox && m_messageHook)
            m_messageHook();
        // Looked at after the hooks, so a hook can still queue the answer to its own request.
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        switch (r.kind) {
        case DialogSeam::Kind::Exec:
        case DialogSeam::Kind::MessageBox:
            return 0;
        case DialogSeam::Kind::OpenFiles:
            return QStringList();
        case DialogSeam::Kind::Color:
            return QColor();
        case DialogSeam::Kind::Font:
            return QVariant();
        default:
            return QString();
        }
    });
}

ScriptedDialogs::~ScriptedDialogs()
{
    DialogSeam::setAnswerer(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const auto &r : m_requests)
        out << r.text;
    return out;
}
