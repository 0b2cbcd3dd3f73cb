#include "UserInputHold.h"

#include "AfterWaits.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

// The windows one hold keeps, and whether each was open (shown) when the hold
// began; a window deleted meanwhile is no longer kept, even when a new one takes
// its address.
struct Kept {
    QPointer<QWidget> window;
    bool open = false;
};
using Windows = QHash<const QWidget *, Kept>;

bool keeps(const Windows &windows, const QWidget *window)
{
    const auto it = windows.constFind(window);
    return it != windows.constEnd() && !it->window.isNull();
}

// What the user does with mouse, keys, pen, touch and drops, and asking a window
// to close.
bool isUserInput(const QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    // What is dragged over a window and dropped comes from the window system,
    // which hands it to the window without the mark of the user's own events.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return receiver->isWindowType() || event->spontaneous();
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

// The tray's own windows: its icon's (on a tray that embeds it) and the menu it
// opens, with the menus that opens. A quit chosen there ends the program whatever
// it waits for (every wait returns as closed), so no hold keeps them.
QSet<const QWidget *> trayWindows()
{
    QSet<const QWidget *> tray;
    QList<QSystemTrayIcon *> icons = QCoreApplication::instance()->findChildren<QSystemTrayIcon *>();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QSystemTrayIconSys"))
            tray.insert(w);
        icons += w->findChildren<QSystemTrayIcon *>();
    }
    QList<const QMenu *> menus;
    for (const QSystemTrayIcon *icon : qAsConst(icons))
        if (icon->contextMenu())
            menus.append(icon->contextMenu());
    while (!menus.isEmpty()) {
        const QMenu *menu = menus.takeLast();
        if (tray.contains(menu))
            continue;
        tray.insert(menu);
        for (const QAction *a : menu->actions())
            if (a->menu())
                menus.append(a->menu());
    }
    return tray;
}

// What one hold keeps: the windows it found, and the one of them the user was
// working in.
struct Hold {
    Windows windows;
    QPointer<QWidget> active;
    // Once the wait has lasted a moment, the windows it holds that were open show
    // the wait cursor until it ends.
    std::shared_ptr<QTimer> sign;
    QVector<QPointer<QWidget>> marked;
};

// A window that waits for an answer: a modal dialog or message box.
bool awaitsAnswer(const QWidget *window)
{
    const Qt::WindowType type = window->windowType();
    return window->isWindow() && window->isModal() && type != Qt::Popup && type != Qt::ToolTip
           && type != Qt::SplashScreen;
}

class Guard : public QObject
{
public:
    Guard()
    {
        bringBack.setSingleShot(true);
        QObject::connect(&bringBack, &QTimer::timeout, this, [this] { bringBackAnswer(); });
    }

    QVector<Hold> holds;
    // Windows shown during a hold that had no window to stand above and were
    // given one here; they are given back none when they hide.
    QVector<QPair<QPointer<QWidget>, QPointer<QWindow>>> lent;

    bool held(const QWidget *widget) const
    {
        const QWidget *window = widget ? widget->window() : nullptr;
        if (!window)
            return false;
        for (const Hold &hold : holds)
            if (keeps(hold.windows, window))
                return true;
        return false;
    }

    // The window a held widget is shown in: what the window system hands the
    // user's input to first. The toolkit moves the keyboard focus to the widget
    // under a pressed button (or a turned wheel) and closes a list left open before
    // anything reaches the widget itself, so a click is held here, at its window.
    bool heldWindow(const QObject *receiver) const
    {
        for (const Hold &hold : holds)
            for (const Kept &kept : hold.windows)
                if (kept.window && kept.window->windowHandle() == receiver)
                    return true;
        return false;
    }

    // The windows a receiver belongs to: a widget's own, a shortcut's parent's,
    // an action's widgets' (menus, tool bars, the window it was added to), the
    // window system's window of a held window.
    bool heldReceiver(QObject *receiver) const
    {
        if (receiver->isWidgetType())
            return held(static_cast<QWidget *>(receiver));
        if (receiver->isWindowType())
            return heldWindow(receiver);
        if (auto *shortcut = qobject_cast<QShortcut *>(receiver))
            return held(shortcut->parentWidget());
        if (auto *action = qobject_cast<QAction *>(receiver)) {
            for (const QWidget *w : action->associatedWidgets())
                if (held(w))
                    return true;
        }
        return false;
    }

    // A window that waits for an answer, hidden when a hold began and shown now,
    // is the wait's own business (a form kept for reuse asking its question): no
    // longer held by that hold.
    void release(const QWidget *window)
    {
        for (Hold &hold : holds) {
            const auto it = hold.windows.find(window);
            if (it != hold.windows.end() && !it->open)
                hold.windows.erase(it);
        }
    }

    // The window an answer-awaiting window shown now stands above: the active
    // one, else the one the user worked in when the innermost hold began.
    QWidget *ownerFor(const QWidget *window) const
    {
        QWidget *active = QApplication::activeWindow();
        if (active && active != window && active->isVisible())
            return active;
        for (int i = holds.size() - 1; i >= 0; --i) {
            QWidget *w = holds[i].active;
            if (w && w != window && w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Before the window is mapped: a window without a window of its own to stand
    // above (no parent) would be stacked as any other, and one click on a held
    // window would bury it.
    void shown(QWidget *window)
    {
        QWindow *handle = window->windowHandle();
        if (!handle || handle->transientParent() || window->parentWidget())
            return;
        QWidget *owner = ownerFor(window);
        if (!owner || !owner->windowHandle())
            return;
        handle->setTransientParent(owner->windowHandle());
        lent.append({window, owner->windowHandle()});
    }

    void hidden(QWidget *window)
    {
        for (int i = lent.size() - 1; i >= 0; --i) {
            if (lent[i].first && lent[i].first != window)
                continue;
            QWidget *w = lent[i].first;
            if (w && w->windowHandle() && w->windowHandle()->transientParent() == lent[i].second)
                w->windowHandle()->setTransientParent(nullptr);
            lent.remove(i);
        }
        updateFilter();
    }

    // A held window the user activated (a click, the window manager's keys):
    // the window that waits for an answer comes back to the front with the
    // focus. The toolkit does so itself only for application-modal windows.
    // The request carries the time of the last event the program has read; when
    // the click that activated the held window has not been read yet, the window
    // manager takes the request for an older one and refuses it. So it is made
    // again, once the activation under way is through and then for a short while,
    // until the window that waits has the focus.
    void heldWindowActivated()
    {
        QWidget *answer = QApplication::activeModalWidget();
        if (!answer || !answer->isVisible() || held(answer))
            return;
        bringingBack = answer;
        attemptsLeft = kBringBackAttempts;
        bringBack.start(0);
    }

    void bringBackAnswer()
    {
        QWidget *answer = bringingBack;
        if (!answer || !answer->isVisible() || answer->isActiveWindow() || holds.isEmpty() || held(answer)
            || attemptsLeft-- <= 0) {
            bringBack.stop();
            return;
        }
        answer->raise();
        answer->activateWindow();
        bringBack.start(kBringBackInterval);
    }

    // In place while a hold is, and while a window keeps the owner it was lent.
    void updateFilter()
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        // A window deleted meanwhile no longer keeps anything.
        lent.erase(std::remove_if(lent.begin(), lent.end(), [](const auto &l) { return l.first.isNull(); }),
                   lent.end());
        const bool wanted = !holds.isEmpty() || !lent.isEmpty();
        if (wanted && !installed)
            app->installEventFilter(this);
        else if (!wanted && installed)
            app->removeEventFilter(this);
        installed = wanted;
    }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!holds.isEmpty() && !event->spontaneous() && receiver->isWidgetType()) {
                auto *w = static_cast<QWidget *>(receiver);
                if (awaitsAnswer(w)) {
                    release(w);
                    if (!held(w))
                        shown(w);
                }
            }
            return false;
        case QEvent::Hide:
            if (!event->spontaneous() && !lent.isEmpty() && receiver->isWidgetType()
                && static_cast<QWidget *>(receiver)->isWindow())
                hidden(static_cast<QWidget *>(receiver));
            return false;
        case QEvent::WindowActivate:
            if (receiver->isWidgetType() && static_cast<QWidget *>(receiver)->isWindow()
                && held(static_cast<QWidget *>(receiver)))
                heldWindowActivated();
            return false;
        default:
            break;
        }
        if (!isUserInput(receiver, event) || !heldReceiver(receiver))
            return false;
        // A close request that is not taken leaves the window open.
        event->ignore();
        return true;
    }

private:
    static constexpr int kBringBackAttempts = 20;
    static constexpr int kBringBackInterval = 100;   // ms
    bool installed = false;
    QTimer bringBack;
    QPointer<QWidget> bringingBack;
    int attemptsLeft = 0;
};

Guard *guard()
{
    static Guard *g = new Guard;
    return g;
}

}

UserInputHold::UserInputHold()
{
    Hold hold;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        const QSet<const QWidget *> tray = trayWindows();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!tray.contains(w))
                hold.windows.insert(w, {w, w->isVisible()});
        hold.active = QApplication::activeWindow();
    }
    Guard *g = guard();
    const int index = g->holds.size();
    if (!hold.windows.isEmpty()) {
        hold.sign = std::make_shared<QTimer>();
        hold.sign->setSingleShot(true);
        hold.sign->setTimerType(Qt::PreciseTimer);
        QObject::connect(hold.sign.get(), &QTimer::timeout, [index] {
            Hold &h = guard()->holds[index];
            for (const Kept &kept : qAsConst(h.windows)) {
                if (kept.open && kept.window && kept.window->isVisible()) {
                    WaitSign::Mark(kept.window);
                    h.marked.append(kept.window);
                }
            }
        });
        hold.sign->start(Timings::ms(Timings::WaitSignDelay));
    }
    g->holds.append(hold);
    g->updateFilter();
}

UserInputHold::~UserInputHold()
{
    Guard *g = guard();
    const Hold hold = g->holds.takeLast();
    if (hold.sign)
        hold.sign->stop();
    for (const QPointer<QWidget> &window : hold.marked)
        if (window)
            WaitSign::Unmark(window);
    g->updateFilter();
}

int UserInputHold::exec(QEventLoop &loop)
{
    // A wait also where no event loop runs beneath it (a test's own steps).
    AfterWaits::Scope wait;
    UserInputHold hold;
    return loop.exec();
}

bool UserInputHold::active()
{
    return !guard()->holds.isEmpty();
}
