#pragma once
#include <QStringList>
#include <QtGlobal>

// Settings the engine acts on that live outside the main window. GUI thread only.
extern quint8 UseRandomPorts;      // 1: the engine picks its media ports; 0: the fixed ports below
extern int RTPFixedPort;           // 16384
extern int RTCPFixedPort;          // always RTPFixedPort + 1 once saved
extern int UseEstimatedSR;         // check state 0 or 2
extern int UseAudioStretching;     // check state 0 or 2
extern int UseErrorConcealment;    // check state 0 or 2
// The values section of the last settings read from the login data.
extern QStringList SettingsValueBuffer;
