/*
 * Converts text to suit the place that shows it; each function stands alone and keeps no state.
 */
#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace PlainText {

QString Shown(const QString &text)
{
    // Widgets make their guess with this same function, so a text is converted only when they
    // would read it as rich.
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
    // replace() changes the string it is called on, hence the copy.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString OneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7f && u <= 0x9f);
        if (!control && u != 0x2028 && u != 0x2029) {
            out += c;
            continue;
        }
        // The escapes a reader knows from C where there is one; a number otherwise.
        switch (u) {
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\v': out += QLatin1String("\\v"); break;
        case '\f': out += QLatin1String("\\f"); break;
        default:
            // Control characters fit two hex digits, so 0x1b becomes "\x1b"; only the two
            // separators reach the four-digit form.
            out += control ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                           : QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

}
