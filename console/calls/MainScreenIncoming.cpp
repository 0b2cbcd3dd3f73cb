// Answering an incoming single call: a new call line for the caller, as field
// reporter or, answered by hand with "Host Station", as a conference this
// console hosts.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ViewState.h"

#include "AcceptanceFrame.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "ContactRules.h"
#include "LanMessageChannel.h"
#include "LocalFiles.h"
#include "Timings.h"
#include "TraceLog.h"

#include <QCheckBox>
#include <QLabel>
#include <QMutexLocker>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace {

// Trace line numbers of the two answers: put on hold, refused, already on, started.
struct AnswerTrace {
    const char *method;
    int put, refuse, already, started;
};
// The numbers follow the field order: for an answer by hand, 36154 marks the hold, 36166 the
// refusal, 36203 a call already on and 36587 the start.
const AnswerTrace ManualAnswer = {" -> in MainScreen::StartIncomingSingleCall()", 36154, 36166, 36203, 36587};
const AnswerTrace AutomaticAnswer = {" -> in MainScreen::StartIncomingSingleCallForAuto()", 35680, 35692, 35729, 36083};

}

// Answer by hand: only this way is the "Host Station" choice of the acceptance frame looked at.
void MainScreen::StartIncomingSingleCall()
{
    AnswerIncomingSingleCall(false);
}

// Automatic answer: the line stays a single call whatever the frame shows, but the questions about
// hold and a call already on can still appear.
void MainScreen::StartIncomingSingleCallForAuto()
{
    AnswerIncomingSingleCall(true);
}

// Checks come first and can still give the call up; from the raised line count on, the call is
// taken. A new line is added in either case, and for a hosted one its labels are then changed into
// a conference tab and a matching record is stored.
void MainScreen::AnswerIncomingSingleCall(bool automatic)
{
    const AnswerTrace &trace = automatic ? AutomaticAnswer : ManualAnswer;
    const QString method = QString::fromLatin1(trace.method);
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    AcceptanceFrame *frame = f.pAcceptanceFrame;

    QString engineState;
    {
        // The state is copied under the status thread's lock, which is released before any message
        // box can open.
        QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
        engineState = g_GetCurrentStatusThread.m_strCallState;
    }
    const int callerIndex = Calls.PendingCallerIndex;
    friendsProfile caller;
    // An index outside the phonebook, such as the -1 left after an earlier answer, gives an
    // "Anonymous" caller with the default picture.
    if (callerIndex >= 0 && callerIndex < PhonebookContacts.size()) {
        caller = PhonebookContacts.at(callerIndex);
    } else {
        caller.Picture = QStringLiteral(":/ORVI/Images/Default.png");
        caller.Name = QStringLiteral("Anonymous");
        caller.Identity = QStringLiteral("Anonymous");
        caller.Port.clear();
    }

    // The question comes up only if the engine is not alerting and the current line is active.
    // Result 2 gives the call up; result 1 adds a trace and goes on.
    const QLabel *current = CallLineMap::NameAt(table, CurrentCallColumn);
    if (engineState != QLatin1String("Alerting") && Calls.CallLineCount > 0 && current
        && current->property("ActivityStatus").toBool()) {
        CMsgBox box("Yes_No", "Do you want to put current call on hold?");
        // The console ended while it asked: the call is not taken.
        if (ShutdownStarted)
            return;
        if (box.result == 2) {
            TraceCritical(trace.refuse, method, QStringLiteral(" refuse to put current call on hold\n"));
            return;
        }
        if (box.result == 1)
            TraceCritical(trace.put, method, QStringLiteral(" put current call on hold\n"));
    }
    // Tested before the line count goes up, so returning here leaves nothing to undo.
    if (SingleCallLineWith(caller.Identity) >= 0) {
        CMsgBox box("Information", "Call is already on with this contact.");
        TraceCritical(trace.already, method,
                      QStringLiteral(" incoming single call already in progress with ") + caller.Identity
                          + QStringLiteral("\n"));
        return;
    }

    // The frame's choices are read here, before it is closed below.
    const bool hostForm = !automatic && frame && frame->HostStationChoice()->isChecked();
    if (hostForm) {
        // The line watch and the redial read this switch; an answer without the host choice leaves
        // it as it was.
        m_nCallAutoReconnect = frame->AutoReconnectBox()->isChecked() ? 1 : 0;
        const QString composed = PeerMessage::Marked(QStringLiteral("ACCEPTED_AS_HOST"), {caller.Identity});
        Q_UNUSED(composed)   // composed for the caller and not sent
    }
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        ++Calls.CallLineCount;
    }
    // The engine gives no index of the answered line; the line waits for one.
    const int backendIndex = -1;
    AddCallLine(caller, {callerIndex}, hostForm, backendIndex);
    if (frame)
        frame->close();
    // Read after AddCallLine, which has to have made the new line the current one for the labels
    // below to be the right ones.
    const int column = CurrentCallColumn;
    QLabel *tab = CallLineMap::TabAt(table, column);
    QLabel *name = CallLineMap::NameAt(table, column);
    const QString shortName = CallRules::LineCaption(caller.Name);

    // Shared by the single call and the conference. Resetting PendingIncomingKind also matters
    // elsewhere: DropParticipantFromLine sends no end-of-call notices while it is not 0.
    auto finish = [this, trace, method, shortName] {
        TraceCritical(trace.started, method, QStringLiteral(" incoming single call started with ") + shortName + QStringLiteral("\n"));
        Calls.PendingCallerIndex = -1;
        Calls.PendingIncomingKind = 0;
        CloseShownReportWindows();
        AudioCaptureDeviceSelection2(QStringLiteral("Off"), false);
    };
    if (!hostForm || !tab || !name) {
        finish();
        return;
    }

    // The line becomes a conference this console hosts.
    int caption = 0;
    {
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        caption = ++Calls.ConferenceCaptionCounter;
    }
    name->setText(QStringLiteral("Conf") + QString::number(caption));
    tab->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/MultiplePeople.png")));
    // The same "0" is the record's name below; drops and the line watch find a tab's record by
    // comparing the two.
    tab->setProperty("ConferenceIndex", QStringLiteral("0"));
    tab->setProperty("ConferenceTab", 1);
    tab->setProperty("IsHost", true);
    const QString profileId = name->property("ProfileID").toString();
    ConfCallParticipant record;
    record.Hosted = true;
    record.Name = QStringLiteral("0");
    // An IPv4 address is kept as it is; any other ID is brought into the stored form with the
    // server address.
    record.Identities << (ContactRules::IsIPv4Address(profileId) ? profileId : CallRules::StoredForm(profileId, ServerAddress));
    // Identity, backend index and state each get one entry, all for this caller. A record with a
    // single backend index makes the watch hang up instead of dropping a participant.
    record.BackendIndexes << QString::number(name->property("BackendIndex").toInt());
    record.States << QStringLiteral("Trying");
    {
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        // Two hosted conferences at most: a count of 1 becomes 2, a count of 2 brings up the box.
        // The lock is released first, so it is not held while the box is open.
        if (Calls.HostConferenceCount >= 2) {
            lock.unlock();
            CMsgBox box("Information", "Maximum Number of Conference in Progress");
            return;
        }
        ++Calls.HostConferenceCount;
    }
    // The record is kept once the conference has had time to form.
    PauseForConferenceJoin();
    Calls.ConferenceRecords.append(record);
    const QString composed = PeerMessage::Marked(QStringLiteral("REPORTER_TO_CONF"),
                                                 {record.BackendIndexes.value(0), profileId});
    Q_UNUSED(composed)   // composed for the caller and not sent
    finish();
}
