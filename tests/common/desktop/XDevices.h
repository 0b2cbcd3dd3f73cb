#pragma once
#include "DesktopSteps.h"
#include "XKeyboard.h"
#include "XPointer.h"
#include "XWindows.h"

#include <memory>

// The X server's windows, pointer and keyboard a desktop test drives, opened
// together once the desktop runs; false when any of them cannot be reached.
inline bool OpenXDevices(std::unique_ptr<XWindows> &windows, std::unique_ptr<XPointer> &pointer,
                         std::unique_ptr<XKeyboard> &keys)
{
    windows = std::make_unique<XWindows>();
    pointer = std::make_unique<XPointer>();
    keys = std::make_unique<XKeyboard>();
    return windows->ok() && pointer->ok() && keys->ok();
}
