/*
 * Turns Return and Enter in the chat input into a call of the SendChatMessageOnReturn hook, by way
 * of an event filter that the text edit installs on itself and owns; other events go on to normal
 * handling.
 */
#include "SendMessageTextEdit.h"

#include "ShellHooks.h"

#include <QKeyEvent>

bool ReturnKeyEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (ShellHooks::SendChatMessageOnReturn)
                ShellHooks::SendChatMessageOnReturn();
            // Eaten even while no hook is installed.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

SendMessageTextEdit::SendMessageTextEdit(QWidget *parent) : QTextEdit(parent)
{
    m_pKeyEater = new ReturnKeyEater;
    installEventFilter(m_pKeyEater);
}

SendMessageTextEdit::~SendMessageTextEdit()
{
    removeEventFilter(m_pKeyEater);
    delete m_pKeyEater;
    m_pKeyEater = nullptr;
}
