/*
 * Prepares station text so that widgets which accept rich text display its characters literally.
 */
#include "StationText.h"

#include <QTextDocument>

namespace StationText {

QString Plain(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

}
