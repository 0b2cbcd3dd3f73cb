#include "KeyFilters.h"

#include "ShellHooks.h"

#include <QKeyEvent>

// Both filters let the key go on to its target after acting on it: the login and
// the talkback switch only read the widgets.

bool CUserNameCBEnterEvent::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        if (ShellHooks::TriggerLogIn)
            ShellHooks::TriggerLogIn();
    }
    return false;
}

bool CTalkbackCBEnterEvent::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        if (ShellHooks::ExpandCurrentCallPage)
            ShellHooks::ExpandCurrentCallPage();
    }
    return false;
}
