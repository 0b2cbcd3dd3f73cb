/*
 * Turns pixmaps, picture files and icons into images of one format for comparison.
 */
#include "ShownPictures.h"

#include <QIcon>

QImage ShownImage(const QPixmap &shown)
{
    return shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage FileAsPixmap(const QString &file)
{
    return ShownImage(QPixmap(file));
}

QImage FileAsIcon(const QString &file, const QSize &size)
{
    return ShownImage(QIcon(QPixmap(file)).pixmap(size));
}

bool IconShows(const QIcon &icon, const QString &file, const QSize &size)
{
    const QImage picture = FileAsIcon(file, size);
    // Two null images compare equal, so a file that did not load is ruled out first.
    return !picture.isNull() && ShownImage(icon.pixmap(size)) == picture;
}
