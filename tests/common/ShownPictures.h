#pragma once
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// A picture a widget shows, compared with its file. A pixmap keeps its pixels
// premultiplied by their alpha, and how a semi-transparent pixel is rounded on
// the way in and back out depends on the processor path Qt picks at run time.
// So the file goes through the same route as the shown picture (a QPixmap, or a
// QIcon's pixmap at the same size), and both come back as images of one format.
QImage ShownImage(const QPixmap &shown);
QImage FileAsPixmap(const QString &file);
QImage FileAsIcon(const QString &file, const QSize &size);
// The icon draws the file's picture at `size`, and the file's picture loads. An
// icon made from the name of a file that is not there draws nothing, yet it is
// no null icon.
bool IconShows(const QIcon &icon, const QString &file, const QSize &size = QSize(64, 64));
