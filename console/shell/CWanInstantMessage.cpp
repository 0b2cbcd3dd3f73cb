/*
 * Gives both calls empty bodies, so callers get no result or error.
 */
#include "CWanInstantMessage.h"

void CWanInstantMessage::Post(const QString&, const QString&, const QString&, const QString&, int)
{
}

void CWanInstantMessage::Send(const QString&, const QString&, const QString&)
{
}
