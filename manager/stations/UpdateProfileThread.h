#pragma once
#include <QThread>

// A thread whose run does nothing; one process-wide object exists and nothing
// starts it.
class UpdateProfileThread : public QThread
{
    Q_OBJECT
protected:
    void run() override {}
};

UpdateProfileThread &ProfileUpdateThread();
