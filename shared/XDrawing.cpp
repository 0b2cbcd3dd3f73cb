/*
 * Sets Qt's switch against shared images before the application object is built, and unsets it
 * only if set here.
 */
#include "XDrawing.h"

#include <QByteArray>

namespace {
const char *const kNoSharedImages = "QT_XCB_NO_MITSHM";
}

bool DrawThroughRequests()
{
    const bool chosenOutside = qEnvironmentVariableIsSet(kNoSharedImages);
    if (!chosenOutside)
        qputenv(kNoSharedImages, "1");
    return chosenOutside;
}

void DrawThroughRequestsDone(bool chosenOutside)
{
    if (!chosenOutside)
        qunsetenv(kNoSharedImages);
}
