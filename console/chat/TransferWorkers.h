#pragma once
#include "WorkerThread.h"

#include <QString>
#include <QStringList>

// The worker of one file offered to one recipient. It records the offer; its
// thread reads none of it and ends at once, so no byte of the file leaves the
// console. The sender sets every member before it starts the thread.
class SendFileThread : public WorkerThread
{
public:
    SendFileThread() = default;
    // Its dialog may go while the thread is still finishing its empty run.
    ~SendFileThread() override { wait(); }

    QString Recipient;
    QString FilePath;           // "/" separators
    QString TransferNumber;
    QStringList AddressList;    // (empty public address, private address) or empty
    qint64 FileSize = 0;
    bool SendFlags[6] = {false, false, false, false, false, false};

protected:
    void run() override;
};
