#pragma once
#include <QMutex>
#include <QString>
#include <QStringList>

// The texts other consoles sent to this one, oldest first. RecvIMThread appends;
// the console acts on none of them. At most Limit texts are kept: a new text
// beyond that drops the oldest. Safe from any thread.
class CLanMessageQueue
{
public:
    enum { Limit = 1000 };
    void Append(const QString &text);
    QStringList Texts() const;

private:
    mutable QMutex m_lock;
    QStringList m_texts;
};

extern CLanMessageQueue LanMessageQueue;
