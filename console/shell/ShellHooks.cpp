/*
 * Takes a drop's first URL as a local path, and answers the STL question through its hook once
 * installed.
 */
#include "ShellHooks.h"

#include <QMimeData>
#include <QUrl>

QString ShellHooks::FirstDroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return {};
    return urls.first().toLocalFile();
}

bool ShellHooks::stlModeActive()
{
    return StlModeActive && StlModeActive();
}
