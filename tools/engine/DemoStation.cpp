/*
 * Plays a demo station: it answers "$"-separated commands from a login, a made-up phonebook, one
 * call at a time and a settings list. respond() splits a command, changes the state under m_lock
 * and builds the reply; methods ending in Locked expect the caller to hold that lock, while the
 * public ones take it themselves. Presence and call phase are worked out from the clock at each
 * query, so no timer runs. Setters such as setRing() and offerCall() let a test steer the call
 * from outside. If keepStateIn() has named a file, it loads the lasting part of the state, and the
 * kept commands write it back.
 */
#include "DemoStation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QtMath>
#include <cstdio>
#include <memory>

namespace {

// The position in this list is the codec number that command "23" sets and the call state reports,
// so reordering it changes what the numbers mean.
const QStringList kCodecs = {"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"};
const QString kInput = "Microphone (Demo)";
const QString kOutput = "Speakers (Demo)";

// The positional settings list as a fresh station holds it: numbers 0 and
// texts empty unless set here.
QStringList defaultSettings()
{
    // Positions whose unset default is an empty text instead of "0". A value in the table below
    // wins over both: 16 becomes empty, 7 becomes "0", 0 becomes "AAC128".
    const QList<int> texts = {0, 2, 6, 8, 10, 12, 16, 18, 20, 34, 35, 36, 45, 47, 49, 50, 51, 52, 53, 54, 55,
                              56, 57, 58, 59, 60, 61, 62};
    const QHash<int, QString> set = {
        {0, "AAC128"}, {1, "1"}, {2, "AAC128"}, {3, "1"}, {4, "1"}, {5, "1"}, {6, kInput}, {8, kOutput},
        {10, kOutput}, {12, "Off"}, {18, "Broadcast"}, {19, "1"}, {20, "255.255.255.255"}, {22, "32284"},
        {24, "32285"}, {29, "1"}, {30, "1"}, {33, "3"}, {34, "#000000"}, {35, "0*0*0*MS Shell Dlg 2*8*50"},
        {36, "Least"}, {37, "1"}, {38, "16384"}, {39, "16385"}, {40, "2"}, {41, "2"}, {44, "2"}, {45, "Off"},
        {47, "Least"}, {63, "2"}};
    QStringList v;
    for (int i = 0; i < 64; ++i)
        v << set.value(i, texts.contains(i) ? QString() : QStringLiteral("0"));
    return v;
}

QByteArray latin1(const QString &s) { return s.toLatin1(); }

// The commands whose effect the station keeps across restarts.
const QList<QByteArray> kKeptCodes = {"16", "28", "59", "60", "61"};

// The state file: a JSON object of lists of texts.
constexpr qint64 kStateFileLimit = 1 << 20;

// Reads one list of texts. A missing key succeeds and leaves `out` as it was, so the caller's
// starting value serves as the default; `out` is written only after every item has proved to be a
// text.
bool textList(const QJsonObject &state, const char *key, QStringList &out)
{
    const QJsonValue value = state.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isArray())
        return false;
    QStringList texts;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return false;
        texts << item.toString();
    }
    out = texts;
    return true;
}

}

DemoStation::DemoStation(std::function<qint64()> clockMs) : m_clock(std::move(clockMs)), m_settings(defaultSettings())
{
    if (!m_clock) {
        // Shared ownership keeps the timer alive as long as any copy of the clock function; a
        // std::function needs a copyable target, which a unique_ptr would not allow.
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        m_clock = [timer] { return timer->elapsed(); };
    }
}

const QList<DemoStation::Contact> &DemoStation::contacts()
{
    static const QList<Contact> list = {
        {"alice", "Alice", "Archer"}, {"bob", "Bob", "Baker"}, {"carol", "Carol", "Cole"}, {"dave", "Dave", "Dunn"}};
    return list;
}

// Presence as a pure function of time, so that a test with its own clock gets repeatable results.
int DemoStation::presenceAt(int contact, qint64 ms)
{
    switch (contact) {
    case 0: return 1;                                         // always online
    // Changes every 10 seconds and repeats after 40: at 25000 ms the index is 2, which gives 3, on
    // call.
    case 1: return QList<int>{1, 2, 3, 0}.at(int((ms / 10000) % 4));   // online, busy, on call, offline
    case 2: return (ms / 15000) % 2 ? 0 : 1;                  // comes and goes
    default: return 2;                                        // busy
    }
}

EngineStandin::Response DemoStation::respond(const QByteArray &command)
{
    const QByteArray code = EngineStandin::codeOf(command);
    // "0$alice$pw" becomes {alice, pw}. Missing fields read through value() come out empty, so
    // short commands need no separate length check there.
    const QStringList args = QString::fromLatin1(command).split('$').mid(1);
    QMutexLocker lock(&m_lock);

    if (code == "0") {
        if (args.value(0).isEmpty())
            return EngineStandin::Response::refuse();
        m_user = args.value(0);
        m_password = args.value(1);
        if (!args.value(2).isEmpty())
            m_server = args.value(2);
        m_loggedIn = true;
        // loginReply() takes the lock itself; holding it here would deadlock on a non-recursive
        // mutex. The same goes for statusReply() and interfaces() below.
        lock.unlock();
        return EngineStandin::Response::accept(loginReply());
    }
    if (code == "43") {
        m_loggedIn = true;
        return EngineStandin::Response::accept(loginDataLocked());
    }
    if (code == "42") {
        lock.unlock();
        return EngineStandin::Response::accept(statusReply());
    }
    if (code == "14")
        return EngineStandin::Response::accept(callStateLocked());
    if (code == "57") {
        lock.unlock();
        return EngineStandin::Response::accept(interfaces());
    }
    if (code == "12") {
        // "12$<1 host|2 reporter>$<identity or address:port:interface>"
        const QString id = args.value(1);
        if (args.size() != 2 || id.isEmpty() || (args.value(0) != "1" && args.value(0) != "2"))
            return EngineStandin::Response::refuse();
        // -2 is a call to someone outside the contacts, such as a fixed-IP address, and still
        // counts as a call; -1 means no call.
        m_callee = -2;
        for (int i = 0; i < contacts().size(); ++i) {
            // Only the part before "@" is compared, so "bob@somewhere" finds bob.
            if (contacts().at(i).id == id.section('@', 0, 0))
                m_callee = i;
        }
        // Clears what an earlier call left, or its ring end would decide the phase of this one.
        m_ringing = false;
        m_ringUntil = -1;
        const qint64 ms = m_clock();
        if (m_callee >= 0 && presenceLocked(m_callee, ms) == 0) {
            m_callee = -1;
            return EngineStandin::Response::accept("Participant Offline");
        }
        m_hostCall = args.value(0) == "1";
        m_calleeKey = id;
        // The callee's side rings first, as set.
        if (m_ringMs < 0) {
            // A negative ring time rings until answerCall() or the end of the call; zero skips
            // ringing and the call is up at once.
            m_ringing = true;
        } else if (m_ringMs > 0) {
            // With the clock at 5000 and a ring time of 3000 the callee rings until 8000. The
            // outcome is copied too, so a later setRing() does not alter a call already placed.
            m_ringUntil = ms + m_ringMs;
            m_ringEndsAnswered = m_ringAnswered;
        }
        return EngineStandin::Response::accept("Call Success");
    }
    if (code == "31" || code == "49") {
        m_callee = -1;
        m_ringing = false;
        m_ringUntil = -1;
        if (code == "49")
            m_loggedIn = false;
    } else if (code == "24")
        m_presence = args.value(0).toInt();
    else if (code == "23")
        m_codec = qBound(0, args.value(0).toInt(), kCodecs.size() - 1);
    else if (code == "45")
        m_latency = args.value(0).toInt();
    else if (code == "58")
        m_recording = !m_recording;
    else if (code == "16" && args.size() >= 64) {
        // The first 64 fields are the positional settings; the two after them are lists joined by
        // "#", whose empty items are dropped.
        m_settings = args.mid(0, 64);
        m_autoDial = args.value(64).split('#', Qt::SkipEmptyParts);
        m_allowedCallers = args.value(65).split('#', Qt::SkipEmptyParts);
    } else if (code == "28")
        m_autoDial = args.value(0).isEmpty() ? QStringList() : args;
    else if (code == "59" && !addFixedIpLocked(args))
        return EngineStandin::Response::refuse();
    else if (code == "60" && !deleteRowLocked(args.value(0)))
        return EngineStandin::Response::refuse();
    else if (code == "61")
        m_servers << args.value(0);
    // Refused commands have returned before this point, so only accepted changes reach the file.
    if (kKeptCodes.contains(code))
        saveStateLocked();
    return EngineStandin::Response::accept();
}

QByteArray DemoStation::loginReply() const
{
    QMutexLocker lock(&m_lock);
    return "Demo$Operator$DEMO-STATION$127.0.0.1$9141$" + latin1(m_fixedIp.join('#'));
}

QByteArray DemoStation::loginData() const
{
    QMutexLocker lock(&m_lock);
    return loginDataLocked();
}

// Builds the full login data as ten parts joined by "?*JUX*?". A reader finds a part by its
// position, so an empty list must still keep its place. The caller holds m_lock.
QByteArray DemoStation::loginDataLocked() const
{
    QStringList contactItems;
    for (const Contact &c : contacts()) {
        if (!removedLocked(c))
            contactItems << QStringList{c.id, c.first, c.last, QString()}.join('$');
    }
    const QStringList audio = {
        "Input Device Index:0", "Input Device Text:" + kInput, "Input Device Mute:0", "Input Device Volume:8",
        "On Air Device Index:0", "On Air Device Text:" + kOutput, "On Air Device Volume:7", "On Air Device Mute:0",
        "Monitoring Device Text:Off", "Monitoring Device Index:0", "Network Latency Text:Least",
        "Outgoing Codec Index:" + QString::number(m_codec), "Outgoing Codec Text:" + kCodecs.at(m_codec),
        "Incoming Codec Index:1", "Incoming Codec Text:AAC128"};
    const QStringList parts = {
        QStringList{m_user, m_password, "Demo", "Operator", "DEMO-STATION", "127.0.0.1", m_server, "9141",
                    m_fixedIp.join('#')}.join('$'),
        contactItems.join('#'),
        QStringList{kInput, "Line In (Demo)", "MULTICAST_IN"}.join('#'),
        QStringList{kOutput, "Headphones (Demo)", "MULTICAST_OUT"}.join('#'),
        kCodecs.join('$'),
        QStringList{m_settings.join('$'), m_autoDial.join('$'), m_allowedCallers.join('$')}.join("%&"),
        audio.join('$'),
        QString::fromLatin1(callStateLocked()),
    };
    return latin1(parts.join("?*JUX*?"));
}

QByteArray DemoStation::statusReply() const
{
    QMutexLocker lock(&m_lock);
    const qint64 ms = m_clock();
    QStringList presence;
    if (m_loggedIn) {
        for (int i = 0; i < contacts().size(); ++i) {
            if (!removedLocked(contacts().at(i)))
                presence << QStringList{contacts().at(i).id, QString::number(presenceLocked(i, ms)), "0"}.join('$');
        }
    }
    const Phase phase = phaseLocked(ms);
    const bool onCall = phase == Phase::Up;
    QStringList levels;
    for (int i = 0; i < 5; ++i) {
        // The product of two sines lies between -1 and 1, so levels stay within 5 and 85. The
        // terms with i make the five meters move differently.
        const double wave = qSin(ms / (700.0 + 170.0 * i) + i) * qSin(ms / 2300.0 + 2 * i);
        const int level = int(45 + 40 * wave);
        // The first meter always moves; the other four stay at 0 until the call is up, so ringing
        // shows no level on them.
        levels << QString::number(i == 0 || onCall ? level : 0);
    }
    const QString codec = kCodecs.at(m_codec);
    const QString state = phase == Phase::Ringing ? "Alerting" : phase == Phase::Up ? "On Call" : "Idle";
    // Six fields joined by "+"; empty ones stay in place, so an idle station ends in
    // "Idle+++AAC128" when that codec is set. The presence field is "-1" without a login or when
    // no contact is left.
    return latin1(QStringList{presence.isEmpty() ? "-1" : presence.join('#'), levels.join('$'), state,
                              onCall ? "Connected" : "", onCall ? codec : "", codec}
                      .join('+'));
}

QByteArray DemoStation::callState() const
{
    QMutexLocker lock(&m_lock);
    return callStateLocked();
}

QByteArray DemoStation::callStateLocked() const
{
    // The reply has 41 positional fields, "0" unless set below. Adding or dropping one would shift
    // all that follow.
    QStringList f;
    for (int i = 0; i < 41; ++i)
        f << QStringLiteral("0");
    const bool onCall = onCallLocked();
    f[0] = "Save";
    f[1] = m_hostCall ? "1" : "2";
    // A call placed as host station runs as a conference: the callee and the
    // first other contact of the phonebook.
    const int callee = onCall ? phonebookIndexLocked() : -1;
    const bool conference = onCall && m_hostCall;
    f[3] = onCall ? QString::number(callee) : QString();
    // The partner is phonebook row 0, or row 1 if the callee is row 0 itself: calling row 2 gives
    // "2*0", calling row 0 gives "0*1".
    if (conference)
        f[3] += "*" + QString::number(callee == 0 ? 1 : 0);
    f[4] = kInput;
    f[7] = "8";
    f[9].clear();
    f[14] = kOutput;
    f[17] = "7";
    f[22].clear();
    f[28] = QString::number(m_codec);
    f[29] = "1";
    // A latency number outside the five names falls back to "Least".
    f[30] = QStringList{"Least", "Low", "High", "Higher", "Highest"}.value(m_latency, "Least");
    f[35].clear();
    f[39] = m_recording ? "1" : "0";
    f[40] = onCall ? "x+AAC128+Connected" : "";
    if (conference)
        f[40] += "*JUX*1+66+x+Hold+0+0";
    return latin1(f.join('$'));
}

// A presence held by setPresence() wins over the timed one.
int DemoStation::presenceLocked(int contact, qint64 ms) const
{
    return m_heldPresence.value(contacts().value(contact).id, presenceAt(contact, ms));
}

// Holds a contact's presence fixed; a negative code releases it to the timed pattern again. Other
// codes are clamped to 0..3, so 7 is held as 3.
void DemoStation::setPresence(const QString &id, int code)
{
    QMutexLocker lock(&m_lock);
    if (code < 0)
        m_heldPresence.remove(id);
    else
        m_heldPresence.insert(id, qBound(0, code, 3));
}

// Starts a call that rings with no time limit, replacing any other. Unlike command "12" it
// compares the whole id and does not ask whether the contact is offline.
void DemoStation::offerCall(const QString &id, bool asHost)
{
    QMutexLocker lock(&m_lock);
    m_callee = -2;
    for (int i = 0; i < contacts().size(); ++i) {
        if (contacts().at(i).id == id)
            m_callee = i;
    }
    m_calleeKey = id;
    m_hostCall = asHost;
    m_ringing = true;
    m_ringUntil = -1;
}

void DemoStation::answerCall()
{
    QMutexLocker lock(&m_lock);
    // Ends only the open-ended ring, and the call is then up. A timed ring keeps its m_ringUntil
    // and runs its course.
    m_ringing = false;
}

void DemoStation::setRing(int ringMs, bool answered)
{
    QMutexLocker lock(&m_lock);
    m_ringMs = ringMs;
    m_ringAnswered = answered;
}

void DemoStation::endCall()
{
    QMutexLocker lock(&m_lock);
    // A call that is already up is left alone; commands "31" and "49" end that one. A timed ring
    // that has run out no longer counts as ringing here.
    if (phaseLocked(m_clock()) != Phase::Ringing)
        return;
    m_callee = -1;
    m_ringing = false;
    m_ringUntil = -1;
}

DemoStation::Phase DemoStation::phaseLocked(qint64 ms) const
{
    if (m_callee == -1)
        return Phase::None;
    if (m_ringing || (m_ringUntil >= 0 && ms < m_ringUntil))
        return Phase::Ringing;
    // With a ring end of 8000 the phase is Ringing at 7999; from 8000 on it is Up if the ring was
    // set to be answered, otherwise None. Without a ring end the call is up.
    return m_ringUntil >= 0 && !m_ringEndsAnswered ? Phase::None : Phase::Up;
}

QByteArray DemoStation::interfaces() const
{
    QMutexLocker lock(&m_lock);
    return latin1("127.0.0.1:127.255.255.255:Loopback$192.168.56.10:192.168.56.255:Demo LAN#@" + m_servers.join('$'));
}

bool DemoStation::serverContactsListedLocked() const
{
    return m_server != QLatin1String("Local Login");
}

// Finds the row of the present callee as the phonebook shows it, or -1 if it has none.
int DemoStation::phonebookIndexLocked() const
{
    // The console's phonebook: the contacts not deleted, then the fixed-IP
    // contacts; under "Local Login" the fixed-IP contacts alone.
    int row = 0;
    for (int i = 0; i < contacts().size(); ++i) {
        // Contacts not shown take no row number: once bob is deleted, carol moves from row 2 to
        // row 1.
        if (removedLocked(contacts().at(i)) || !serverContactsListedLocked())
            continue;
        if (i == m_callee)
            return row;
        ++row;
    }
    // The key of a fixed-IP call is address:port:interface; only address and port are compared
    // with fields 1 and 2 of each record, and the first match wins.
    const QStringList key = m_calleeKey.split(':');
    for (const QString &record : m_fixedIp) {
        const QStringList f = record.split(',');
        if (f.value(1) == key.value(0) && f.value(2) == key.value(1))
            return row;
        ++row;
    }
    return -1;
}

bool DemoStation::addFixedIpLocked(const QStringList &fields)
{
    // name, address, port, interface; the records are kept "," and "#" joined.
    if (fields.size() != 4 || fields.at(0).isEmpty() || fields.at(1).isEmpty())
        return false;
    // Either separator inside a field would split the record differently when it is read back, so
    // such input is refused.
    for (const QString &f : fields) {
        if (f.contains(',') || f.contains('#'))
            return false;
    }
    m_fixedIp << fields.join(',');
    return true;
}

bool DemoStation::deleteRowLocked(const QString &rowText)
{
    bool ok = false;
    int row = rowText.toInt(&ok);
    if (!ok || row < 0)
        return false;
    // Must skip the same contacts as phonebookIndexLocked(), or a row would delete a different
    // entry from the one it stands for.
    for (const Contact &c : contacts()) {
        if (removedLocked(c) || !serverContactsListedLocked())
            continue;
        // Counts down past each listed contact, so what is left afterwards indexes the fixed-IP
        // records: with four contacts listed, row 5 arrives there as 1, the second record.
        if (row-- == 0) {
            // The contact list itself is constant, so a deletion is remembered by id. The index in
            // m_callee therefore stays valid.
            m_removed << c.id;
            return true;
        }
    }
    if (row >= m_fixedIp.size())
        return false;
    m_fixedIp.removeAt(row);
    return true;
}

bool DemoStation::keepStateIn(const QString &path, QString *error)
{
    QMutexLocker lock(&m_lock);
    m_statePath = path;
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QFile file(path);
    // A file that does not exist yet is no error: the path is already set, and the first kept
    // command creates the file.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.size() > kStateFileLimit)
        return fail(QStringLiteral("larger than %1 bytes").arg(kStateFileLimit));
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kStateFileLimit), &parsed);
    if (!document.isObject())
        return fail(parsed.error != QJsonParseError::NoError ? parsed.errorString() : QStringLiteral("not an object"));
    const QJsonObject state = document.object();
    // Settings and servers start from their present values, so a file without those keys keeps
    // them; the other lists start empty and are cleared when their key is missing.
    QStringList settings = m_settings, autoDial, allowed, fixedIp, removed, servers = m_servers;
    if (!textList(state, "settings", settings) || !textList(state, "autoDial", autoDial)
        || !textList(state, "allowedCallers", allowed) || !textList(state, "fixedIp", fixedIp)
        || !textList(state, "removed", removed) || !textList(state, "servers", servers))
        return fail(QStringLiteral("a list holds something other than texts"));
    if (settings.size() != 64)
        return fail(QStringLiteral("%1 settings, not 64").arg(settings.size()));
    // Fixed-IP records are taken as "59$" takes them.
    const QStringList kept = m_fixedIp;
    // addFixedIpLocked() appends to the member itself, so the list is emptied first and put back
    // if a record is refused.
    m_fixedIp.clear();
    for (const QString &record : fixedIp) {
        if (!addFixedIpLocked(record.split(QLatin1Char(',')))) {
            m_fixedIp = kept;
            return fail(QStringLiteral("fixed-IP contact \"%1\" is not name,address,port,interface").arg(record));
        }
    }
    // Nothing can fail from here on, so a rejected file leaves the earlier state whole.
    m_settings = settings;
    m_autoDial = autoDial;
    m_allowedCallers = allowed;
    m_removed = removed;
    m_servers = servers;
    return true;
}

void DemoStation::saveStateLocked() const
{
    if (m_statePath.isEmpty())
        return;
    QJsonObject state;
    state.insert("settings", QJsonArray::fromStringList(m_settings));
    state.insert("autoDial", QJsonArray::fromStringList(m_autoDial));
    state.insert("allowedCallers", QJsonArray::fromStringList(m_allowedCallers));
    state.insert("fixedIp", QJsonArray::fromStringList(m_fixedIp));
    state.insert("removed", QJsonArray::fromStringList(m_removed));
    state.insert("servers", QJsonArray::fromStringList(m_servers));
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the previous state readable.
    QSaveFile file(m_statePath);
    // A failure is only reported on standard error; the command that caused the save is still
    // accepted, and its effect lasts in memory.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(state).toJson()) < 0 || !file.commit())
        std::fprintf(stderr, "orvi-engine-standin: cannot keep the state in %s: %s\n", qPrintable(m_statePath),
                     qPrintable(file.errorString()));
}
