#include "UserInputHold.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QShortcut>
#include <QVector>
#include <QWidget>

namespace {

// The windows one hold keeps; a window deleted meanwhile is no longer kept, even
// when a new one takes its address.
using Windows = QHash<const QWidget *, QPointer<QWidget>>;

bool keeps(const Windows &windows, const QWidget *window)
{
    const auto it = windows.constFind(window);
    return it != windows.constEnd() && !it->isNull();
}

// What the user does with mouse, keys, pen, touch and drops, and asking a window
// to close.
bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Close:
        return event->spontaneous();
    // A shortcut comes from a key the user pressed, though it is sent by the
    // program's own shortcut map.
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

class Guard : public QObject
{
public:
    QVector<Windows> holds;

    bool held(const QWidget *widget) const
    {
        const QWidget *window = widget ? widget->window() : nullptr;
        if (!window)
            return false;
        for (const Windows &windows : holds)
            if (keeps(windows, window))
                return true;
        return false;
    }

    // The windows a receiver belongs to: a widget's own, a shortcut's parent's,
    // an action's widgets' (menus, tool bars, the window it was added to).
    bool heldReceiver(QObject *receiver) const
    {
        if (receiver->isWidgetType())
            return held(static_cast<QWidget *>(receiver));
        if (auto *shortcut = qobject_cast<QShortcut *>(receiver))
            return held(shortcut->parentWidget());
        if (auto *action = qobject_cast<QAction *>(receiver)) {
            for (const QWidget *w : action->associatedWidgets())
                if (held(w))
                    return true;
        }
        return false;
    }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!isUserInput(event) || !heldReceiver(receiver))
            return false;
        // A close request that is not taken leaves the window open.
        event->ignore();
        return true;
    }
};

Guard *guard()
{
    static Guard *g = new Guard;
    return g;
}

}

UserInputHold::UserInputHold()
{
    Windows windows;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        for (QWidget *w : QApplication::topLevelWidgets())
            windows.insert(w, w);
    }
    Guard *g = guard();
    if (g->holds.isEmpty() && QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(g);
    g->holds.append(windows);
}

UserInputHold::~UserInputHold()
{
    Guard *g = guard();
    g->holds.removeLast();
    if (g->holds.isEmpty() && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(g);
}

int UserInputHold::exec(QEventLoop &loop)
{
    UserInputHold hold;
    return loop.exec();
}

bool UserInputHold::active()
{
    return !guard()->holds.isEmpty();
}
