#pragma once
#include <QtGlobal>

// Fixed ports of the system. Tests that would otherwise share one port move it
// through an environment variable; the programs never set these themselves.
namespace Ports {
quint16 peerMessage();   // console-to-console texts, 16510 (ORVI_PEER_PORT)
quint16 discovery();     // station discovery datagrams, 37589 (ORVI_DISCOVERY_PORT)
int engineBase();        // engine of instance n listens on base + n, 36874 (ORVI_ENGINE_BASE_PORT)
quint16 service();       // station service commands, 34851 (ORVI_SERVICE_PORT)
quint16 instanceStatus(); // a console instance's status datagrams, 8001 (ORVI_INSTANCE_STATUS_PORT)
int restoreBase();       // restore requests to console instance n on base + n, 15000 (ORVI_RESTORE_BASE_PORT)
}
