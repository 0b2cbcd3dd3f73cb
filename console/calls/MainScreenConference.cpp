// Conference lines: the outgoing conference (several contacts, or one called as
// host station) and the incoming one, each one column of the calls table with a
// page holding a tile per participant. Display and bookkeeping only: nothing
// here speaks to the engine or to another console.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallTrace.h"

#include "AcceptanceFrame.h"
#include "CMsgBox.h"
#include "CallPage.h"
#include "LocalFiles.h"
#include "PhonebookRowWidgets.h"
#include "PlainText.h"
#include "TraceLog.h"
#include "ViewState.h"
#include "WorkerThreads.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <climits>

namespace {

const int MaxConferences = 2;

}

// The line of a conference: its column, "Conf<n>" caption and page with a tile
// per selected participant. `hostMode` false builds the participant page of a
// conference another station hosts; `isHost` marks the line as hosted here.
// Returns the participant names joined by ",".
static QString BuildConferenceLine(MainScreen *w, bool hostMode, bool anonymousCallers, bool isHost)
{
    QList<int> indices;
    QStringList names;
    QList<ChatSessionInfo> callers;
    for (const ChatSessionInfo &entry : w->CallSelection) {
        if (entry.Call)
            callers << entry;
    }
    for (const ChatSessionInfo &entry : callers) {
        const bool known = entry.ContactIndex >= 0 && entry.ContactIndex < w->PhonebookContacts.size();
        if (!known && !anonymousCallers)
            continue;
        // A caller outside the phonebook gets an "Anonymous" tile.
        indices << (known ? entry.ContactIndex : -1 - int(indices.size()));
        names << (known ? w->PhonebookContacts.at(entry.ContactIndex).Name : QStringLiteral("Anonymous"));
    }
    if (indices.isEmpty())
        return QString();
    if (const ChatSessionInfo &first = callers.first();
        first.ContactIndex >= 0 && first.ContactIndex < w->PhonebookRows.size() && w->PhonebookRows.at(first.ContactIndex).callCheckBox)
        w->PhonebookRows.at(first.ContactIndex).callCheckBox->setChecked(false);

    {
        QMutexLocker lock(&w->Calls.CallLineCountLock);
        ++w->Calls.CallLineCount;
    }
    friendsProfile look;
    look.Picture = QStringLiteral(":/ORVI/Images/MultiplePeople.png");
    look.Port.clear();
    // A conference another station hosts gets the participant page without meters.
    // The lines already there were marked held, or not, by the start's own hold
    // decision.
    CallPage *page = w->AddCallLine(look, indices, hostMode, -1, hostMode, false);
    if (!hostMode)
        g_MainForm.codecCb->setEnabled(false);
    QTableWidget *table = g_MainForm.callsTable;
    QLabel *tab = CallLineMap::TabAt(table, CurrentCallColumn);
    QLabel *name = CallLineMap::NameAt(table, CurrentCallColumn);
    int caption = 0;
    {
        QMutexLocker lock(&w->Calls.ConferenceCaptionLock);
        caption = ++w->Calls.ConferenceCaptionCounter;
    }
    const QString confName = QStringLiteral("Conf") + QString::number(caption);
    name->setText(confName);
    name->setToolTip(confName);
    name->setProperty("ProfileID", QString());
    tab->setToolTip(confName);
    tab->setProperty("ConferenceTab", 1);
    tab->setProperty("ConferenceIndex", w->Calls.PendingConferenceName);
    {
        QMutexLocker lock(&w->Calls.HostConferenceCountLock);
        tab->setProperty("ConfIndexNum", w->Calls.HostConferenceCount);
    }
    tab->setProperty("IsHost", isHost);
    page->setToolTip(PlainText::Shown(names.join(QLatin1Char(','))));
    return names.join(QLatin1Char(','));
}

void MainScreen::StartOutgoingConferenceCall()
{
    const QString method = CallMethod("StartOutgoingConferenceCall");
    if (m_nStlTransmitter == 1) {
        CMsgBox box("Information", "Cannot complete the call : STL Transmitter is ON");
        return;
    }
    if (Calls.ConferenceRecords.size() == MaxConferences) {
        CMsgBox box("Information", "Cannot complete the call : Max number of conference calls reached.");
        return;
    }
    const QString state = EngineCallState();
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        if (Calls.CallLineCount < 0) {
            Calls.CallLineCount = 0;
            QMutexLocker caption(&Calls.ConferenceCaptionLock);
            Calls.ConferenceCaptionCounter = 0;
        }
    }
    if (state == QLatin1String("Alerting")) {
        CMsgBox box("Information", "Call is already in progress. Cannot start a new call.");
        TraceCritical(35398, method, QStringLiteral(" outgoing conference call already in progress\n"));
        return;
    }
    if (!AskToHoldCurrentCall(state, method, 35362, 35374))
        return;
    // The running lines are marked held whatever the phone area shows; holding
    // them is the engine's matter.
    HoldCallLines();

    if (g_MainForm.phoneAreaStackWidget->currentIndex() == 0 && !CallSelection.isEmpty()) {
        const bool participant = Calls.PendingIncomingKind == 2;
        // Started here, the line is hosted here whatever page it shows.
        const QString names = BuildConferenceLine(this, !participant, false, true);
        Calls.PendingIncomingKind = 0;
        if (!names.isEmpty())
            TraceCritical(35607, method, QStringLiteral(" outgoing conference call started with ") + names + QStringLiteral("\n"));
    }
    if (m_pAutoDialTimer && m_pAutoDialTimer->isActive())
        m_nAutoDial = 0;
    AudioCaptureDeviceSelection2(QStringLiteral("Off"), false);
}

void MainScreen::RemoveReplacedConferenceLine(int column)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    CurrentCallColumn = column;
    PhoneAreaView = 1;
    QLabel *tab = CallLineMap::TabAt(table, column);
    CallPage *page = Calls.Lines.PageOf(tab);
    if (!page)
        return;
    Calls.Lines.Forget(tab);
    DiscardCallPage(page);
    const QLabel *name = CallLineMap::NameAt(table, column);
    StopReportWorkForLine(name ? name->property("BackendIndex").toInt() : INT_MIN);
    table->removeCellWidget(0, column);
    table->removeCellWidget(1, column);
    table->removeColumn(column);
    f.phoneAreaStackWidget->setCurrentIndex(0);
    int left = 0;
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        left = --Calls.CallLineCount;
    }
    // The other lines keep their marks: none is made current or active here.
    if (left == 0)
        ShowNoCallLines();
}

void MainScreen::StartIncomingConferenceCall()
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    const QString state = EngineCallState();
    f.codecCb->setEnabled(false);

    // The same conference offered again replaces its earlier line.
    if (Calls.CallLineCount > 0 && !Calls.ConferenceRecords.isEmpty()) {
        QStringList last = Calls.ConferenceRecords.last().Identities;
        std::sort(last.begin(), last.end());
        for (int i = 0; i + 1 < Calls.ConferenceRecords.size(); ++i) {
            QStringList ids = Calls.ConferenceRecords.at(i).Identities;
            std::sort(ids.begin(), ids.end());
            if (ids != last)
                continue;
            Calls.ConferenceRecords.removeAt(i);
            RemoveReplacedConferenceLine(i);
            break;
        }
    }
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        if (Calls.CallLineCount < 0) {
            Calls.CallLineCount = 0;
            QMutexLocker caption(&Calls.ConferenceCaptionLock);
            Calls.ConferenceCaptionCounter = 0;
        }
    }
    const QString single = CallMethod("StartIncomingSingleCall");
    if (state == QLatin1String("Alerting")) {
        CMsgBox box("Information", "Call is already in progress. Cannot start a new call.");
        TraceCritical(35700, single, QStringLiteral(" incoming conference call already in progress\n"));
        return;
    }
    const QLabel *current = CallLineMap::NameAt(table, CurrentCallColumn);
    if (Calls.CallLineCount > 0 && current && current->property("ActivityStatus").toBool() && m_nStlTransmitter != 1) {
        CMsgBox box("Yes_No", "Do you want to put current call on hold?");
        // The console ended while it asked: the call is not taken.
        if (ShutdownStarted)
            return;
        if (box.result == 2) {
            TraceCritical(35712, single, QStringLiteral(" refuse to put current call on hold\n"));
            return;
        }
        if (box.result == 1) {
            HoldCallLines();
            TraceCritical(35720, CallMethod("StartIncomingConferenceCall"), QStringLiteral(" put current call on hold\n"));
        }
    }
    if (m_nStlTransmitter == 1) {
        // A transmitter answers the same conference only once: its older lines go.
        for (const ConfCallParticipant &r : QList<ConfCallParticipant>(Calls.ConferenceRecords)) {
            if (r.Identities.size() != CallSelection.size())
                continue;
            bool all = true;
            for (const ChatSessionInfo &e : CallSelection)
                all = all && r.Identities.contains(CallRules::DisplayForm(e.Identity, ServerAddress));
            for (int c = 0; all && c < table->columnCount(); ++c) {
                const QLabel *tab = CallLineMap::TabAt(table, c);
                const QLabel *name = CallLineMap::NameAt(table, c);
                if (tab && name && tab->property("ConferenceIndex").toString() == r.Name)
                    RemoveCallLine(name->property("BackendIndex").toInt());
            }
        }
    }
    const QString names = BuildConferenceLine(this, false, true, false);
    if (f.pAcceptanceFrame)
        f.pAcceptanceFrame->close();
    if (!names.isEmpty())
        TraceCritical(35790, single, QStringLiteral(" incoming conference call started with ") + names + QStringLiteral("\n"));
    Calls.PendingIncomingKind = 0;
    CloseShownReportWindows();
    AudioCaptureDeviceSelection2(QStringLiteral("Off"), false);
}
