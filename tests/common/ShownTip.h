#pragma once
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

// The tool tip a user sees after resting the pointer on the middle of a widget:
// the help event the rest sends, then the tip window among the top-level ones.
inline QWidget *ShowTipOf(QWidget *widget)
{
    const QPoint centre = widget->rect().center();
    QHelpEvent rest(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &rest);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    }
    return nullptr;
}

// How many pixels of a tip stand apart from its background in lightness by at
// least a third of the range: the strokes of a text one can read. The tip is
// read as a screen without see-through windows shows it, over black; its
// background is its commonest colour. Dark text on a dark or a see-through
// panel, or light text on a light one, has none.
inline int ReadablePixels(QWidget *tip)
{
    QImage shown(tip->size() * tip->devicePixelRatioF(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    {
        QPainter p(&shown);
        p.drawImage(0, 0, tip->grab().toImage());
    }
    QHash<QRgb, int> counts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            ++counts[shown.pixel(x, y)];
    }
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    int readable = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (qAbs(qGray(it.key()) - qGray(background)) >= 85)
            readable += it.value();
    }
    return readable;
}
