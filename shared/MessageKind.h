#pragma once
#include <QtGlobal>

// The word both programs' traces give a message of Qt's message handler.
inline const char *MessageKind(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "message";
}
