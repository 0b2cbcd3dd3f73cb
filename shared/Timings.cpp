/*
 * Keeps the process-wide table of named durations in milliseconds. A lookup prefers an override,
 * which comes from the ORVI_TIMINGS environment variable or from set, and falls back to the
 * built-in default. One mutex serialises lookups and changes, so threads may read while another
 * sets a value.
 */
#include "Timings.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace {

struct Table {
    QMutex lock;
    QHash<QString, int> defaults;
    QHash<QString, int> overrides;
    Table()
    {
        defaults = {
            {Timings::ConnectAttempt, 2000},
            {Timings::ReceiveLimit, 15000},
            {Timings::ReplyQuiet, 50},
            {Timings::UdpReceive, 2000},
            {Timings::StatusPoll, 250},
            {Timings::ThreadStop, 5000},
            {Timings::PresencePoll, 2000},
            {Timings::PresenceRepaint, 2000},
            {Timings::ReportTick, 250},
            {Timings::ReportDisplay, 200},
            {Timings::DecodingTick, 500},
            {Timings::PeerConnect, 2000},
            {Timings::PeerRead, 2000},
            {Timings::PeerBindRetryMax, 5000},
            {Timings::LineWatch, 8000},
            {Timings::Reconnect, 5000},
            {Timings::CallMeter, 500},
            {Timings::CallLineSwitchPause, 400},
            {Timings::ConferenceJoinWait, 4200},
            {Timings::SipAccountRestorePause, 4000},
            {Timings::WebTransfer, 30000},
            {Timings::SmallFetchLimit, 10000},
            {Timings::SetupDownloadLimit, 1800000},
            {Timings::WebRequestWait, 3000},
            {Timings::UpdateMessagePause, 3000},
            {Timings::UpdateRunPause, 2000},
            {Timings::WaitSignDelay, 300},
            {Timings::HostLookup, 5000},
            {Timings::DatabaseConnect, 10000},
            {Timings::DatabaseReply, 30000},
            {Timings::AccountDeleteWait, 5000},
            {Timings::TuningScreenSettle, 1500},
            {Timings::StartScreenSettle, 1000},
            {Timings::StatusFirst, 1000},
            {Timings::StatusInterval, 5000},
            {Timings::ServerListCheck, 5000},
            {Timings::FirstScreenRefresh, 500},
            {Timings::InstanceTableRefresh, 500},
            {Timings::HideEmptyCheck, 200000},
            {Timings::StationQuiet, 20000},
            {Timings::ProbeAck, 5000},
            {Timings::DiscoveryRetry, 1000},
            {Timings::DiscoveryBatch, 250},
            {Timings::DiscoveryTaken, 1000},
            {Timings::StationAck, 20000},
            {Timings::StationReceive, 2000},
            {Timings::ChannelSettle, 200},
            {Timings::LoadingStatusPause, 300},
            {Timings::ChannelJobPause, 100},
            {Timings::DialResetPause, 3000},
        };
        // Needs no lock here: the table is still being constructed and no other thread can reach
        // it.
        loadEnvironment();
    }
    // Takes no lock itself; reset calls it with the lock held, and locking again would deadlock,
    // as QMutex is not recursive.
    void loadEnvironment()
    {
        // The variable holds comma-separated name=value pairs; spaces around either part are
        // trimmed, and a later pair for the same name replaces an earlier one.
        const QStringList pairs = qEnvironmentVariable("ORVI_TIMINGS").split(',', Qt::SkipEmptyParts);
        for (const QString &pair : pairs) {
            const int eq = pair.indexOf('=');
            bool ok = false;
            const int v = pair.mid(eq + 1).trimmed().toInt(&ok);
            // Without "=" the index is -1 and mid(0) parses the whole pair, so a bare "250" yields
            // a valid number; eq > 0 is what rejects it, along with an empty name. Zero is
            // accepted, while negative or unreadable values leave the default in force.
            if (eq > 0 && ok && v >= 0)
                overrides.insert(pair.left(eq).trimmed(), v);
        }
    }
};

// Made on first use and never destroyed: the process-wide thread objects are
// destroyed after main() returns, and a thread still running then is stopped
// with a wait read from this table.
Table &table()
{
    // Initialisation of a local static is thread-safe, so threads racing for the first use still
    // get one table.
    static Table *const t = new Table;
    return *t;
}

}

namespace Timings {

// Names are matched by their text, not by pointer. A name found in neither table gives 0, which
// means no wait at all.
int ms(const char *name)
{
    Table &t = table();
    QMutexLocker lock(&t.lock);
    const QString key = QString::fromLatin1(name);
    auto o = t.overrides.constFind(key);
    if (o != t.overrides.constEnd())
        return *o;
    return t.defaults.value(key, 0);
}

// Replaces a value from the environment as well, and lasts until reset.
void set(const char *name, int value)
{
    Table &t = table();
    QMutexLocker lock(&t.lock);
    t.overrides.insert(QString::fromLatin1(name), value);
}

void reset()
{
    Table &t = table();
    QMutexLocker lock(&t.lock);
    // Cleared first because loading only inserts: values given through set vanish, and those from
    // the environment come back.
    t.overrides.clear();
    t.loadEnvironment();
}

}
