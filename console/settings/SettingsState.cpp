/*
 * Gives the shared settings their values until others are stored.
 */
#include "SettingsState.h"

quint8 UseRandomPorts = 1;
int RTPFixedPort = 16384;
int RTCPFixedPort = 16385;
int UseEstimatedSR = 2;
int UseAudioStretching = 2;
int UseErrorConcealment = 0;
QStringList SettingsValueBuffer;
