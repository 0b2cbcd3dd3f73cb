#pragma once
#include <QPoint>
#include <QWidget>

struct xcb_connection_t;

// Another program that drags a file over a window and drops it there, as the X
// drag-and-drop protocol (XDND, version 5) carries it: the messages such a
// program sends the window under the pointer (the drag entering with its list
// of types, its position, the drop), and the answers it reads back. The window
// is found by the test; the pointer does not move. Made on any thread and used
// there, or from another thread once that one is done with it.
class XDragSource
{
public:
    XDragSource();
    ~XDragSource();
    XDragSource(const XDragSource &) = delete;
    XDragSource &operator=(const XDragSource &) = delete;

    bool ok() const;
    // A list of files ("text/uri-list") dragged into `target` to the screen
    // point `at`; returns once the X server has the messages, queued for the
    // window's program.
    void dragInto(WId target, QPoint at);
    // What was dragged into `target` dropped there, likewise.
    void drop(WId target);
    // Both at once.
    void drop(WId target, QPoint at)
    {
        dragInto(target, at);
        drop(target);
    }
    // The window's answer to the last drop: 1 taken, 0 refused; -1 while none
    // has come. Reads what has reached this program so far.
    int finished();

private:
    unsigned atom(const char *name) const;
    void send(WId target, unsigned type, unsigned d1, unsigned d2, unsigned d3, unsigned d4);
    void sync();
    xcb_connection_t *m_connection = nullptr;
    unsigned m_window = 0;   // the dragging program's window, named in its messages
    int m_finished = -1;
};
