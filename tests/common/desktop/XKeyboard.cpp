/*
 * Types keys through the XTEST extension. tap() and chord() look up their keycodes in the server's
 * current keymap and send nothing unless all of them are found, so a failed lookup leaves no key
 * held down. The events are flushed but not waited for; sync() is the call that waits for the
 * server.
 */
#include "XKeyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

XKeyboard::XKeyboard()
{
    m_connection = xcb_connect(nullptr, nullptr);
}

XKeyboard::~XKeyboard()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XKeyboard::ok() const
{
    return m_connection && !xcb_connection_has_error(m_connection);
}

unsigned XKeyboard::keycode(unsigned keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // Keycodes do not start at 0: with a range of 8 to 255 the count is 248, and index i stands
    // for keycode 8 + i.
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *r = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr);
    // 0 can mean "not found" because X keycodes start at 8.
    unsigned found = 0;
    if (r) {
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
        const int perCode = r->keysyms_per_keycode;
        // A match in a shifted column counts too, but no Shift is pressed for it: where 'A' (0x41)
        // shares a key with 'a' (0x61), both give the same keycode.
        for (int i = 0; i < count && !found; ++i)
            for (int j = 0; j < perCode; ++j)
                if (syms[i * perCode + j] == keysym) {
                    found = unsigned(first + i);
                    break;
                }
    }
    free(r);
    return found;
}

void XKeyboard::sync()
{
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool XKeyboard::tap(unsigned keysym)
{
    const unsigned code = keycode(keysym);
    if (!code)
        return false;
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)})
        xcb_test_fake_input(m_connection, type, uint8_t(code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
    return true;
}

bool XKeyboard::chord(unsigned modifier, unsigned keysym)
{
    const unsigned held = keycode(modifier), code = keycode(keysym);
    if (!held || !code)
        return false;
    // The modifier goes down first and up last, so the other key's press and release both happen
    // while it is held.
    for (const auto &[type, key] : {std::pair<uint8_t, unsigned>{XCB_KEY_PRESS, held}, {XCB_KEY_PRESS, code},
                                    {XCB_KEY_RELEASE, code}, {XCB_KEY_RELEASE, held}})
        xcb_test_fake_input(m_connection, type, uint8_t(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
    return true;
}
