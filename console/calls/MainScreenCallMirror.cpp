// The engine's current call mirrored on a call page: "14" asks for its 41-field
// description, and the page, the input group and the codecs are set from it.
// The page is the one of the call line that made the call (the connect button,
// an answer, a conference); a call no line stands for gets a page of its own.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallTrace.h"

#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ConferenceRules.h"
#include "EngineCommand.h"
#include "PlainText.h"
#include "Timings.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

const char *const SpeakerIcon = ":/ORVI/Images/speakerIcon.png";
const char *const SpeakerMuteIcon = ":/ORVI/Images/speakerMuteIcon.png";

void setSelector(QComboBox *combo, int index, const QString &toolTip)
{
    combo->setCurrentIndex(index);
    combo->setProperty("Current_Device", combo->currentIndex());
    combo->setToolTip(PlainText::Shown(toolTip));   // the engine's device name
}

void setLevel(QSlider *slider, int value)
{
    slider->setValue(value);
    slider->setToolTip(QString::number(slider->value() * 10) + QStringLiteral("%"));
}

void setMute(QToolButton *button, bool muted)
{
    button->setProperty("Mute", muted ? 1 : 0);
    button->setIcon(QIcon(QString::fromLatin1(muted ? SpeakerMuteIcon : SpeakerIcon)));
    button->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

}

void MainScreen::LoadCallPage(QStringList &list)
{
    // A read owed already has had its failure said: the reads after it ask quietly.
    const EngineCommand::Command ask = EngineCommand::LoadCallPage();
    const EngineCommand::Result result =
        Calls.CallReadOwed != 0 ? EngineCommand::AskQuietly(ask.text) : EngineCommand::Send(ask);
    // Until a read tells, the call is owed to the screen: the status display
    // reads again once the engine has answered since.
    Calls.CallReadOwed = std::max({result.exchange, EngineCommand::LastAnsweredExchange(), quint64(1)});
    if (!result.accepted() || result.reply.isEmpty())
        return;
    const QStringList fields = QString::fromLatin1(result.reply).split(QLatin1Char('$'));
    if (fields.size() != ConferenceRules::CallStateFieldCount) {
        TraceCritical(4301, CallMethod("LoadCallPage"),
                      QStringLiteral(" call description refused: %1 fields, not %2\n")
                          .arg(fields.size())
                          .arg(int(ConferenceRules::CallStateFieldCount)));
        return;
    }
    Calls.CallReadOwed = 0;
    list = fields;
}

void MainScreen::RestoreCallPage(QStringList record)
{
    if (record.isEmpty())
        return;
    QString error;
    QString note;
    const std::optional<ConferenceRules::CallStateRecord> call = ConferenceRules::ParseCallState(record, &error, &note);
    if (!call) {
        TraceCritical(4340, CallMethod("RestoreCallPage"), QStringLiteral(" call description refused: ") + error + QStringLiteral("\n"));
        return;
    }
    if (!note.isEmpty())
        TraceCritical(4344, CallMethod("RestoreCallPage"), QStringLiteral(" ") + note + QStringLiteral("\n"));

    MainForm &f = g_MainForm;
    QStackedWidget *stack = f.phoneAreaStackWidget;
    QTableWidget *table = f.callsTable;
    QList<QList<int>> lines;
    for (int c = 0; c < table->columnCount(); ++c) {
        const CallPage *linePage = Calls.Lines.PageAt(table, c);
        lines << (linePage ? linePage->m_ParticipantIndices : QList<int>());
    }
    const QLabel *callTab = CallLineMap::TabAt(table, ConferenceRules::MirrorLine(call->contactIndices, lines, CurrentCallColumn));
    // A line whose call was placed and has not come is no call of the engine's
    // once it shows another call taken.
    for (int c = table->columnCount() - 1; c >= 0; --c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        if (tab != callTab && Calls.Lines.AwaitsCall(tab))
            RemoveLineAt(c);
    }
    // One page per engine call: a page of its own from an earlier description goes.
    DropOwnMirroredPage();
    CallPage *page = Calls.Lines.PageOf(callTab);
    if (page) {
        ShowMirroredLine(Calls.Lines.ColumnOf(table, page));
        Calls.Lines.MarkEngineCall(callTab);
        // As a page built for the call would: the ring that came first may
        // have put the whole settings panel back.
        if (!f.incomingCodecFrame->isHidden())
            CallPage::CompactSettingsPanel();
    } else {
        const bool host = call->pageMode == 1;
        page = new CallPage(this, call->contactIndices, host, host);
        stack->insertWidget(qMin(2, stack->count()), page);
        stack->setCurrentWidget(page);
    }
    Calls.MirroredPage = page;
    Calls.MirroredCall = *call;
    ApplyMirroredCall(page, *call);
}

CallPage *MainScreen::OwnMirroredPage() const
{
    CallPage *page = Calls.MirroredPage;
    return page && Calls.Lines.ColumnOf(g_MainForm.callsTable, page) < 0 ? page : nullptr;
}

void MainScreen::DropOwnMirroredPage()
{
    CallPage *own = OwnMirroredPage();
    if (!own)
        return;
    DiscardCallPage(own);
}

void MainScreen::ShowMirroredLine(int column)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    // The engine's call is the active line, the current one too (a call the
    // engine refused after it had left it unanswered may have held it); the
    // others wait on hold.
    for (int c = 0; c < table->columnCount(); ++c) {
        if (QLabel *name = CallLineMap::NameAt(table, c))
            name->setProperty("ActivityStatus", c == column);
    }
    if (column != CurrentCallColumn) {
        table->setCurrentCell(0, column);
        CurrentCallColumn = column;
        StyleCallTabs(CallLineMap::TabAt(table, column));
    }
    if (CallPage *page = Calls.Lines.PageAt(table, column))
        f.phoneAreaStackWidget->setCurrentWidget(page);
}

void MainScreen::TakeOverMirroredCall(CallPage *linePage)
{
    const CallPage *own = OwnMirroredPage();
    if (!linePage || !own || own == linePage || !Calls.MirroredCall)
        return;
    const QList<QList<int>> line{linePage->m_ParticipantIndices};
    if (ConferenceRules::MirrorLine(Calls.MirroredCall->contactIndices, line, 0) != 0)
        return;
    // The line just built stands for the call shown on a page of its own: the
    // call moves onto the line's page.
    DropOwnMirroredPage();
    g_MainForm.phoneAreaStackWidget->setCurrentWidget(linePage);
    Calls.MirroredPage = linePage;
    MarkEngineCallLine(linePage);
    ApplyMirroredCall(linePage, *Calls.MirroredCall);
}

void MainScreen::MarkEngineCallLine(const CallPage *linePage)
{
    QTableWidget *table = g_MainForm.callsTable;
    const QLabel *tab = CallLineMap::TabAt(table, Calls.Lines.ColumnOf(table, linePage));
    // A line built for a call the engine shows already has its call; one built
    // as the call is placed waits for it.
    if (linePage && linePage == Calls.MirroredPage.data())
        Calls.Lines.MarkEngineCall(tab);
    else
        Calls.Lines.MarkPlacedCall(tab);
}

void MainScreen::EndEngineCallLines()
{
    QTableWidget *table = g_MainForm.callsTable;
    if (Calls.Lines.ColumnOf(table, Calls.MirroredPage) >= 0) {
        Calls.MirroredPage = nullptr;
        Calls.MirroredCall.reset();
    }
    // "31" ends every call the engine holds, whichever line's page was shown, and
    // the engine reports no call after a call of its own ended: no line that
    // stood for one of its calls, a line put on hold for a later call included,
    // has a call left. The held lines go first, so that the line that was active
    // goes last and no line about to go is made the current one meanwhile.
    for (bool active : {false, true}) {
        for (int c = table->columnCount() - 1; c >= 0; --c) {
            const QLabel *name = CallLineMap::NameAt(table, c);
            if (Calls.Lines.EngineCall(CallLineMap::TabAt(table, c))
                && (name && name->property("ActivityStatus").toBool()) == active)
                RemoveLineAt(c);
        }
    }
}

void MainScreen::ApplyMirroredCall(CallPage *page, const ConferenceRules::CallStateRecord &call)
{
    MainForm &f = g_MainForm;
    setSelector(f.audioDeviceCb, call.inputDeviceIndex, call.inputDeviceName);
    setLevel(f.inputDev1VolSlider, call.inputVolume);
    setMute(f.inputDev1SpeakerTb, call.inputMuted);

    setSelector(page->m_pOnAirDeviceCombo, call.outputDeviceIndex, call.outputDeviceName);
    setLevel(page->m_pOnAirVolumeSlider, call.outputVolume);
    setMute(page->m_pOnAirSpeakerButton, call.outputMuted);

    f.codecCb->setCurrentIndex(call.outgoingCodec);
    f.incomingCodecCb->setCurrentIndex(call.incomingCodec);
    page->m_pJitterToleranceCombo->setCurrentIndex(
        page->m_pJitterToleranceCombo->findText(call.jitterTolerance, Qt::MatchExactly | Qt::MatchCaseSensitive));
    page->m_pInputAgcCheck->setChecked(call.inputAgc);
    page->m_pOutputAgcCheck->setChecked(call.outputAgc);
    if (call.recording) {
        page->m_pRecordButton->setChecked(true);
        page->m_pRecordButton->setIcon(QIcon(QStringLiteral(":/ORVI/Images/recordStop.png")));
        page->m_pRecordButton->setToolTip(QStringLiteral("Stop Recording"));
    } else {
        page->m_pRecordButton->setChecked(false);
    }

    QTableWidget *tiles = page->m_pParticipantsTable;
    for (int i = 0; i < call.participants.size(); ++i) {
        const ConferenceRules::MirroredParticipant &p = call.participants.at(i);
        if (!p.used)
            continue;
        if (p.hasCodec)
            page->m_pIncomingCodecLabel->setText(p.codec);
        if (auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(i / 4, i % 4)))
            tile->GetStatusLabel()->setText(p.state);
    }

    PhoneAreaView = 1;
    f.qSaveChangesTb->setText(PlainText::NoShortcut(call.caption));
    if (CallVUMeterTimer)
        CallVUMeterTimer->start(Timings::ms(Timings::CallMeter));
}
