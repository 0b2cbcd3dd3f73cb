#include "WindowPlacement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace {

// Gives the window its place again at its first exposure, then goes. The place
// is the last one the program gave: a window moved or resized by the program
// after it was shown and before it is on the screen (the console's main window
// is centred so) is confirmed where the program put it last, not where it was
// when shown. What the window system reports meanwhile may be the very belief
// being put right and changes nothing here.
class PlacementConfirmation : public QObject
{
public:
    PlacementConfirmation(QWidget *window, QWindow *handle)
        : QObject(window), m_window(window), m_place(window->geometry())
    {
        handle->installEventFilter(this);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (!event->spontaneous() && event->type() == QEvent::Move)
                m_place.moveTopLeft(m_window->geometry().topLeft());
            else if (!event->spontaneous() && event->type() == QEvent::Resize)
                m_place.setSize(m_window->size());
            return false;
        }
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        if (m_window)
            m_window->removeEventFilter(this);
        // Qt moves the window only when its belief differs from the place; the
        // window manager answers a move with where the window really stands.
        if (m_window && m_window->isVisible())
            m_window->setGeometry(m_place);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QRect m_place;
};

// Places each frameless window as it is shown, before it is mapped.
class FramelessPlacement : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
            // Hidden where it was placed: not a place the program or the user
            // chose, so the next showing is placed afresh. A window moved since
            // (dragged by the user) keeps its place.
            auto *window = static_cast<QWidget *>(watched);
            const QVariant placed = window->property(PlacedAt);
            if (placed.isValid()) {
                window->setProperty(PlacedAt, QVariant());
                if (window->pos() == placed.toPoint())
                    window->setAttribute(Qt::WA_Moved, false);
            }
            return false;
        }
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowFlags flags = window->windowFlags();
        const Qt::WindowType type = window->windowType();
        if (!window->isWindow() || !(flags & Qt::FramelessWindowHint) || (flags & Qt::X11BypassWindowManagerHint)
            || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop
            || window->isMaximized() || window->isFullScreen())
            return false;
        if (!window->testAttribute(Qt::WA_Moved))
            Place(window);
        // Taken into its frame by the window manager, the window may still be
        // believed at 0,0, wherever it was placed: the place is given again once
        // it is on the screen. Shown again soon after it was hidden, it may still
        // count as exposed, as the window system's word of its unmapping is yet
        // to come: it is being mapped now all the same.
        if (QWindow *handle = window->windowHandle())
            new PlacementConfirmation(window, handle);
        return false;
    }

private:
    // As Qt centres a dialog where no window manager places it: over the window
    // it belongs to, else on the screen under the pointer, kept on that screen.
    static void Place(QWidget *window)
    {
        QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
        if (owner && !owner->isVisible())
            owner = nullptr;
        QScreen *screen = owner ? owner->screen() : QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect room = screen->availableGeometry();
        QRect place(QPoint(0, 0), window->size());
        place.moveCenter(owner ? owner->frameGeometry().center() : room.center());
        place.moveLeft(qMax(room.left(), qMin(place.left(), room.right() + 1 - place.width())));
        place.moveTop(qMax(room.top(), qMin(place.top(), room.bottom() + 1 - place.height())));
        // Moved, the window counts as placed while it shows: a dialog would
        // otherwise centre itself again as its showing goes on, guessing a
        // window manager's frame around it (10 by 40 pixels) that a frameless
        // window does not have, and stand that much above and left of its place.
        window->move(place.topLeft());
        window->setProperty(PlacedAt, window->pos());
    }

    static constexpr const char *PlacedAt = "orviFramelessPlacedAt";
};

}

void PlaceFramelessWindowsOnShow()
{
    static QPointer<FramelessPlacement> placement;
    // A program or test without windows runs a core application: nothing to place.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (placement || !application || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    placement = new FramelessPlacement;
    placement->setParent(application);
    application->installEventFilter(placement);
}

void ConfirmPlacementOnceShown(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible() || handle->isExposed())
        return;
    new PlacementConfirmation(window, handle);
}
