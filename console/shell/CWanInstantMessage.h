#pragma once
#include <QString>

// Wide-area message sender of the worker threads. The console has no wide-area
// message service, so posting and sending do nothing.
class CWanInstantMessage
{
public:
    virtual ~CWanInstantMessage() = default;

    void Post(const QString&, const QString&, const QString&, const QString&, int);
    void Send(const QString&, const QString&, const QString&);
};
