#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// The places where the shell's small services reach into the main window. The
// main window sets these when it is built; until then each does nothing (or
// answers "no").
namespace ShellHooks {

// True when the STL Studio or the STL Transmitter setting is on
// (MainScreen::m_nStlMode == 1 || MainScreen::m_nStlTransmitter == 1).
extern std::function<bool()> StlModeActive;

// The console's network interfaces from the engine's answer to "57", in order:
// (first field: the interface's IP address, third field: its name).
extern std::function<QList<QPair<QString, QString>>()> NetworkInterfaces;

// SendChatMessageOnReturn: sends the line typed on the current chat page.
extern std::function<void()> SendChatMessageOnReturn;

// DispatchFileDrop: a local file dropped on a table of the main window, with the
// table's object name ("chatsTable", "callsTable" or another).
extern std::function<void(const QString &path, const QString &objectName)> DispatchFileDrop;

bool stlModeActive();

}
