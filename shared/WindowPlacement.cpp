#include "WindowPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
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

}

void ConfirmPlacementOnceShown(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isVisible() || handle->isExposed())
        return;
    new PlacementConfirmation(window, handle);
}
