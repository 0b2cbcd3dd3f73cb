// The controls of a running call: a participant's incoming codec ("48$"), the
// participant sent to the main speaker, the TALK box, the call recording ("58")
// and a participant's buffer-statistics window.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallTrace.h"

#include "AudioSettings.h"
#include "CBufferStatistics.h"
#include "CallPage.h"
#include "CMsgBox.h"
#include "ConferenceRules.h"
#include "ConferenceParticipantWidget.h"
#include "EngineCommand.h"
#include "Separators.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMutexLocker>
#include <QPointer>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// The statistics window shows the time it has been open, refreshed this often.
const int StatisticsRefreshMs = 500;

// The statistics window kept in `held` made anew for a call participant or the
// reporter: its clock started and Reset, and a refresh timer of `owner`, gone
// with the window, for the caller to connect and start.
QTimer *RenewStatistics(QPointer<CBufferStatistics> &held, bool callLine, QObject *owner)
{
    delete held.data();
    auto *dialog = new CBufferStatistics;
    held = dialog;
    dialog->m_isCallLine = callLine;
    (callLine ? dialog->m_callClock : dialog->m_reporterClock).start();
    QPointer<QTimer> &refresh = callLine ? dialog->m_callTimer : dialog->m_reporterTimer;
    delete refresh.data();
    dialog->Reset();
    auto *timer = new QTimer(owner);
    QObject::connect(dialog, &QObject::destroyed, timer, &QObject::deleteLater);
    refresh = timer;
    return timer;
}

CallPage *shownPage()
{
    return qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget());
}

}

void MainScreen::ChangeIncomingCodec()
{
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    combo->setEnabled(false);
    const int index = combo->currentIndex();
    const QString codec = combo->currentText();
    const QString sipId = combo->property("SIPID").toString();

    // The trace follows every choice the engine did not refuse, also one it
    // could not be told of.
    bool traced = true;
    if (PhoneAreaView != 2) {
        const QString composed = QStringLiteral("J?U?X?INCODEC$*@") + QString::number(index) + QStringLiteral("$*@") + codec;
        Q_UNUSED(composed)   // composed for the participant and not sent
        // An identity holding the command's separator would change the command.
        traced = Separators::checkField(sipId, QStringLiteral("The participant's identity"), {QStringLiteral("$")})
                 && EngineCommand::Send(EngineCommand::ChangeIncomingCodec(sipId, index, codec)).outcome
                        != EngineCommand::Outcome::Refused;
    }
    if (traced)
        TraceCritical(4135, CallMethod("ChangeIncomingCodec"),
                      QStringLiteral(" incoming codec changed for participant with SIPID ") + sipId + QStringLiteral(" to ")
                          + codec + QStringLiteral("\n"));
    // The selector keeps the operator's choice, whatever the engine made of it.
    combo->setProperty("IncomingCodecIndex", index);
    combo->setEnabled(true);
}

void MainScreen::ToggleSendToMainSpkr()
{
    QObject *chosen = sender();
    CallPage *page = shownPage();
    if (!chosen || !page || !page->m_pParticipantsTable)
        return;
    QTableWidget *table = page->m_pParticipantsTable;
    for (int r = 0; r < table->rowCount(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            auto *tile = dynamic_cast<ConferenceParticipantWidget *>(table->cellWidget(r, c));
            if (tile && tile->GetOnSpeakerRadio())
                tile->GetOnSpeakerRadio()->setChecked(tile->GetOnSpeakerRadio() == chosen);
        }
    }
}

void MainScreen::OnTalkbackCB(int state)
{
    if (!qobject_cast<QCheckBox *>(sender()))
        return;
    ApplyTalkbackState(state);
}

void MainScreen::ApplyTalkbackState(int state)
{
    QCheckBox *box = TalkbackCheckBox;
    if (!box || Calls.CallLineCount == 0)
        return;
    // Any page the phone area shows will do, the phonebook included.
    const QLabel *tab = CallLineMap::TabAt(g_MainForm.callsTable, CurrentCallColumn);
    if (!g_MainForm.phoneAreaStackWidget->currentWidget() || !tab)
        return;
    const bool conference = tab->property("ConferenceTab").toInt() != 0;
    const bool host = tab->property("IsHost").toInt() != 0;
    const QString composed = QStringLiteral("J?U?X?TALKBACKSTATUS$*@") + (state == Qt::Checked ? "1" : "0");
    Q_UNUSED(composed)   // composed for the participants and not sent

    const bool on = state == Qt::Checked;
    {
        // The box follows the state; its own change would only repeat this.
        const QSignalBlocker quiet(box);
        box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    if (on) {
        AudioCaptureDeviceSelection3(g_MainForm.TalkbackDeviceCb->currentText());
    } else {
        if (conference && host)
            AudioCaptureDeviceSelection3(QStringLiteral("Off"));
    }
    QMutexLocker lock(&m_csAudioSettings);
    if (m_pAudioSettings && m_pAudioSettings->Talkback.Status != on)
        m_pAudioSettings->Talkback.Status = on;
}

namespace {

void showRecording(QToolButton *button, bool recording)
{
    button->setChecked(recording);
    button->setIcon(QIcon(recording ? QStringLiteral(":/ORVI/Images/recordStop.png")
                                    : QStringLiteral(":/ORVI/Images/recordStart.png")));
    button->setToolTip(recording ? QStringLiteral("Stop Recording") : QStringLiteral("Start Recording"));
}

}

void MainScreen::CallRecord()
{
    CallPage *page = g_MainForm.phoneAreaStackWidget->currentIndex() != 0 ? shownPage() : nullptr;
    QToolButton *button = page ? page->m_pRecordButton : nullptr;
    // The state the operator asks for is the one the click gave the button.
    const bool wanted = button && button->isChecked();
    // The same command starts and stops: while a "58" the engine left
    // unanswered may still be carried out, another would undo it. The button
    // goes back to what the console knows; once the engine's call record tells
    // what became of it, "58" goes only if it still records otherwise.
    if (LateAnswers.CallRecording.exchange != 0) {
        if (button)
            button->setChecked(!wanted);
        const std::optional<bool> recording = SettleLateRecording(QStringLiteral("Call Recording"));
        if (!recording || !button || *recording == wanted || page != shownPage())
            return;
        button->setChecked(wanted);
    }
    // Left unanswered, it is not known yet: the button shows the state before
    // the click until the engine's call record tells, which may come while the
    // message is open.
    const QPointer<QToolButton> clicked = button;
    const EngineCommand::Result r = EngineCommand::Send(
        EngineCommand::ToggleCallRecording(), [this, page, clicked, wanted](const EngineCommand::Result &r) {
            LateAnswers.CallRecording = LateCommand();
            LateAnswers.CallRecording.exchange = r.unanswered ? r.exchange : 0;
            LateAnswers.RecordingPage = r.unanswered ? page : nullptr;
            if (r.unanswered && clicked)
                clicked->setChecked(!wanted);
        });
    // Refused or not delivered: the button keeps the click's state and its old
    // icon and tool tip.
    if (!r.accepted())
        return;
    page = g_MainForm.phoneAreaStackWidget->currentIndex() != 0 ? shownPage() : nullptr;
    if (!page || !page->m_pRecordButton)
        return;
    showRecording(page->m_pRecordButton, page->m_pRecordButton->isChecked());
}

std::optional<bool> MainScreen::SettleLateRecording(const QString &pressed)
{
    LateCommand &late = LateAnswers.CallRecording;
    const bool byPress = !pressed.isEmpty();
    const EngineCommand::Result answer = EngineCommand::AskQuietly(EngineCommand::LoadCallPage().text);
    if (byPress && StillAwaitsEngine(late.exchange, pressed))
        return std::nullopt;
    std::optional<ConferenceRules::CallStateRecord> call;
    if (answer.accepted())
        call = ConferenceRules::ParseCallState(QString::fromLatin1(answer.reply).split(QLatin1Char('$')));
    if (!call) {
        if (LateNotKnown(late, byPress))
            CMsgBox box("Information", LateNotKnownText("toggled the call recording", "Call Recording"));
        return std::nullopt;
    }
    const QPointer<CallPage> page = LateAnswers.RecordingPage;
    late = LateCommand();
    LateAnswers.RecordingPage = nullptr;
    if (page && page->m_pRecordButton)
        showRecording(page->m_pRecordButton, call->recording);
    return call->recording;
}

void MainScreen::OnBufferStatistics()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    const int slot = action->property("BufferObjectIndex").toInt();
    if (slot < 0 || slot >= CallState::BufferStatisticsSlots)
        return;
    const QString sipId = action->property("SIPID").toString();
    QTimer *timer = RenewStatistics(Calls.BufferStatisticsDialogs[slot], true, this);
    CBufferStatistics *dialog = Calls.BufferStatisticsDialogs[slot];
    dialog->m_participant = sipId == QLatin1String("Anonymous") ? QString() : sipId;
    connect(timer, &QTimer::timeout, dialog, &CBufferStatistics::BufferStatisticsValueUpdate);
    timer->start(StatisticsRefreshMs);
    dialog->show();
}

void MainScreen::OnBufferStatisticsReporter()
{
    QTimer *timer = RenewStatistics(Calls.ReporterStatisticsDialog, false, this);
    connect(timer, &QTimer::timeout, this, &MainScreen::BufferStatisticsValueUpdateReporter);
    timer->start(StatisticsRefreshMs);
    Calls.ReporterStatisticsDialog->show();
}

void MainScreen::BufferStatisticsValueUpdateReporter()
{
    CBufferStatistics *dialog = Calls.ReporterStatisticsDialog;
    if (dialog)
        dialog->ShowElapsed(dialog->m_reporterClock.isValid() ? dialog->m_reporterClock.elapsed() : 0);
}
