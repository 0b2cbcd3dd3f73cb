#pragma once

struct xcb_connection_t;

// The X server's own keyboard, pressed through its test extension as a user's
// keys are: the key goes to the window the window manager gave the focus to,
// whatever Qt believes.
class XKeyboard
{
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard &) = delete;
    XKeyboard &operator=(const XKeyboard &) = delete;

    bool ok() const;
    // Presses and releases the key that the server's keymap gives `keysym`
    // (0xff1b: Escape); false when no key carries it.
    bool tap(unsigned keysym);
    // The key tapped while `modifier` is held (0xffe9, 0xffc1: Alt+F4).
    bool chord(unsigned modifier, unsigned keysym);
    // Returns once the X server has carried out everything asked of it so far.
    void sync();

private:
    unsigned keycode(unsigned keysym) const;
    xcb_connection_t *m_connection = nullptr;
};
