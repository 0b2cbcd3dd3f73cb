#pragma once
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

struct xcb_connection_t;

// What the X server and its window manager hold of the top-level windows,
// whatever Qt believes: a window's size, whether the manager keeps it maximised,
// the stacking order of the managed windows and the active one.
class XWindows
{
public:
    XWindows();
    ~XWindows();
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    bool ok() const;
    // The size of the window's own X window (the frame around it not counted).
    QSize size(const QWidget *window) const;
    // The window manager lists both maximised states in the window's _NET_WM_STATE.
    bool maximised(const QWidget *window) const;
    // Takes the maximised states out of the window's _NET_WM_STATE, as the
    // window manager does when asked to; false when the server refused.
    bool dropMaximised(const QWidget *window) const;
    // The window's state and its place on the screen (the frame not counted),
    // read while the server serves no other client, so the manager cannot
    // change one between the reads.
    struct Placement {
        bool maximised = false;
        bool viewable = false;   // mapped, and so are the windows it stands in
        QRect onScreen;
    };
    Placement placement(const QWidget *window) const;
    Placement placement(WId window) const;
    // The place the window's program last asked for (the position of its
    // WM_NORMAL_HINTS); a null point when it asked for none.
    QPoint askedPosition(WId window) const;
    // The window's picture holds more than one colour: its program has drawn it,
    // and with that has handled its first exposure.
    bool drawn(WId window) const;
    // The server time of the last press (of a button or a key) the window's
    // program took from the server for the window (_NET_WM_USER_TIME, on the
    // window the program names for it in _NET_WM_USER_TIME_WINDOW); 0 before any.
    unsigned userTime(WId window) const;
    // The X server's time now (read from a change of a property of the test's
    // own window); 0 when the server did not answer within `ms`.
    unsigned serverTime(int ms) const;
    // The window manager has handled what reached the X server before this
    // call (a click's press, a program's request): it handles its events in
    // order, and it answers the request made here, to tell the frame extents of
    // a window of the test's own that it does not manage; and so has what its
    // own handling brought about (the focus it moved). False when no answer
    // came within `ms`.
    bool windowManagerSettled(int ms) const;
    // The test serves the screen's system tray (it owns the tray's selection and
    // says so): a program's tray icon then gets a window of its own, which a
    // tray would embed (this one embeds nothing). It returns once the program
    // has read the tray's announcement, which makes a shown icon's window anew.
    // False when it could not; with `on` false it no longer serves it.
    bool serveSystemTray(bool on) const;
    // Tells a tray icon's window that the tray has embedded it (XEmbed's notice),
    // as the tray does once it has taken the window in: its program then puts it
    // on the screen, here where it stands (a real tray would first take it into a
    // window of its own). False when the server refused.
    bool embedTrayIcon(WId icon) const;
    // The window the manager calls active (_NET_ACTIVE_WINDOW), 0 when none.
    WId active() const;
    // The managed windows, bottom first (_NET_CLIENT_LIST_STACKING).
    QList<WId> stacking() const;
    // Both windows are managed and `upper` stands above `lower`.
    bool above(const QWidget *upper, const QWidget *lower) const;
    bool above(WId upper, WId lower) const;
    // The managed windows of another process (as its windows name it in
    // _NET_WM_PID), bottom first.
    QList<WId> windowsOf(qint64 pid) const;
    // The popups of another process on the screen (mapped windows the window
    // manager leaves alone, such as an open menu), as its windows name it in
    // _NET_WM_PID.
    QList<WId> popupsOf(qint64 pid) const;
    // Where a window (of any process) stands on the screen, its frame not counted;
    // empty when the server knows no such window.
    QRect onScreen(WId window) const;
    // The same with the frame the window manager draws around it (as the window
    // names it in _NET_FRAME_EXTENTS).
    QRect withFrame(WId window) const;
    // What the screen shows in `area` now, as the user sees it (the pointer not
    // drawn); a null image when the server did not give it. Any one thread.
    QImage picture(const QRect &area) const;

private:
    unsigned atom(const char *name) const;
    QList<unsigned> property(unsigned window, const char *name) const;
    bool windowManagerAnswered(int ms) const;
    xcb_connection_t *m_connection = nullptr;
    unsigned m_root = 0;
    unsigned m_probe = 0;   // the window asked about in windowManagerSettled
};

// The requests programs send the window manager to activate one of their
// windows (_NET_ACTIVE_WINDOW messages to the root window), watched from its
// making on. A program asks for a window it has just shown to be activated
// only once it has read that the window was mapped.
class ActivationRequests
{
public:
    ActivationRequests();
    ~ActivationRequests();
    ActivationRequests(const ActivationRequests &) = delete;
    ActivationRequests &operator=(const ActivationRequests &) = delete;

    bool ok() const;
    // A request to activate the window has reached the X server (and so the
    // window manager) since this object was made.
    bool seen(WId window);

private:
    xcb_connection_t *m_connection = nullptr;
    unsigned m_request = 0;
    QList<WId> m_seen;
};
