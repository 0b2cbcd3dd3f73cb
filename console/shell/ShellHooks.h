#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class QMimeData;
class QWidget;

// Main-window operations that the shell's small widgets call from their event
// handlers. The widgets are built before (and without knowing) the main window,
// so the window installs these at start-up; an operation not installed is a no-op.
namespace ShellHooks {

// Return in the user-name or server box of the login page: run the login.
inline std::function<void()> TriggerLogIn;
// Space in the main window: open the talkback panel or toggle TALK on the current call page.
inline std::function<void()> ExpandCurrentCallPage;
// Mark the phonebook row of a contact (identity, port) as the selected one.
inline std::function<void(const QString& id, const QString& port)> HighlightPhonebookSelection;
// Route a dropped local file by the object name of the widget it was dropped on.
inline std::function<void(const QString& path, const QString& target)> DispatchFileDrop;
// Show and hide the contact picture popup owned by popupOwner.
inline std::function<void(QWidget* label, const QString& id, QWidget* popupOwner)> ShowContactPicturePopup;
inline std::function<void(QWidget* popupOwner)> HideContactPicturePopup;
// Bleep button: 1 while pressed, 0 on release.
inline std::function<void(int on)> ApplyBleepToCurrentCall;
// Preview thumb dragged to x (parent coordinates); kind 0 offline preview, 1 playlist manager.
inline std::function<bool(int x, int kind)> SeekPreviewByThumb;
// A file dropped on a chat page or on a call page.
inline std::function<void(const QString& path)> SendFileByDragDropOnChatWindow;
inline std::function<void(const QString& path)> SendFileByDragDropOnCallWindow;

// True when the STL Studio or the STL Transmitter setting is on.
inline std::function<bool()> StlModeActive;
bool stlModeActive();   // false until the window installs StlModeActive
// The console's network interfaces from the engine's answer to "57", in order:
// (first field: the interface's IP address, third field: its name).
inline std::function<QList<QPair<QString, QString>>()> NetworkInterfaces;
// Return on a chat page's input: send the line typed there.
inline std::function<void()> SendChatMessageOnReturn;

// The local path of the first URL a drop carries; empty when it carries no URL
// or the first URL is not a local file.
QString FirstDroppedFile(const QMimeData* data);

} // namespace ShellHooks
