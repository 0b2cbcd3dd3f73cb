/*
 * Creates Qt styles by name, with a fallback, and applies them to single widgets.
 */
#include "WidgetStyle.h"

#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

QStyle *NewStyle(const char *name)
{
    if (QStyle *style = QStyleFactory::create(QString::fromLatin1(name)))
        return style;
    return QStyleFactory::create(QStringLiteral("Fusion"));
}

void SetWidgetStyle(QWidget *widget, const char *name)
{
    if (QStyle *style = NewStyle(name)) {
        // QWidget::setStyle() takes no ownership; without this parent the style would leak.
        style->setParent(widget);
        widget->setStyle(style);
    }
}
