// Codec, network latency and automatic gain. The choices live in three places
// kept equal here: the control, the window's settings values (sent by the
// settings save) and the audio settings record.

#include "MainForm.h"
#include "MainScreen.h"

#include "CWavFileSource.h"
#include "AudioSlots.h"
#include "CMsgBox.h"
#include "CallLines.h"
#include "CallPage.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QComboBox>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

using namespace AudioSlots;

void MainScreen::CodecSelectionChanged()
{
    QComboBox *box = g_MainForm.codecCb;
    const bool wasEnabled = box->isEnabled();
    try {
        box->setEnabled(false);
        const int index = box->currentIndex();
        const QString name = box->currentText();
        if (EngineCommand::Send(EngineCommand::SetCodec(index)).outcome == EngineCommand::Outcome::Refused) {
            box->setEnabled(wasEnabled);
            return;
        }
        QWidget *tab = CallLines::CurrentTab();
        if (tab && PhoneAreaView != 2)
            tab->setProperty("Outgoing Codec", index);
        if (CallLines::Count() > 0 && PhoneAreaView != 2 && tab && CallLines::CurrentLineIsHostedConference()) {
            const QString composed = PeerMessage::Marked(
                QStringLiteral("OUTCODEC"), {tab->property("ConferenceIndex").toString(), QString::number(index), name});
            Q_UNUSED(composed)   // composed for the conference's participants and not sent
        }
        WithSettings(this, [&](AudioSettings &s) {
            if (s.OutgoingCodecIndex != index) {
                s.OutgoingCodecIndex = index;
                s.OutgoingCodecText = name;
            }
        });
        m_nOutgoingCodecIndex = index;
        m_strOutgoingCodec = name;
        TraceVerbose(30749, " -> in MainScreen::CodecSelectionChanged()", " outgoing codec changed to " + name + '\n');
    } catch (...) {
    }
    if (wasEnabled)
        box->setEnabled(true);
}

void MainScreen::InCodecSelectionChanged()
{
    const QComboBox *box = g_MainForm.incomingCodecCb;
    const int index = box->currentIndex();
    const QString name = box->currentText();
    m_strIncomingCodec = name;
    m_nIncomingCodecIndex = index;
    // The engine learns it from the settings save and, per participant, from "48$".
    WithSettings(this, [&](AudioSettings &s) {
        if (s.IncomingCodecIndex != index) {
            s.IncomingCodecIndex = index;
            s.IncomingCodecText = name;
            s.IncomingCodecLabel = name;
        }
    });
}

void MainScreen::SetNetworkLatency(const QString &text)
{
    static const QStringList levels = {"Least", "Low", "High", "Higher", "Highest"};
    int level = levels.indexOf(text);
    if (level < 0) {
        CMsgBox box("Information", "Please select from valid options!!!");
        level = 0;
    }
    m_strJitterTolerance = text;
    m_nJitterToleranceIndex = level;
    WithSettings(this, [&](AudioSettings &s) { Update(s.NetworkLatencyText, text); });
    EngineCommand::Send(EngineCommand::SetNetworkLatency(level));
}

void MainScreen::OnApplyInputAGC(int state)
{
    WithSettings(this, [state](AudioSettings &s) { Update(s.InputAgc, state == Qt::Checked); });
    EngineCommand::Send(EngineCommand::SetInputAgc(state));
}

void MainScreen::OnApplyOutputAGC(int state)
{
    WithSettings(this, [state](AudioSettings &s) { Update(s.OnAirAgc, state == Qt::Checked); });
    EngineCommand::Send(EngineCommand::SetOutputAgc(state));
}

void MainScreen::OnApplyMonitoringAGC(int state)
{
    const CallPage *page = CallLines::CurrentLinePage();
    if (!page || !CallLines::CurrentTab() || !CallLines::CurrentName() || !page->m_pParticipantsTable
        || !page->m_pParticipantsTable->cellWidget(0, 0))
        return;
    // The engine has no monitoring gain command: the choice is only kept.
    WithSettings(this, [state](AudioSettings &s) { Update(s.MonitoringAgc, state == Qt::Checked); });
}

void MainScreen::CheckForByPassAudioDevice2()
{
    const CallPage *page = CallLines::ShownPage();
    if (CallLines::Count() == 0 || !page || !CallLines::CurrentTab() || !CallLines::CurrentName())
        return;
    if (page->m_pInputSource2Combo && page->m_pInputSource2Combo->currentText() == QLatin1String("Off")) {
        // A report or playlist fed into the call stops at its next block.
        CWavFileSource::instance()->Done = 1;
        if (page->m_pInputSource2SpeakerButton)
            page->m_pInputSource2SpeakerButton->setEnabled(false);
        if (page->m_pInputSource2VolumeSlider)
            page->m_pInputSource2VolumeSlider->setEnabled(false);
    } else {
        CWavFileSource::instance()->Done = 0;
    }
}
