#pragma once
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

// A peer whose queue of connections is full, as a hung program leaves it: the
// system drops further connection requests, so a connect waits for its time
// limit and does not get through. Once let go, it takes every connection that
// comes (the ones that filled its queue among them, which it keeps apart) and
// keeps what each of the others sent until it closed. For waits before a
// request is sent.
class HeldListener
{
public:
    HeldListener() = default;
    ~HeldListener();
    HeldListener(const HeldListener &) = delete;
    HeldListener &operator=(const HeldListener &) = delete;

    // Listens on address:port (0: a free port) and fills its queue; false with
    // the reason in error() when it cannot.
    bool open(const QString &address, quint16 port = 0);
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

    // Takes connections from now on, on a thread of its own (any thread may call it).
    void letGo();
    // What each connection taken since letGo sent before it closed, in the order
    // they closed; the fillers are not among them.
    QList<QByteArray> requests() const;

private:
    void serve();

    int m_listener = -1;
    quint16 m_port = 0;
    QString m_error;
    QList<int> m_fillers;
    QList<quint16> m_fillerPorts;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock;
    QList<QByteArray> m_requests;   // under m_lock
};
