#include "ScreenPointer.h"

#include "MyDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <optional>

namespace {

// The nearest point of the control, from its centre outwards, that the pointer
// reaches it at.
std::optional<QPoint> Reachable(QWidget *control)
{
    const QPoint centre = control->geometry().center();
    QWidget *parent = control->parentWidget();
    auto reaches = [&](QPoint p) {
        QWidget *top = g_pTuningScreen->childAt(parent->mapTo(g_pTuningScreen, p));
        return top == control || (top && control->isAncestorOf(top));
    };
    if (reaches(centre))
        return centre;
    const QRect r = control->geometry();
    for (int d = 1; d < qMax(r.width(), r.height()); ++d)
        for (int dy = -d; dy <= d; ++dy)
            for (int dx = -d; dx <= d; ++dx)
                if (qMax(qAbs(dx), qAbs(dy)) == d && r.contains(centre + QPoint(dx, dy))
                    && reaches(centre + QPoint(dx, dy)))
                    return centre + QPoint(dx, dy);
    return std::nullopt;
}

}

QPoint ScreenPointer::Grip(QWidget *control)
{
    if (!control->isVisible())
        return control->geometry().center();
    if (const std::optional<QPoint> p = Reachable(control))
        return *p;
    qWarning() << "no point of" << control->objectName() << "is within the pointer's reach";
    return control->geometry().center();
}

bool ScreenPointer::Reaches(QWidget *control)
{
    return control->isVisible() && Reachable(control).has_value();
}

void ScreenPointer::send(QWidget *control, QEvent::Type type, QPoint at)
{
    QWidget *parent = control->parentWidget();
    if (control->isVisible()) {
        QWindow *window = g_pTuningScreen->windowHandle();
        const QPoint p = parent->mapTo(g_pTuningScreen, at);
        if (type == QEvent::MouseButtonPress)
            QTest::mousePress(window, Qt::LeftButton, {}, p);
        else if (type == QEvent::MouseButtonRelease)
            QTest::mouseRelease(window, Qt::LeftButton, {}, p);
        else
            QTest::mouseMove(window, p);
        return;
    }
    if (type == QEvent::MouseButtonPress)
        m_buttons = Qt::LeftButton;
    else if (type == QEvent::MouseButtonRelease)
        m_buttons = Qt::NoButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(control->mapFromParent(at)), QPointF(parent->mapToGlobal(at)), button, m_buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(control, &e);
}

void ScreenPointer::moveTo(QWidget *control, QPoint at) { send(control, QEvent::MouseMove, at); }
void ScreenPointer::press(QWidget *control, QPoint at) { send(control, QEvent::MouseButtonPress, at); }
void ScreenPointer::release(QWidget *control, QPoint at) { send(control, QEvent::MouseButtonRelease, at); }

void ScreenPointer::drag(QWidget *control, QPoint to)
{
    const QPoint from = Grip(control);
    moveTo(control, from);
    press(control, from);
    moveTo(control, to);
    release(control, to);
}

void ScreenPointer::click(QWidget *control)
{
    const QPoint at = Grip(control);
    moveTo(control, at);
    press(control, at);
    release(control, at);
}

void ScreenPointer::hover(QWidget *control)
{
    if (!control->isVisible()) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(control, &enter);
        return;
    }
    const QPoint at = Grip(control);
    moveTo(control, at + QPoint(1, 0));
    moveTo(control, at);
}

void ScreenPointer::leave()
{
    // The window's bottom right corner holds no control; two steps, as a move to
    // where the pointer already is delivers nothing.
    QWindow *window = g_pTuningScreen->windowHandle();
    const QPoint corner(g_pTuningScreen->width() - 3, g_pTuningScreen->height() - 3);
    QTest::mouseMove(window, corner);
    QTest::mouseMove(window, corner + QPoint(1, 1));
}

QWidget *ScreenPointer::wheel(QWidget *control, QPoint at, int delta)
{
    moveTo(control, at);
    // The window system hands the turn to the widget under the pointer.
    const QPoint p = control->parentWidget()->mapTo(g_pTuningScreen, at);
    QWidget *target = g_pTuningScreen->childAt(p);
    if (!target)
        target = g_pTuningScreen;
    QWheelEvent e(QPointF(target->mapFrom(g_pTuningScreen, p)), QPointF(g_pTuningScreen->mapToGlobal(p)), QPoint(),
                  QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::sendEvent(target, &e);
    return target;
}

void ScreenPointer::choose(QAbstractItemView *list, int row)
{
    // The list is a window of its own, which takes the pointer while it is open.
    QWidget *popup = list->window();
    QWindow *window = popup->windowHandle();
    QWidget *viewport = list->viewport();
    const QPoint entry = viewport->mapTo(popup, list->visualRect(list->model()->index(row, 0)).center());
    // On its way the pointer crosses the list: a list takes no release that comes
    // with the pointer still where the press opened it (the end of a press that
    // opened it and was held).
    QTest::mouseMove(window, viewport->mapTo(popup, viewport->rect().bottomRight() - QPoint(2, 2)));
    QTest::mouseMove(window, entry);
    QTest::mouseClick(window, Qt::LeftButton, {}, entry);
}
