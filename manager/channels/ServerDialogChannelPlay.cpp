// The Play button of a channel row: it starts a new channel on the station,
// restarts a configured one with the row's settings on its processing program,
// or stops a running one after a question.

#include "BlockingWait.h"
#include "ui_StartScreenDialog.h"

#include "ChannelArea.h"
#include "ChannelFrames.h"
#include "ChannelRequests.h"
#include "ChannelRowValues.h"
#include "ChannelRowWidgets.h"
#include "DialogSeam.h"
#include "ServerDialog.h"
#include "Separators.h"
#include "ServiceClient.h"
#include "WaitSign.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StreamSettingsForm.h"
#include "Timings.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>
#include <optional>
#include <tuple>

namespace {

const QString kPlay = QStringLiteral("4");
const QString kStop = QStringLiteral("<");
const QString kConfigure = QStringLiteral("@");

// A delay or prescale as the row's Play takes it: empty text is 0, any other
// text a finite number written the C way (a point, no grouping), whatever the
// desktop's language; nothing for a text that is no such number, which would
// otherwise go on air as 0.
std::optional<float> typedNumber(const QString &text)
{
    if (text.isEmpty())
        return 0.0f;
    bool ok = false;
    const float value = text.toFloat(&ok);
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    return value;
}

float numberOf(const QString &text)
{
    return typedNumber(text).value_or(0.0f);
}

// A start carries the delay and prescale as their "%f" text cut to a few bytes.
// A value whose cut text would say another number (1e30 goes as "10000") cannot
// be carried: only the decimals the cut leaves out may differ.
bool carriedWhole(float value, int width)
{
    const QByteArray cut = ChannelFrames::FormatCut(value, width);
    bool ok = false;
    const double carried = cut.toDouble(&ok);
    const int point = cut.indexOf('.');
    const int decimals = point < 0 ? 0 : cut.size() - point - 1;
    return ok && qAbs(double(value) - carried) < std::pow(10.0, -decimals);
}

// The refusal of a delay or prescale text that is no number, or that a start,
// carrying `width` bytes of it, could not carry (width 0: a restart, which
// carries the text as typed), or empty.
QString numberRefusal(const QString &text, const QString &label, int width)
{
    const std::optional<float> value = typedNumber(text);
    if (!value)
        return QStringLiteral("%1 must be a number (such as 1.5).").arg(label);
    if (width > 0 && !carriedWhole(*value, width)) {
        const QString highest(width, QLatin1Char('9'));
        return QStringLiteral("%1 must be a number from -%2 to %3.").arg(label, highest.left(width - 1), highest);
    }
    return QString();
}

void setButton(QToolButton *b, const QString &glyph, const QString &tip)
{
    b->setText(glyph);
    b->setToolTip(tip);
}

// What the station's channel list tells of a start whose answer did not come
// whole in time.
enum class StartAtStation { Running, NotRunning, NotKnown };

// The name field of a row whose start was left unanswered and could not be
// settled holds the name that start sent, until the station's list tells.
const char *const kStartNotKnown = "StartNotKnown";

// Reads the station's channels on a connection of its own: a channel of `name`
// whose id the manager does not know yet is the one the start made.
StartAtStation ReadStartedChannel(const QString &address, int port, const QByteArray &stationId,
                                  const QByteArray &name, const QList<quint64> &known, ChannelInfo *found)
{
    StartAtStation outcome = StartAtStation::NotKnown;
    WaitSign::runBlocking([&] {
        ServiceClient client;
        QList<ChannelInfo> channels;
        if (!ChannelRequests::Connect(client, address, port, stationId))
            return;
        const ChannelRequests::Result r = ChannelRequests::ReadChannels(client, stationId, &channels);
        client.Close();
        if (!r.accepted()) {
            if (!r.error.isEmpty())
                qInfo("Channel start: the station's channel list: %s", qPrintable(r.error));
            return;
        }
        outcome = StartAtStation::NotRunning;
        for (const ChannelInfo &c : qAsConst(channels))
            if (c.name == name && !known.contains(c.channelId)) {
                *found = c;
                outcome = StartAtStation::Running;
                return;
            }
    });
    return outcome;
}

// The shortest decimal form with up to six significant digits (2.5 -> "2.5").
QString shortForm(float v)
{
    return QString::number(double(v), 'g', 6);
}

}

namespace ChannelRates {
int IndexOf(const QString &rate)
{
    static const QStringList rates = {QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")};
    return rates.indexOf(rate);
}
QString TextOf(int index)
{
    static const QStringList rates = {QStringLiteral("32000"), QStringLiteral("44100"), QStringLiteral("48000")};
    return rates.value(index);
}
}

void ServerDialog::ShowChannelMessage(const QString &text, int width)
{
    // The widest notice places its label and button apart from the others.
    const bool wide = width == 290;
    auto *notice = new ChannelNotice(this, QRect(370, 300, width, 100), text,
                                     wide ? QRect(28, 10, 280, 30) : QRect(30, 10, width, 30));
    notice->AddButton(QStringLiteral("OK"), wide ? QRect(100, 60, 50, 20) : QRect(70, 60, 50, 20));
    DialogSeam::exec(notice, text);
}

void ServerDialog::SetChannelRowLook(int row, const QList<int> &disabled)
{
    for (int c : {NameColumn, InputColumn, OutputColumn, StreamColumn, DelayColumn, PrescaleColumn})
        if (QWidget *w = ChannelCell(row, c))
            w->setEnabled(!disabled.contains(c));
}

void ServerDialog::Play()
{
    ServerInfo *station = SelectedStation();
    if (!station || station->stationType == 2)
        return;
    ChannelArea &a = Channels();
    const int row = sender() ? sender()->property("ROWNUM").toInt() : -1;

    ChannelRowValues v;
    v.play = qobject_cast<QToolButton *>(ChannelCell(row, PlayColumn));
    v.nameField = ChannelNameField(row);
    if (!v.nameField || !v.play)
        return;
    auto *input = qobject_cast<QComboBox *>(ChannelCell(row, InputColumn));
    auto *output = qobject_cast<QComboBox *>(ChannelCell(row, OutputColumn));
    auto *profile = qobject_cast<QComboBox *>(ChannelCell(row, ProfileColumn));
    auto *delay = qobject_cast<QLineEdit *>(ChannelCell(row, DelayColumn));
    auto *prescale = qobject_cast<QLineEdit *>(ChannelCell(row, PrescaleColumn));
    v.inputDevice = input ? input->currentText().toLatin1() : QByteArray();
    v.outputDevice = output ? output->currentText().toLatin1() : QByteArray();
    v.profile = profile ? profile->currentText().toLatin1().left(ChannelInfo::ProfileSize) : QByteArray();
    v.customProfile = profile && profile->currentIndex() >= a.FactoryPresetCount ? 1 : 0;
    v.delayText = delay ? delay->text() : QString();
    v.delay = numberOf(v.delayText);
    v.prescaleText = prescale ? prescale->text() : QString();
    v.prescale = numberOf(v.prescaleText);
    v.sampleRateText = a.RowSampleRates.value(row);
    v.channelId = ChannelIdOfRow(row);

    QString name = ChannelNameOf(v.nameField);
    const bool typedName = name.isEmpty();
    if (typedName)
        name = v.nameField->text();
    const QString glyph = v.play->text();
    // A stopped channel's field may hold a new name the operator typed over the
    // old one; it becomes the channel's name below.
    const bool retyped = glyph == kPlay && v.nameField->text() != name;
    // What is typed travels one byte a character: a name beyond Latin-1 would
    // reach the record as "?". It is refused before anything is taken, the row
    // left as it was.
    if ((glyph == kConfigure || glyph == kPlay) && (typedName || retyped)) {
        const QString refusal =
            Separators::beyondLatin1RefusalText(QStringLiteral("Channel Name"), v.nameField->text());
        if (!refusal.isEmpty()) {
            ShowChannelMessage(refusal, 250);
            v.nameField->setFocus();
            return;
        }
    }
    if (typedName)
        SetChannelName(v.nameField, name);
    name = name.trimmed();
    if (glyph == kConfigure
        && (name.isEmpty() || v.outputDevice.isEmpty() || v.inputDevice.isEmpty() || v.profile.isEmpty())) {
        ShowChannelMessage(QStringLiteral("Incomplete information, channel can't be configured."), 290);
        return;
    }
    // A name goes without its spaces. A stopped channel takes its name from the
    // field below, and a Stop press renames nothing: the question names the
    // channel as it runs, whatever the answer.
    auto withoutSpaces = [](const QString &text) { return text.trimmed().remove(' '); };
    if (glyph == kConfigure && (typedName || name.contains(' '))) {
        name.remove(' ');
        SetChannelName(v.nameField, name);
        v.nameField->setText(name);
    }
    if (glyph == kConfigure) {
        // The station keeps the name a channel was started with, also after a
        // rename here: a second channel of that name is refused too.
        for (const ChannelInfo &c : qAsConst(station->channels)) {
            const QByteArray wanted = name.toLatin1().left(ChannelInfo::NameSize);
            if (c.name == wanted || (!c.nameAtStation.isEmpty() && c.nameAtStation == wanted)) {
                ShowChannelMessage(QStringLiteral("Channel With this name is already running."), 250);
                SetChannelName(v.nameField, QString());
                return;
            }
        }
    }
    if (glyph == kPlay) {
        const QString text = withoutSpaces(v.nameField->text());
        if (text.isEmpty()) {
            ShowChannelMessage(QStringLiteral("Incomplete information, channel can't be configured."), 290);
            return;
        }
        for (int r = 0; r < g_StartScreenUi.channelsDetailsTable->rowCount(); ++r) {
            QLineEdit *other = r == row ? nullptr : ChannelNameField(r);
            if (other && withoutSpaces(other->text()) == text) {
                ShowChannelMessage(QStringLiteral("Channel With this name is already running."), 250);
                SetChannelName(v.nameField, QString());
                return;
            }
        }
        name = text;
    }
    // The delay and prescale are read as numbers once the name is settled; one
    // the start's few bytes cannot carry is refused, as one that is no number.
    if (glyph == kConfigure || glyph == kPlay) {
        const std::tuple<QLineEdit *, QString, int> numbers[] = {{delay, QStringLiteral("Delay"), 5},
                                                                 {prescale, QStringLiteral("Prescale"), 6}};
        for (const auto &[field, label, width] : numbers) {
            const QString refusal =
                field ? numberRefusal(field->text(), label, v.channelId == 0 ? width : 0) : QString();
            if (!refusal.isEmpty()) {
                // The row is left as it was: a name this press took from the
                // field is taken again from what the field holds at the next.
                if (typedName)
                    SetChannelName(v.nameField, QString());
                ShowChannelMessage(refusal, 250);
                field->setFocus();
                return;
            }
        }
    }
    if (glyph == kPlay) {
        SetChannelName(v.nameField, name);
        v.nameField->setText(name);
    }
    v.name = name.toLatin1().left(ChannelInfo::NameSize);
    v.nameField->setReadOnly(true);

    if (v.channelId == 0)
        StartChannel(row, v);
    else
        UpdateConfiguredChannel(row, v);
}

void ServerDialog::StartChannel(int row, ChannelRowValues &v)
{
    ChannelArea &a = Channels();
    ServerInfo *station = SelectedStation();
    a.TuningSampleRate.clear();
    auto finish = [&] {
        OnChannelRowUpdated(row);
        a.TuningSampleRate.clear();
        if (a.TuningScreenOpen)
            OpenTonemillScreenForRow(row);
    };
    const QByteArray stationId = m_selectedStationId.toLatin1();

    auto settingsOf = [&] {
        const StreamValues stream = a.rowStreams.value(row);
        ChannelFrames::ChannelSettings s;
        s.name = v.name;
        s.inputDevice = v.inputDevice;
        s.outputDevice = v.outputDevice;
        s.sampleRateIndex = quint8(qMax(0, ChannelRates::IndexOf(v.sampleRateText)));
        s.delay = v.delay;
        s.prescale = v.prescale;
        s.profile = v.profile;
        s.customProfile = v.customProfile;
        s.streamingOn = stream.streamingOn;
        s.backup = stream.backup;
        s.codec = stream.codec;
        s.bitRate = stream.bitRate;
        s.streamHost = ResolveStreamHost(stream.host).toLatin1();
        if (s.streamHost.isEmpty())
            s.streamHost = StreamDefaults::ServerAddress().toLatin1();
        s.streamName = stream.streamName;
        s.streamPort = stream.streamPort == 0 ? 8000 : stream.streamPort;
        s.protocol = stream.protocol;
        s.organisationTag = stream.organisationTag;
        return s;
    };
    // The row becomes the channel the station runs under `channelId`.
    auto takeStarted = [&](const ChannelFrames::ChannelSettings &s, quint64 channelId, int processingPort) {
        v.nameField->setProperty(kStartNotKnown, QVariant());
        setButton(v.play, kStop, QStringLiteral("Stop"));
        ChannelInfo c;
        c.name = v.name;
        c.state = ChannelInfo::Running;
        c.processingPort = processingPort;
        c.inputDevice = v.inputDevice;
        c.outputDevice = v.outputDevice;
        c.sampleRateIndex = s.sampleRateIndex;
        c.customProfile = v.customProfile;
        c.profile = v.profile;
        c.channelId = channelId;
        c.delay = v.delay;
        c.streamingOn = s.streamingOn;
        c.codec = s.codec;
        c.bitRate = s.bitRate;
        c.streamPort = s.streamPort;
        c.protocol = s.protocol;
        c.streamHost = s.streamHost;
        c.streamName = s.streamName;
        c.backupStream = s.backup;
        c.organisationTag = s.organisationTag;
        c.prescale = v.prescale;
        station->channels.insert(channelId, c);
        a.channelIds.append(channelId);
        v.nameField->setProperty("ChannelID", QVariant::fromValue<qulonglong>(channelId));
        SetChannelRowLook(row, {NameColumn, InputColumn, OutputColumn, DelayColumn, PrescaleColumn});
        if (auto *prescale = qobject_cast<QLineEdit *>(ChannelCell(row, PrescaleColumn)))
            prescale->setReadOnly(false);
        OnChannelStarted(stationId, m_selectedIndex);
    };
    // A start the station may have carried out is settled by reading its
    // channels, never by starting it again.
    auto readStarted = [&](const QByteArray &name, ChannelInfo *found) {
        QList<quint64> known = station->channels.keys();
        known += a.channelIds;
        return ReadStartedChannel(m_selectedAddress, m_selectedPort, stationId, name, known, found);
    };
    auto notKnown = [&](const QByteArray &name) {
        v.nameField->setProperty(kStartNotKnown, name);
        ShowChannelMessage(QStringLiteral("It is not known whether the station started \"%1\": the next Play of this "
                                          "row reads its channels first.")
                               .arg(QString::fromLatin1(name)),
                           350);
    };

    const QByteArray unsettled = v.nameField->property(kStartNotKnown).toByteArray();
    if (!unsettled.isEmpty()) {
        ChannelInfo found;
        switch (readStarted(unsettled, &found)) {
        case StartAtStation::Running:
            v.sampleRateText = ChannelRates::TextOf(found.sampleRateIndex);
            if (v.sampleRateText.isEmpty())
                v.sampleRateText = a.RowSampleRates.value(row);
            takeStarted(settingsOf(), found.channelId, found.processingPort);
            finish();
            return;
        case StartAtStation::NotKnown:
            notKnown(unsettled);
            finish();
            return;
        case StartAtStation::NotRunning:
            v.nameField->setProperty(kStartNotKnown, QVariant());
            break;
        }
    }

    // Each exchange with the station runs beside the window, which shows that
    // it waits; the question between them is the window's own.
    ServiceClient client;
    bool connected = false;
    WaitSign::runBlocking([&, address = m_selectedAddress, port = m_selectedPort] {
        connected = ChannelRequests::Connect(client, address, port, stationId);
    });
    if (!connected) {
        ShowChannelMessage(QStringLiteral("Unable to connect to the service."), 250);
        for (int c : {PrescaleColumn, DelayColumn, StreamColumn, OutputColumn, NameColumn, InputColumn})
            if (QWidget *w = ChannelCell(row, c))
                w->setEnabled(true);
        if (auto *prescale = qobject_cast<QLineEdit *>(ChannelCell(row, PrescaleColumn)))
            prescale->setReadOnly(false);
        client.Close();
        finish();
        return;
    }
    // The rate comes from the question; leaving it without OK abandons the start.
    if (!AskSampleRate(row, "background-color:solid white;border:1px solid black;")
        || ChannelRates::IndexOf(a.RowSampleRates.value(row)) < 0) {
        client.Close();
        finish();
        return;
    }
    v.sampleRateText = a.RowSampleRates.value(row);
    const ChannelFrames::ChannelSettings s = settingsOf();

    ChannelFrames::StartReply reply;
    ChannelRequests::Result result;
    WaitSign::runBlocking([&] { result = ChannelRequests::StartChannel(client, stationId, s, &reply); });
    client.Close();
    // No acknowledgement, or no whole reply after one: the station may still
    // have started the channel.
    if (result.outcome == ChannelRequests::Outcome::NoAcknowledgement
        || result.outcome == ChannelRequests::Outcome::IncompleteReply) {
        ChannelInfo found;
        switch (readStarted(v.name, &found)) {
        case StartAtStation::Running:
            takeStarted(s, found.channelId, found.processingPort);
            finish();
            return;
        case StartAtStation::NotKnown:
            notKnown(v.name);
            finish();
            return;
        case StartAtStation::NotRunning:
            break;
        }
    }
    if (result.outcome == ChannelRequests::Outcome::Refused
        || result.outcome == ChannelRequests::Outcome::NoAcknowledgement) {
        if (result.outcome == ChannelRequests::Outcome::Refused && result.value == 1)
            ShowChannelMessage(QStringLiteral("Sampling rate not supported"), 200);
        else if (result.outcome == ChannelRequests::Outcome::Refused && result.value == 2)
            ShowChannelMessage(QStringLiteral("Device Can't be selected"), 200);
        else
            ShowChannelMessage(QStringLiteral("Unknown Error, try different configuration for output device"), 350);
        finish();
        return;
    }
    if (!result.accepted() || result.value == 0) {
        if (!result.error.isEmpty())
            qInfo("Channel start: %s", qPrintable(result.error));
        ShowChannelMessage(QStringLiteral("Unknown Error in starting channel."), 350);
        finish();
        return;
    }

    takeStarted(s, reply.channelId, reply.processingPort);
    a.TuningSampleRate.clear();
    finish();
}

void ServerDialog::UpdateConfiguredChannel(int row, ChannelRowValues &v)
{
    ChannelArea &a = Channels();
    ServerInfo *station = SelectedStation();
    auto finish = [&] {
        OnChannelRowUpdated(row);
        a.TuningSampleRate.clear();
        if (a.TuningScreenOpen)
            OpenTonemillScreenForRow(row);
    };
    if (!station->channels.contains(v.channelId)) {
        finish();
        return;
    }
    ChannelInfo record = station->channels.value(v.channelId);
    if (v.play->text() != kStop && record.name != v.name) {
        OnRunningChannelRenamed(row);
        // The restart tells the station no name: it goes on by the first one.
        if (record.nameAtStation.isEmpty())
            record.nameAtStation = record.name;
        record.name = v.name;
        station->channels.insert(v.channelId, record);
    }
    if (record.delay != v.delay || record.prescale != v.prescale) {
        record.delay = v.delay;
        record.prescale = v.prescale;
        station->channels.insert(v.channelId, record);
    }

    // Each exchange with the processing program runs beside the window, which
    // shows that it waits; the question before a stop is the window's own.
    ServiceClient client;
    const QByteArray stationId = m_selectedStationId.toLatin1();
    bool connected = false;
    WaitSign::runBlocking([&, address = m_selectedAddress, port = record.processingPort] {
        connected = ChannelRequests::Connect(client, address, port, stationId);
    });
    if (!connected) {
        ShowChannelMessage(QStringLiteral("Unable to connect to the Preproc"), 220);
        client.Close();
        finish();
        return;
    }
    auto *delay = qobject_cast<QLineEdit *>(ChannelCell(row, DelayColumn));
    auto *prescale = qobject_cast<QLineEdit *>(ChannelCell(row, PrescaleColumn));
    const QString glyph = v.play->text();
    const int rateIndex = ChannelRates::IndexOf(v.sampleRateText);

    if (glyph == kConfigure || glyph == kPlay) {
        a.stopFlag = false;
        ChannelFrames::ChannelSettings s;
        s.inputDevice = v.inputDevice;
        s.outputDevice = v.outputDevice;
        s.sampleRateIndex = quint8(qMax(0, rateIndex));
        s.delayText = v.delayText.toLatin1();
        s.prescaleText = v.prescaleText.toLatin1();
        s.profile = v.profile;
        s.customProfile = v.customProfile;
        s.streamingOn = quint8(record.streamingOn);
        s.codec = record.codec;
        s.bitRate = record.bitRate;
        s.streamPort = record.streamPort;
        s.protocol = record.protocol;
        s.backup = quint8(record.backupStream);
        s.streamHost = record.streamHost;
        s.streamName = record.streamName;
        s.organisationTag = record.organisationTag;
        ChannelRequests::Result result;
        WaitSign::runBlocking([&] { result = ChannelRequests::RestartChannel(client, stationId, v.channelId, s); });
        const bool refusedZero = result.outcome == ChannelRequests::Outcome::Refused && result.value == 0;
        if (result.accepted() || refusedZero) {
            setButton(v.play, kStop, QStringLiteral("Stop"));
            record.inputDevice = v.inputDevice;
            record.outputDevice = v.outputDevice;
            record.name = v.name;
            record.delay = v.delay;
            record.prescale = v.prescale;
            record.profile = v.profile;
            record.customProfile = v.customProfile;
            if (rateIndex >= 0)
                record.sampleRateIndex = rateIndex;
            record.state = ChannelInfo::Running;
            station->channels.insert(v.channelId, record);
            SetChannelRowLook(row, {NameColumn, InputColumn, OutputColumn, DelayColumn, PrescaleColumn});
            if (refusedZero) {
                if (prescale)
                    prescale->setReadOnly(true);
                if (delay)
                    delay->setToolTip(shortForm(v.delay) + QStringLiteral(" secs"));
                if (prescale)
                    prescale->setToolTip(shortForm(v.prescale) + QStringLiteral(" dB"));
            }
            a.stopFlag = false;
            BlockingWait::Pause(Timings::ms(Timings::ChannelSettle));
        } else if (result.outcome == ChannelRequests::Outcome::NoAcknowledgement) {
            ShowChannelMessage(QStringLiteral("No acknowledgement from the Preproc"), 250);
        } else {
            static const QHash<quint32, std::pair<const char *, int>> refusals = {
                {1, {"Sampling rate not supported", 220}},
                {2, {"Device Can't be selected", 200}},
                {3, {"Selected Device not found at the station", 200}},
                {5, {"Unknown Error, try different configuration for output device", 350}},
                {6, {"Selected Profile not found", 200}},
            };
            const auto it = refusals.constFind(result.value);
            if (it != refusals.constEnd()) {
                ShowChannelMessage(QString::fromLatin1(it->first), it->second);
                SetChannelRowLook(row, {PrescaleColumn});
            }
        }
    } else if (glyph == kStop) {
        delete a.stopQuestion;
        QToolButton *yes = nullptr;
        auto *question = ChannelNotice::Question(
            this, QStringLiteral("This will stop \"") + QString::fromLatin1(record.name) + QStringLiteral("\"\n   Are you sure?"),
            &yes);
        connect(yes, &QToolButton::clicked, this, &ServerDialog::SetChannelStopped);
        a.stopQuestion = question;
        // Only this question's Yes stops the channel: a flag left from a stop the
        // station refused (here or by stopping all channels) would otherwise take
        // No, Escape or the window's close button for a Yes.
        a.stopFlag = false;
        DialogSeam::exec(question, question->Label()->text());
        if (!a.stopFlag) {
            client.Close();
            return;
        }
        ChannelRequests::Result result;
        WaitSign::runBlocking([&] { result = ChannelRequests::StopChannel(client, stationId, v.channelId); });
        if (result.accepted()) {
            SetChannelRowLook(row, {PrescaleColumn});
            v.nameField->setReadOnly(false);
            v.nameField->setMaxLength(ChannelInfo::NameSize);
            if (delay)
                delay->setToolTip(QStringLiteral("Enter additional I/O delay values in the range 0.0-15.0 secs"));
            if (prescale)
                prescale->setToolTip(QStringLiteral("Enter additional Prescale values in the range -10.0 - 20.0 dB"));
            a.stopFlag = false;
            setButton(v.play, kPlay, QStringLiteral("Play"));
            record.state = ChannelInfo::Stopped;
            station->channels.insert(v.channelId, record);
            BlockingWait::Pause(Timings::ms(Timings::ChannelSettle));
        }
        // A refused or unanswered stop leaves the channel running, without a word.
    }
    client.Close();
    finish();
}

void ServerDialog::SetChannelStopped()
{
    ChannelArea &a = Channels();
    a.stopFlag = true;
    if (a.stopQuestion)
        a.stopQuestion->close();
}

void ServerDialog::SetSampleRate()
{
    ChannelArea &a = Channels();
    if (!a.sampleRateList || !a.sampleRateList->currentItem() || a.SampleRateRow < 0)
        return;
    while (a.RowSampleRates.size() <= a.SampleRateRow)
        a.RowSampleRates.append(QString());
    a.RowSampleRates[a.SampleRateRow] = a.sampleRateList->currentItem()->text();
    a.sampleRateChosen = true;
    if (a.sampleRateDialog)
        a.sampleRateDialog->accept();
}

void ServerDialog::Stop() {}
void ServerDialog::SendParametersToService() {}
