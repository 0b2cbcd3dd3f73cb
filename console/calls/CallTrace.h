#pragma once
#include "WorkerThreads.h"

#include <QMutexLocker>
#include <QString>

// " -> in MainScreen::<method>()", the place a call trace line names.
inline QString CallMethod(const char *method)
{
    return QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()");
}

// The engine's call state of the latest status poll ("Idle", "Alerting", "Hold", ...).
inline QString EngineCallState()
{
    QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
    return g_GetCurrentStatusThread.m_strCallState;
}
