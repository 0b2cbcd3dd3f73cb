#pragma once

class QMouseEvent;
class QWidget;

// Whether a press that reached a frameless window's own handler may start the
// window's drag. Qt hands a press on a disabled control on to the widgets
// beneath it, up to the window: such a press is no grip on the window (the user
// pressed a control, which happens to be out of use) and moves nothing. A press
// on the window's own surface (a frame, a picture, a caption) still drags it.
bool PressStartsWindowDrag(const QWidget *window, const QMouseEvent *event);
