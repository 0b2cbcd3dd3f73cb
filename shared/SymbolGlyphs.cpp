/*
 * Replaces single characters of two symbol fonts with vector pictures when widgets are painted. An
 * event filter on the application sees paint events before the widgets do, turns a tool button's
 * or label's font family and text into a glyph, renders that at the widget's size and pixel ratio,
 * and consumes the event. A widget without a matching glyph, or with a picture of its own, goes on
 * to its normal painting. Picture reaches the same lookup and rendering directly, without the
 * filter.
 */
#include "SymbolGlyphs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

#include <cmath>

namespace {

enum class Glyph { None, Play, Stop, Left, Tools, FineTune, Stream, Knob };

// The characters the programs use, by font.
Glyph GlyphOf(const QString &family, const QString &text)
{
    // Exactly one UTF-16 unit counts: an empty text or "44" stays ordinary text even in a symbol
    // font.
    if (text.size() != 1)
        return Glyph::None;
    const ushort c = text.at(0).unicode();
    // The family compared is the name asked for, not the font the system resolved it to, so the
    // match holds where the font is not installed.
    if (family.compare(QLatin1String("webdings"), Qt::CaseInsensitive) == 0) {
        switch (c) {
        case '3': return Glyph::Left;
        case '4': return Glyph::Play;
        case '<': return Glyph::Stop;
        case '@': return Glyph::Tools;
        case 'U': return Glyph::FineTune;
        case 0xC2: return Glyph::Stream;
        case 'n': return Glyph::Knob;
        default: return Glyph::None;
        }
    }
    // Only the two arrows are mapped here; "<" in this font gives None although webdings has a
    // picture for it.
    if (family.compare(QLatin1String("wingdings 3"), Qt::CaseInsensitive) == 0) {
        switch (c) {
        case '3': return Glyph::Left;
        case '4': return Glyph::Play;
        default: return Glyph::None;
        }
    }
    return Glyph::None;
}

// Draws the glyph into the unit square (0..1 both ways).
void DrawGlyph(QPainter &p, Glyph glyph, const QColor &color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Pen widths are in unit-square coordinates and grow with the painter's scale: 0.11 is about
    // 2.2 pixels at size 20.
    QPen line(color, 0.11);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    switch (glyph) {
    case Glyph::Play:
        p.drawPolygon(QPolygonF({QPointF(0.22, 0.12), QPointF(0.88, 0.5), QPointF(0.22, 0.88)}));
        break;
    case Glyph::Left:
        p.drawPolygon(QPolygonF({QPointF(0.78, 0.12), QPointF(0.12, 0.5), QPointF(0.78, 0.88)}));
        break;
    case Glyph::Stop:
        p.drawRect(QRectF(0.2, 0.2, 0.6, 0.6));
        break;
    case Glyph::Knob: {
        QRadialGradient g(QPointF(0.38, 0.36), 0.6);
        g.setColorAt(0, color.lighter(170));
        g.setColorAt(1, color);
        p.setBrush(g);
        p.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
        break;
    }
    case Glyph::Tools: {
        // A wrench lying corner to corner: an open jaw at the top right.
        p.setPen(QPen(color, 0.16, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0.2, 0.8), QPointF(0.58, 0.42));
        p.setPen(Qt::NoPen);
        QPainterPath head;
        head.addEllipse(QPointF(0.68, 0.32), 0.22, 0.22);
        QPainterPath jaw;
        // The slot is built around the origin, reaching up 0.3, farther than the head's radius of
        // 0.22, so subtracting it cuts through the rim and leaves the jaw open.
        jaw.addRect(QRectF(-0.07, -0.3, 0.14, 0.3));
        QTransform t;
        // QTransform applies the later call first: the slot is turned 45 degrees about the origin,
        // then moved to the head's centre. Swapping the two calls would swing it away from the
        // head.
        t.translate(0.68, 0.32);
        t.rotate(45);
        p.drawPath(head.subtracted(t.map(jaw)));
        break;
    }
    case Glyph::FineTune:
        // Three faders at different heights.
        p.setPen(QPen(color, 0.06));
        // The tracks stand at x = 0.22, 0.50 and 0.78; the handles below are 0.2 wide and start
        // 0.1 further left, which centres them on the tracks.
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(0.22 + i * 0.28, 0.1), QPointF(0.22 + i * 0.28, 0.9));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            const double y = (i == 0 ? 0.62 : i == 1 ? 0.3 : 0.5);
            p.drawRect(QRectF(0.12 + i * 0.28, y - 0.07, 0.2, 0.14));
        }
        break;
    case Glyph::Stream:
        // A mast sending waves to both sides.
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(0.5, 0.42), QPointF(0.5, 0.9));
        p.drawLine(QPointF(0.34, 0.9), QPointF(0.66, 0.9));
        for (double r : {0.18, 0.34}) {
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
            // o'clock: 135 to 225 degrees is the left wave, -45 to 45 the right one.
            p.drawArc(QRectF(0.5 - r, 0.42 - r, 2 * r, 2 * r), 135 * 16, 90 * 16);
            p.drawArc(QRectF(0.5 - r, 0.42 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QPointF(0.5, 0.42), 0.07, 0.07);
        break;
    case Glyph::None:
        break;
    }
}

QPixmap Render(Glyph glyph, int size, const QColor &color, qreal ratio)
{
    if (glyph == Glyph::None || size <= 0)
        return QPixmap();
    // The pixmap is allocated in device pixels but painted in logical ones: size 16 at ratio 1.5
    // gives 24 by 24 pixels, while the painter still sees 16 by 16. The ratio must be set before
    // the painter opens, and the scale then maps the unit square onto the whole picture.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size, size);
    DrawGlyph(p, glyph, color);
    return pixmap;
}

// The glyph is as tall as the font's letters would be, and never larger than the widget.
int GlyphSize(const QWidget *w)
{
    // QFontInfo yields pixels even when the font's size was given in points.
    const int font = QFontInfo(w->font()).pixelSize();
    // Leaves 2 pixels free on each side: a 20-pixel font in a widget 30 by 22 gives room 18, and
    // so a glyph of 18. The lower bound of 1 below keeps tiny widgets from asking for an empty
    // pixmap.
    const int room = qMin(w->width(), w->height()) - 4;
    return qMax(1, qMin(font, room));
}

class Painter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here, so the widget's own paintEvent does not run; false lets
    // it paint as usual. Every event of the application passes through, hence the cheap type test
    // first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (auto *button = qobject_cast<QToolButton *>(widget))
            return paintButton(button);
        if (auto *label = qobject_cast<QLabel *>(widget))
            return paintLabel(label);
        return false;
    }

private:
    static bool paintButton(QToolButton *b)
    {
        if (!b->icon().isNull())
            return false;
        const Glyph glyph = GlyphOf(b->font().family(), b->text());
        if (glyph == Glyph::None)
            return false;
        // The button as QToolButton paints itself (frame, style sheet, pressed
        // look), with our picture as its only content.
        QStyleOptionToolButton option;
        // initFrom fills in only what all widgets share (rectangle, palette, enabled, focus,
        // hover); the button's own states have to be added by hand below.
        option.initFrom(b);
        if (b->isDown())
            option.state |= QStyle::State_Sunken;
        if (b->isChecked())
            option.state |= QStyle::State_On;
        if (b->autoRaise())
            option.state |= QStyle::State_AutoRaise;
        if (!b->isChecked() && !b->isDown())
            option.state |= QStyle::State_Raised;
        option.subControls = QStyle::SC_ToolButton;
        option.activeSubControls = b->isDown() ? QStyle::SC_ToolButton : QStyle::SC_None;
        option.features = QStyleOptionToolButton::None;
        option.arrowType = Qt::NoArrow;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        option.pos = b->pos();
        option.font = b->font();
        const int size = GlyphSize(b);
        option.iconSize = QSize(size, size);
        option.icon = QIcon(Render(glyph, size, b->palette().color(QPalette::ButtonText), b->devicePixelRatioF()));
        // Painting on a widget is allowed only while its paint event is being delivered, which is
        // the case inside this filter.
        QStylePainter painter(b);
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        return true;
    }

    static bool paintLabel(QLabel *l)
    {
        if (l->pixmap(Qt::ReturnByValue).isNull() == false)
            return false;
        const Glyph glyph = GlyphOf(l->font().family(), l->text());
        if (glyph == Glyph::None)
            return false;
        const int size = GlyphSize(l);
        const QColor color = l->isEnabled() ? l->palette().color(QPalette::WindowText)
                                            : l->palette().color(QPalette::Disabled, QPalette::WindowText);
        QPainter painter(l);
        // Places the picture where the label's alignment would put its text, mirrored for
        // right-to-left layouts.
        const QRect box = QStyle::alignedRect(l->layoutDirection(), l->alignment(), QSize(size, size), l->contentsRect());
        painter.drawPixmap(box.topLeft(), Render(glyph, size, color, l->devicePixelRatioF()));
        return true;
    }
};

}

namespace SymbolGlyphs {

void Install()
{
    // Does nothing before the application object exists. The application is also the filter's
    // parent and deletes it.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(new Painter(QCoreApplication::instance()));
}

QPixmap Picture(const QString &family, const QString &text, int size, const QColor &color)
{
    return Render(GlyphOf(family, text), size, color, 1.0);
}

}
