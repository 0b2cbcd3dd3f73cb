#pragma once
#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

// The tool tip a user sees after resting the pointer on a widget, on its middle
// unless told: the help event the rest sends, then the tip window among the
// top-level ones.
inline QWidget *ShowTipOf(QWidget *widget, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QHelpEvent rest(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &rest);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible())
            return top;
    }
    return nullptr;
}

// How many pixels inside a tip's frame stand apart from its background in
// lightness by at least a third of the range: the strokes of a text one can
// read. The tip is read as a screen without see-through windows shows it, over
// black; its background is its commonest colour. Dark text on a dark or a
// see-through panel, or light text on a light one, has none.
inline int ReadablePixels(QWidget *tip)
{
    const auto *label = qobject_cast<QLabel *>(tip);
    // Grabbed before a painter opens: a tip's first grab taken inside another
    // painter came out unlike the tip.
    const QImage grab = tip->grab(label ? label->contentsRect() : tip->rect()).toImage();
    QImage shown(grab.size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    {
        QPainter p(&shown);
        p.drawImage(0, 0, grab);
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
