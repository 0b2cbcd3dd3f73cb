#include "WindowPlacement.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// Gives the window its place again at its first exposure, then goes.
class PlacementConfirmation : public QObject
{
public:
    PlacementConfirmation(QWidget *window, QWindow *handle)
        : QObject(window), m_window(window), m_place(window->geometry())
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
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
        if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowFlags flags = window->windowFlags();
        const Qt::WindowType type = window->windowType();
        if (!window->isWindow() || !(flags & Qt::FramelessWindowHint) || (flags & Qt::X11BypassWindowManagerHint)
            || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop
            || window->isMaximized() || window->isFullScreen())
            return false;
        // Placed here, the window counts as placed by the program: a dialog whose
        // place was not chosen centres itself as it shows, after this filter, and
        // would be mapped there and moved here only once it is on the screen,
        // under the pointer of a user who already aims at it.
        if (!window->testAttribute(Qt::WA_Moved))
            Place(window);
        // Taken into its frame by the window manager, the window may still be
        // believed at 0,0, wherever it was placed: the place is given again.
        ConfirmPlacementOnceShown(window);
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
        window->move(place.topLeft());
    }
};

}

void PlaceFramelessWindowsOnShow()
{
    static QPointer<FramelessPlacement> placement;
    if (placement || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    placement = new FramelessPlacement;
    placement->setParent(qApp);
    qApp->installEventFilter(placement);
}

void ConfirmPlacementOnceShown(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible() || handle->isExposed())
        return;
    new PlacementConfirmation(window, handle);
}
