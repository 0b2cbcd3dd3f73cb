#pragma once
// Choosing a menu entry as the operator does with the keyboard: the menu opened,
// the entry made current, Return pressed.
#include <QAction>
#include <QMenu>
#include <QTest>

// False when the menu lacks the entry, the entry cannot be chosen, or the menu
// neither opens nor closes again.
inline bool ChooseMenuEntry(QMenu *menu, const QString &text)
{
    if (!menu)
        return false;
    QAction *action = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            action = a;
    }
    if (!action || !action->isEnabled() || !action->isVisible())
        return false;
    menu->popup(QPoint(20, 20));
    if (!WaitForStep([menu] { return menu->isVisible(); }))
        return false;
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
    return WaitForStep([menu] { return !menu->isVisible(); });
}
