#pragma once
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class XPointer;
class XWindows;
struct xcb_connection_t;

// How long a desktop test waits for a step of the X server, the window manager
// or the program on a loaded machine (every core busy with other work): far
// beyond what any of them takes on a quiet one. Each wait ends as soon as its
// step happened.
constexpr int DesktopStepMs = 60000;
// How long a click's press may take from the X server to the program before the
// click counts as taken by the window manager and is made again.
constexpr int PressArrivesMs = 10000;

// The button presses the X server delivers to the program, counted as they reach
// it and before it dispatches them (or drops them: a window that a modal one
// blocks or a hold keeps gets them all the same). `window` 0: on any of its
// windows. The program reads the pointer through the input extension where the
// server has it, else through the core protocol.
class ServerPresses : public QAbstractNativeEventFilter
{
public:
    explicit ServerPresses(WId window = 0);
    ~ServerPresses() override;
    ServerPresses(const ServerPresses &) = delete;
    ServerPresses &operator=(const ServerPresses &) = delete;

    int count = 0;
    bool nativeEventFilter(const QByteArray &type, void *message, long *) override;

private:
    unsigned m_window;
    unsigned char m_inputOpcode = 0;
};

// The presses (and releases) that reach a widget (or a widget inside it) once
// the program dispatched them, and the first widget that got a press meant for
// it instead.
class WidgetPresses : public QObject
{
public:
    explicit WidgetPresses(QWidget *widget);
    ~WidgetPresses() override;

    int count = 0;
    int releases = 0;
    QString elsewhere;   // class and name of the first other widget pressed
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
};

// Where the X server shows each window of the program as the program reads that
// the window was mapped, before it acts on the window's first exposure.
class MappedPlaces : public QAbstractNativeEventFilter
{
public:
    MappedPlaces();
    ~MappedPlaces() override;
    MappedPlaces(const MappedPlaces &) = delete;
    MappedPlaces &operator=(const MappedPlaces &) = delete;

    QHash<WId, QPoint> at;
    bool nativeEventFilter(const QByteArray &type, void *message, long *) override;

private:
    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
};

// The screen place a popup is given as it shows: the toolkit places popups
// itself (the window manager leaves them where they are put). Taken at once, as
// on a loaded machine a click's release may reach a selector's list after the
// toolkit's double-click time and choose the entry under it, so the list may be
// gone by the next look.
class PlaceAtShow : public QObject
{
public:
    explicit PlaceAtShow(QWidget *popup);
    bool eventFilter(QObject *watched, QEvent *event) override;
    QRect place;
};

// Fails the test with the reason when a step that says what went wrong (empty
// when nothing did) did not happen.
#define DESKTOP_VERIFY(step)                                                                                           \
    do {                                                                                                               \
        const QString whyNot = (step);                                                                                 \
        QVERIFY2(whyNot.isEmpty(), qPrintable(whyNot));                                                                \
    } while (false)

// The X server shows the top-level window where and as large as the program has
// it. A window the program or the window manager still maps, places, moves or
// resizes takes a click meant for one of its widgets elsewhere, or lets it fall
// on whatever lies beside it. Waits for it; empty once it does, otherwise where
// each of them has the window.
QString ShownAsPlaced(const XWindows &x, const QWidget *window);

// The window has the keyboard: the window manager calls it active and the program
// has taken that in, so that the X server's keys go to it and the program hands
// them to its focus widget. Waits for it; false when it never came.
bool HasKeyboard(const XWindows &x, const QWidget *window);

enum class Button { Left, Right };

// The user's click on `widget` at `at` (its own coordinates), with the left or
// the right button, once its window shows as the program placed it; clicked
// again while the press does not reach the program (a window manager still
// settling an activation may take it for itself), never once it did. Empty once
// the widget (or one inside it) got the press; otherwise what went wrong. What
// the click starts runs meanwhile (a window it opens runs its steps from within).
QString ClickWidget(XPointer &pointer, const XWindows &x, QWidget *widget, QPoint at, Button button = Button::Left);
inline QString ClickWidget(XPointer &pointer, const XWindows &x, QWidget *widget)
{
    return ClickWidget(pointer, x, widget, widget->rect().center());
}

// The same click, with the left or the right button, on the window of another
// program at `at` (its own coordinates), once the X server shows the window;
// made again while the press does not reach that program (it takes a press as
// it stamps the press's time on its window). Empty once it did; otherwise what
// went wrong. The program handles the click in its own time.
QString ClickWindow(XPointer &pointer, const XWindows &x, WId window, QPoint at, Button button = Button::Left);

// What the X server had of the user and of this program so far has been handled
// by the window manager: the program's requests reach the server, and the
// window manager answers a request of the test's made behind them and behind
// the user's last click. A state that must hold after a step, and held before
// it already, is looked at once this is so, not waited for. False when the
// window manager did not answer.
bool WindowManagerSettled(const XWindows &x);
