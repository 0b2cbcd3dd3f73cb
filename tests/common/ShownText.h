#pragma once
#include <QLabel>
#include <QString>
#include <QTextDocument>

// What a user reads on a label or in a tool tip. A text the widget takes for rich
// text (labels and tool tips guess, as Qt::mightBeRichText does) is read as its
// document shows it, blanks as blanks; any other text as it stands.
inline QString ShownText(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString ShownText(const QLabel *label)
{
    return ShownText(label->text(), label->textFormat());
}

// What a menu entry, a button or a tab shows of its text: "&&" as one "&", and
// a lone "&" (the mark of a shortcut, which underlines the next character) not
// at all.
inline QString ShownWithShortcuts(const QString &text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        else if (text.at(i) == QLatin1Char('&'))
            continue;
        shown += text.at(i);
    }
    return shown;
}
