#include "IconsTableForCalls.h"

#include "ShellHooks.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

IconsTableForCalls::IconsTableForCalls(QWidget* parent)
    : QTableWidget(parent)
{
    setAcceptDrops(true);
}

void IconsTableForCalls::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void IconsTableForCalls::dragMoveEvent(QDragMoveEvent* event)
{
    // The item view's own handler would refuse drops between items.
    event->accept();
}

void IconsTableForCalls::dropEvent(QDropEvent* event)
{
    const QString path = ShellHooks::FirstDroppedFile(event->mimeData());
    if (!path.isEmpty() && ShellHooks::DispatchFileDrop)
        ShellHooks::DispatchFileDrop(path, objectName());
    event->acceptProposedAction();
}
