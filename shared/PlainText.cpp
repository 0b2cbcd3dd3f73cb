#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace PlainText {

QString Shown(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QLabel *AsWritten(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString NoShortcut(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString OneLine(const QString &text)
{
    return QString(text)
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
}

}
