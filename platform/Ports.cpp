/*
 * Gives each port from its environment variable, read afresh on every call, or else a built-in
 * number.
 */
#include "Ports.h"

#include <QString>

namespace {
int fromEnv(const char *var, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariable(var).toInt(&ok);
    // 0, 65536 and 80x all give the fallback, so the quint16 casts below cut nothing off.
    return (ok && v > 0 && v <= 65535) ? v : fallback;
}
}

namespace Ports {
quint16 peerMessage() { return quint16(fromEnv("ORVI_PEER_PORT", 16510)); }
quint16 discovery() { return quint16(fromEnv("ORVI_DISCOVERY_PORT", 37589)); }
int engineBase() { return fromEnv("ORVI_ENGINE_BASE_PORT", 36874); }
quint16 service() { return quint16(fromEnv("ORVI_SERVICE_PORT", 34851)); }
quint16 instanceStatus() { return quint16(fromEnv("ORVI_INSTANCE_STATUS_PORT", 8001)); }
int restoreBase() { return fromEnv("ORVI_RESTORE_BASE_PORT", 15000); }
}
