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
