/*
 * Accepts a drag whatever it carries and decides only at the drop, where the first URL alone is
 * looked at and, if local, handed to a hook.
 */
#include "IconsTableForCalls.h"

#include "ShellHooks.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

IconsTableForCalls::IconsTableForCalls(QWidget *parent) : QTableWidget(parent)
{
    setAcceptDrops(true);
}

void IconsTableForCalls::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void IconsTableForCalls::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class is not called here, since its handler refuses data the item model cannot
    // take.
    event->accept();
}

void IconsTableForCalls::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasUrls() && !data->urls().isEmpty()) {
        // Only files of this machine can be sent; other addresses are not paths.
        const QString path = data->urls().first().toLocalFile();
        if (!path.isEmpty() && ShellHooks::DispatchFileDrop)
            ShellHooks::DispatchFileDrop(path, objectName());
    }
    event->acceptProposedAction();
}
