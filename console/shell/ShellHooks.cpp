#include "ShellHooks.h"

namespace ShellHooks {

std::function<bool()> StlModeActive;
std::function<QList<QPair<QString, QString>>()> NetworkInterfaces;
std::function<void()> SendChatMessageOnReturn;
std::function<void(const QString &, const QString &)> DispatchFileDrop;

bool stlModeActive()
{
    return StlModeActive && StlModeActive();
}

}
