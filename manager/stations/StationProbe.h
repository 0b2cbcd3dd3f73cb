#pragma once
#include <QByteArray>
#include <QString>
#include <QThread>
#include <functional>

// The station a probe asks, as it was when the probe started.
struct ProbeTarget {
    QString address;
    int port = 0;
    QByteArray stationId;
    bool alive = true;   // a station already marked dead is not asked again
};

enum class ProbeResult { Acknowledged, Refused, NoAnswer, NoConnection, Stopped };

// The status probe of a quiet station: a header-only station message of type 15
// to the station's message port, then the station's acknowledgement within
// Timings::ProbeAck (ServiceClient::RecvAckFor; others' frames are dropped). A
// refusal carrying code 99 counts as no answer, as the reader reports a silence
// that way. Up to four connect attempts. `stop` is asked between waits so a
// shutdown is not held up.
ProbeResult ProbeStation(const ProbeTarget &target, const std::function<bool()> &stop = {});

// The probe thread: one probe at a time; a start while it runs does nothing.
class ServerStatusDetectionThread : public QThread
{
    Q_OBJECT
public:
    ~ServerStatusDetectionThread() override;

    // False (nothing started) while the previous probe still runs.
    bool StartProbe(const ProbeTarget &target);
    // Ends a running probe and waits for it (within Timings::ThreadStop).
    void Stop();

signals:
    // On the probe thread, when the probe is done.
    void Probed(const QString &address, const QByteArray &stationId, bool acknowledged);

protected:
    void run() override;

private:
    ProbeTarget m_target;   // written before start, read by run
};

// The process-wide probe thread object.
ServerStatusDetectionThread &ProbeThread();
