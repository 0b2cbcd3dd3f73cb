// Call lines: one column of the calls table each (tab label, name label) with its
// page in the phone area; adding, selecting and clearing them, the display reset
// when the engine's call ends, the meters, and the phonebook view toggle.

#include "BlockingWait.h"
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "AfterWaits.h"
#include "CMsgBox.h"
#include "CVUMeter.h"
#include "CallLink.h"
#include "CallPage.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "LoggedInScreen.h"
#include "PlainText.h"
#include "ShellHooks.h"
#include "Timings.h"
#include "TraceLog.h"
#include "ViewState.h"

#include "CBufferStatistics.h"
// uic makes the report forms per target: the report dialogs' header needs these.
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"
#include "ReportDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

// --- The line -> page map -------------------------------------------------------

void CallLineMap::Bind(QLabel *tab, CallPage *page)
{
    // Binding a tab again replaces its entry, and the new line starts with no engine call marked.
    m_lines.insert(tab, {page, false});
}

void CallLineMap::Forget(const QLabel *tab)
{
    // Drops the entry alone; neither the tab nor the page is deleted. Whoever still needs the page
    // has to fetch it first, as ClearCallPage does.
    m_lines.remove(tab);
}

CallPage *CallLineMap::PageOf(const QLabel *tab) const
{
    // An unknown tab yields a default entry and with it a null page, so callers need no check of
    // their own before asking.
    return tab ? m_lines.value(tab).page.data() : nullptr;
}

// The engine's call has reached this line, so the line no longer awaits one. An unknown tab is
// ignored; find() is used because it adds no entry for it.
void CallLineMap::MarkEngineCall(const QLabel *tab)
{
    const auto line = m_lines.find(tab);
    if (line != m_lines.end()) {
        line->engineCall = true;
        line->awaitsCall = false;
    }
}

bool CallLineMap::EngineCall(const QLabel *tab) const
{
    return tab && m_lines.value(tab).engineCall;
}

// A line whose call was placed but has not arrived carries both marks at once; MarkEngineCall
// later takes the waiting mark away and leaves the other.
void CallLineMap::MarkPlacedCall(const QLabel *tab)
{
    const auto line = m_lines.find(tab);
    if (line != m_lines.end()) {
        line->engineCall = true;
        line->awaitsCall = true;
    }
}

bool CallLineMap::AwaitsCall(const QLabel *tab) const
{
    return tab && m_lines.value(tab).awaitsCall;
}

// Row 0 of a column holds the tab label and row 1 the name label. A column out of range gives
// null, so CurrentCallColumn can be passed even when it is -1 for no line.
QLabel *CallLineMap::TabAt(const QTableWidget *table, int column)
{
    if (!table || column < 0 || column >= table->columnCount())
        return nullptr;
    return qobject_cast<QLabel *>(table->cellWidget(0, column));
}

QLabel *CallLineMap::NameAt(const QTableWidget *table, int column)
{
    if (!table || column < 0 || column >= table->columnCount())
        return nullptr;
    return qobject_cast<QLabel *>(table->cellWidget(1, column));
}

int CallLineMap::ColumnOf(const QTableWidget *table, const CallPage *page) const
{
    // The test for a null page belongs to the loop condition: without it, a null page would match
    // the first column that has no page.
    for (int c = 0; page && table && c < table->columnCount(); ++c) {
        if (PageAt(table, c) == page)
            return c;
    }
    return -1;
}

// Hands out a list of its own, so a caller may delete or discard the pages while walking it, as
// the destructor and ResetCallAndChatState do.
QList<CallPage *> CallLineMap::Pages() const
{
    QList<CallPage *> pages;
    for (const Line &line : m_lines) {
        if (line.page)
            pages.append(line.page.data());
    }
    return pages;
}

CallState::~CallState()
{
    // The pages go while the window they report to is still whole.
    for (CallPage *page : Lines.Pages())
        delete page;
    // If the engine's call was shown on a line's page, that page went in the loop above and the
    // guarded pointer now reads null, so it is not deleted twice.
    delete MirroredPage.data();
    // The hook set by InstallCallHooks captures the window and would otherwise outlive it. It is
    // cleared after the pages are gone, not before.
    CallPage::WindowTeardown = nullptr;
    for (const QPointer<QThread> &probe : PeerThreads) {
        if (!probe)
            continue;
        // Waits for the connection time plus the stop time at most. A thread still running after
        // that is left undeleted, since destroying a running QThread aborts the program.
        BlockingWait::ThreadEnd(*probe, Timings::ms(Timings::PeerConnect) + Timings::ms(Timings::ThreadStop));
        if (probe->isFinished())
            delete probe.data();
    }
}

// --- Adding and styling lines ---------------------------------------------------

CallPage *MainScreen::CurrentCallPage() const
{
    return Calls.Lines.PageAt(g_MainForm.callsTable, CurrentCallColumn);
}

// Looks for a line that is no conference and whose name label carries this identity. The first
// such column wins; -1 means there is none.
int MainScreen::SingleCallLineWith(const QString &identity) const
{
    const QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QLabel *tab = CallLineMap::TabAt(table, c);
        const QLabel *name = CallLineMap::NameAt(table, c);
        if (tab && name && tab->property("ConferenceTab").toInt() == 0
            && name->property("ProfileID").toString() == identity)
            return c;
    }
    return -1;
}

// The engine's call can be shown on a page of its own that has no line, so the line count alone
// would miss it.
bool MainScreen::CallsOpen() const
{
    return Calls.CallLineCount > 0 || OwnMirroredPage();
}

// Clears the activity mark on every name label; no engine call is made here.
void MainScreen::HoldCallLines()
{
    QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (QLabel *name = CallLineMap::NameAt(table, c))
            name->setProperty("ActivityStatus", false);
    }
}

// Tells whether a new call may go ahead. There is no question to ask while the engine state is
// Alerting or Hold, or when no call is open. Otherwise the box decides: 2 refuses, anything else
// goes on. The two line numbers only mark the trace entries.
bool MainScreen::AskToHoldCurrentCall(const QString &engineState, const QString &method, int putLine, int refuseLine)
{
    if (engineState == QLatin1String("Alerting") || engineState == QLatin1String("Hold") || !CallsOpen())
        return true;
    CMsgBox box("Yes_No", "Do you want to put current call on hold?");
    // The console ended while it asked: no call is placed by a console that is gone.
    if (ShutdownStarted)
        return false;
    if (box.result == 2) {
        TraceCritical(refuseLine, method, QStringLiteral(" refuse to put current call on hold \n"));
        return false;
    }
    // Closed without a choice goes on as a yes, without a trace line.
    if (box.result == 1)
        TraceCritical(putLine, method, QStringLiteral(" put current call on hold \n"));
    return true;
}

// Marks one tab as current and gives all others the plain look. With null every tab turns plain
// and no current tab is remembered.
void MainScreen::StyleCallTabs(QLabel *current)
{
    QTableWidget *table = g_MainForm.callsTable;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (QLabel *tab = CallLineMap::TabAt(table, c))
            tab->setStyleSheet(QString::fromLatin1(tab == current ? CallRules::CurrentTabStyle : CallRules::OtherTabStyle));
    }
    Calls.CurrentCallTab = current;
}

// The phonebook or a chat took the phone area: the call tab no longer looks current.
void MainScreen::PlainCurrentCallTab()
{
    if (Calls.CurrentCallTab)
        Calls.CurrentCallTab->setStyleSheet(QString::fromLatin1(CallRules::OtherTabStyle));
}

// Builds one column of the calls table, a tab above a name, together with its page, and makes it
// the current line. The labels carry the line's data as properties that the other methods read
// back, so a property name changed here must be changed there too. Returns the new page, which is
// already in the stack and shown.
CallPage *MainScreen::AddCallLine(const friendsProfile &contact, const QList<int> &participants, bool hostMode,
                                  int backendIndex, bool showMeters, bool holdOthers)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    f.callsGroupBox_min->show();
    table->show();

    // A single call puts the earlier lines on hold by itself.
    if (holdOthers)
        HoldCallLines();

    auto *tab = new QLabel(table);
    tab->setFixedSize(36, 36);
    tab->setScaledContents(true);
    tab->setPixmap(QPixmap(contact.Picture));
    tab->setToolTip(PlainText::Shown(contact.Name));
    tab->setProperty("ConferenceTab", 0);
    // SelectCallLine puts these selector indexes back when the line is chosen again; the second
    // input and the talkback source are put back for conference lines only.
    tab->setProperty("InputSource1", f.audioDeviceCb->currentIndex());
    tab->setProperty("InputSource2", 0);
    tab->setProperty("TalkbackSource", 0);
    tab->setProperty("Outgoing Codec", f.codecCb->currentIndex());

    auto *name = new QLabel(table);
    name->setFixedSize(36, 10);
    name->setAlignment(Qt::AlignHCenter);
    name->setStyleSheet(QString::fromLatin1(CallRules::NameLabelStyle));
    PlainText::AsWritten(name)->setText(CallRules::LineCaption(contact.Name));
    name->setToolTip(PlainText::Shown(contact.Name));
    name->setProperty("ProfileID", contact.Identity);
    name->setProperty("ProfilePort", contact.Port);
    // RemoveCallLine and ClearCallPage find out through this property which engine line the column
    // stands for.
    name->setProperty("BackendIndex", backendIndex);
    name->setProperty("ActivityStatus", true);

    const int n = table->columnCount();
    table->insertColumn(n);
    table->setColumnWidth(n, 36);
    // A cell widget can only be placed in an existing cell, so both rows have to be there before
    // the labels are set. Later lines find them already made.
    if (table->rowCount() < 2)
        table->setRowCount(2);
    table->setRowHeight(0, 36);
    table->setRowHeight(1, 13);
    table->setCellWidget(0, n, tab);
    table->setCellWidget(1, n, name);
    table->setCurrentCell(0, n);
    // Has to follow setCellWidget: the styling walks the table and would not reach a tab that is
    // not in it yet.
    StyleCallTabs(tab);
    PhoneAreaView = 1;
    CurrentCallColumn = n;

    auto *page = new CallPage(this, participants, hostMode, showMeters);
    // The map entry must exist before the page can be found by column, as CurrentCallPage and
    // SelectCallLine do.
    Calls.Lines.Bind(tab, page);
    if (CallVUMeterTimer)
        CallVUMeterTimer->start(Timings::ms(Timings::CallMeter));
    {
        QMutexLocker lock(&Calls.CallLineCountLock);
        QStackedWidget *stack = f.phoneAreaStackWidget;
        // Index 0 is the page shown when there are no calls, so a call page never goes before it:
        // a count of 0 gives position 1. The upper bound keeps a larger count from pointing past
        // the end of the stack.
        stack->insertWidget(qBound(1, Calls.CallLineCount, stack->count()), page);
        stack->setCurrentWidget(page);
    }
    StartLineWatch(page);
    TakeOverMirroredCall(page);
    return page;
}

void MainScreen::CloseShownReportWindows()
{
    // Closing runs the windows' own close work (the save question, stopping a
    // preview); a window that is not shown has nothing of it to do.
    if (const QWidget *manager = PlaylistManagerWindow(); manager && manager->isVisible())
        ClosePMDialog();
    const CPreviewOfflineReportProgress *preview = g_MainForm.pPreviewOfflineReportProgress;
    if (preview && preview->Dialog && preview->Dialog->isVisible())
        ClosePreviewDialog();
}

// The watch runs only when one of the two settings is 1, and a null page is ignored.
void MainScreen::StartLineWatch(CallPage *page)
{
    if (page && (m_nStlMode == 1 || m_nCallAutoReconnect == 1))
        page->LineWatchTimer->start(Timings::ms(Timings::LineWatch));
}

// --- Clearing and selecting -------------------------------------------------------

void MainScreen::StopReportWorkForLine(int backendIndex)
{
    // Decoding is stopped whichever line is being cleared; the feed threads below are stopped only
    // when they serve this line.
    if (m_DecodeAudioThread.isRunning())
        m_DecodeAudioThread.Stop();
    if (m_pDecodingTimer && m_pDecodingTimer->isActive())
        m_pDecodingTimer->stop();
    // The feed threads serve the line their binding names (a playlist's before its
    // first item reaches the send thread).
    const bool fedLine = backendIndex == g_SendRecordedDataThread.BackendIndex
                         || (m_PlaylistThread.isRunning() && PlaylistLineBound && backendIndex == PlaylistBackendIndex);
    if (!fedLine)
        return;
    // The playlist thread stops before the send thread, so it cannot hand a further item to a
    // sender that has already stopped.
    if (m_PlaylistThread.isRunning()) {
        m_PlaylistThread.Stop();
        ReleaseReportFeed(false);
    }
    if (g_SendRecordedDataThread.isRunning()) {
        g_SendRecordedDataThread.Stop();
        ReleaseReportFeed(true);
    }
}

// Takes a page out of the display and hands it over for deletion. Callers must not use the pointer
// afterwards. The map of lines is not touched, so the caller has to forget the tab or clear the
// map.
void MainScreen::DiscardCallPage(CallPage *page)
{
    if (!page)
        return;
    g_MainForm.phoneAreaStackWidget->removeWidget(page);
    // The page may live on for a while after this method, so the pointer is cleared by hand
    // instead of waiting for the page's destruction.
    if (Calls.MirroredPage == page)
        Calls.MirroredPage = nullptr;
    page->Retire();
    AfterWaits::Delete(page);
}

// Removes a line with its page, its report work and its column, then settles which line is shown
// next. A column without a page skips all that, but the check for an empty table and the reset of
// the pending incoming call still run.
void MainScreen::ClearCallPage(int column)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    QLabel *tab = CallLineMap::TabAt(table, column);
    if (CallPage *page = Calls.Lines.PageOf(tab)) {
        Calls.Lines.Forget(tab);
        DiscardCallPage(page);
        if (!f.addToCallApplyTb->isHidden()) {
            f.addToCallCancelTb->hide();
            f.addToCallApplyTb->hide();
        }
        if (!f.addToChatApplyTb->isHidden())
            CloseAddToChatPhoneBookMode();
        QLabel *name = CallLineMap::NameAt(table, column);
        // Activity and engine line are read while the name label is still in its cell; removing
        // the cell widgets gives the labels up for deletion.
        const bool wasActive = name && name->property("ActivityStatus").toBool();
        // Without a name label INT_MIN is passed in place of a line index, so that no ordinary
        // line's feed is matched and stopped.
        StopReportWorkForLine(name ? name->property("BackendIndex").toInt() : INT_MIN);
        table->removeCellWidget(0, column);
        table->removeCellWidget(1, column);
        table->removeColumn(column);
        {
            QMutexLocker lock(&Calls.CallLineCountLock);
            --Calls.CallLineCount;
        }
        if (Calls.CallLineCount != 0) {
            // Column 0 becomes current whichever column went. Its page is shown, but its call is
            // taken up again only when the removed line was the active one.
            CurrentCallColumn = 0;
            if (CallPage *first = Calls.Lines.PageAt(table, 0))
                f.phoneAreaStackWidget->setCurrentWidget(first);
            Calls.CurrentCallTab = CallLineMap::TabAt(table, 0);
            if (wasActive && m_nStlTransmitter != 1) {
                table->setCurrentCell(0, 0);
                // Force is needed here: CurrentCallColumn is already 0, and an unforced selection
                // of the current column returns before it sets the activity mark.
                SelectCallLine(true, 0);
            }
        } else {
            CurrentCallColumn = -1;
            f.phoneAreaStackWidget->setCurrentIndex(0);
            DisableReportPlayback();
        }
    }
    if (table->columnCount() == 0)
        ShowNoCallLines();
    Calls.PendingIncomingKind = 0;
}

// Clears a line and, for a conference, also drops its record and lowers the host count. Returns
// true only when a record was removed; an ordinary line, or a conference without a record, gives
// false.
bool MainScreen::RemoveLineAt(int column)
{
    QTableWidget *table = g_MainForm.callsTable;
    const QLabel *tab = CallLineMap::TabAt(table, column);
    // Name and kind are copied before ClearCallPage runs, because that call gives up the tab they
    // are stored on.
    const QString conference = tab ? tab->property("ConferenceIndex").toString() : QString();
    const bool conferenceLine = tab && tab->property("ConferenceTab").toInt() != 0;
    ClearCallPage(column);
    if (!conferenceLine)
        return false;
    for (int i = 0; i < Calls.ConferenceRecords.size(); ++i) {
        if (Calls.ConferenceRecords.at(i).Name != conference)
            continue;
        Calls.ConferenceRecords.removeAt(i);
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        // The count is not taken below 0, even if there are more records than counted conferences.
        if (Calls.HostConferenceCount > 0)
            --Calls.HostConferenceCount;
        return true;
    }
    return false;
}

// Puts the display into its state without calls: page 0 of the stack, no current column or tab,
// the strip hidden, and the caption counter back at 0.
void MainScreen::ShowNoCallLines()
{
    MainForm &f = g_MainForm;
    f.phoneAreaStackWidget->setCurrentIndex(0);
    CurrentCallColumn = -1;
    f.callsGroupBox_min->hide();
    f.callsTable->hide();
    Calls.CurrentCallTab = nullptr;
    {
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        Calls.ConferenceCaptionCounter = 0;
    }
    PhoneAreaView = 2;
}

// Makes a column the current call. Pressing the line that is already current only shows its page
// and style again, without touching the activity marks. A change clears the mark of the old line,
// waits, marks the new one and then puts its devices back. Force takes this longer way even for
// the current column, and leaves the add-to-call and add-to-chat buttons alone.
void MainScreen::SelectCallLine(bool force, int column)
{
    MainForm &f = g_MainForm;
    QTableWidget *table = f.callsTable;
    const int c = column;
    PhoneAreaView = 1;
    if (Calls.CurrentCallTab)
        Calls.CurrentCallTab->setStyleSheet(QString::fromLatin1(CallRules::CurrentTabStyle));
    if (!force) {
        if (!f.addToCallApplyTb->isHidden()) {
            f.addToCallCancelTb->hide();
            f.addToCallApplyTb->hide();
        }
        if (!f.addToChatApplyTb->isHidden())
            CloseAddToChatPhoneBookMode();
    }
    CallPage *page = Calls.Lines.PageAt(table, c);
    if (!force && c == CurrentCallColumn) {
        if (page)
            f.phoneAreaStackWidget->setCurrentWidget(page);
        if (QLabel *tab = CallLineMap::TabAt(table, c)) {
            tab->setStyleSheet(QString::fromLatin1(CallRules::CurrentTabStyle));
            Calls.CurrentCallTab = tab;
        }
        return;
    }
    // CurrentCallColumn still names the line being left, so it must not be changed before this
    // mark is cleared; that happens further down.
    if (QLabel *name = CallLineMap::NameAt(table, CurrentCallColumn))
        name->setProperty("ActivityStatus", false);
    // The engine is given time to put the left line on hold.
    BlockingWait::Pause(Timings::ms(Timings::CallLineSwitchPause));
    if (QLabel *name = CallLineMap::NameAt(table, c))
        name->setProperty("ActivityStatus", true);
    if (page)
        f.phoneAreaStackWidget->setCurrentWidget(page);
    f.phoneBookGroupBoxTitle->setText(QStringLiteral("Current Call"));
    CurrentCallColumn = c;
    QLabel *tab = CallLineMap::TabAt(table, c);
    StyleCallTabs(tab);
    // A column without a tab has no stored devices to put back. By now the styling has already
    // turned all tabs plain and cleared the current one.
    if (!tab)
        return;
    QComboBox *input = f.audioDeviceCb;
    input->setCurrentIndex(tab->property("InputSource1").toInt());
    input->setToolTip(PlainText::Shown(input->currentText()));
    input->setProperty("Current_Device", input->currentIndex());
    f.codecCb->setCurrentIndex(tab->property("Outgoing Codec").toInt());
    // Only a conference line gets its second input and talkback source back; other lines leave
    // both selectors as they are.
    if (tab->property("ConferenceTab").toInt() != 0 && page) {
        page->m_pInputSource2Combo->setCurrentIndex(tab->property("InputSource2").toInt());
        AudioCaptureDeviceSelection2(page->m_pInputSource2Combo->currentText(), true);
        f.TalkbackDeviceCb->setCurrentIndex(tab->property("TalkbackSource").toInt());
        AudioCaptureDeviceSelection3(f.TalkbackDeviceCb->currentText());
    }
}

void MainScreen::EmitOnCallSelection(int, int column)
{
    // The line is the pressed one: folding the strip below hides the table in
    // the middle of the press, and its current cell is no longer that line's.
    if (PhoneAreaView == 2) {
        // Set to 1 before the toggle runs, so that the panel is treated as expanded and gets
        // folded whatever its property said before.
        g_MainForm.qOpenedCallsDisplayMinimizeTb->setProperty("IsExpanded", 1);
        ExpandCollapseCallsDisplayPanel();
    }
    SelectCallLine(false, column);
}

// Does not remove the line itself: it leaves the request in PendingRemovedLine, stops the meter
// timer and then looks whether the line exists. If no line matches, the request is withdrawn by
// setting it to -1.
void MainScreen::RemoveCallLine(int backendIndex)
{
    {
        QMutexLocker lock(&Calls.PendingRemovalLock);
        Calls.PendingRemovedLine = backendIndex;
    }
    if (CallVUMeterTimer && CallVUMeterTimer->isActive()) {
        CallVUMeterTimer->stop();
        BlockingWait::Pause(1);
    }
    QTableWidget *table = g_MainForm.callsTable;
    bool found = false;
    for (int c = 0; c < table->columnCount() && !found; ++c) {
        QLabel *name = CallLineMap::NameAt(table, c);
        QLabel *tab = CallLineMap::TabAt(table, c);
        if (!name || !tab)
            return;
        // A single call matches by its name label. For a conference line the members' indexes are
        // searched in the conference records, where they are kept as text, so 12 is looked up as
        // "12".
        found = name->property("BackendIndex").toInt() == backendIndex;
        if (!found && tab->property("ConferenceTab").toInt() != 0) {
            for (const ConfCallParticipant &r : Calls.ConferenceRecords)
                found = found || r.BackendIndexes.contains(QString::number(backendIndex));
        }
    }
    if (!found) {
        QMutexLocker lock(&Calls.PendingRemovalLock);
        Calls.PendingRemovedLine = -1;
    }
}

// --- The engine's call and the display --------------------------------------------

void MainScreen::ResetCallDisplay()
{
    // Clears what is displayed of the engine's call, not the lines: stops the meters, drops a page
    // that belongs to no line, and returns to page 0 of the stack.
    MainForm &f = g_MainForm;
    if (CallVUMeterTimer && CallVUMeterTimer->isActive())
        CallVUMeterTimer->stop();
    // A page of its own goes; a line's page stays with its line until the
    // engine's call has ended (a call put on hold is not over).
    if (OwnMirroredPage()) {
        DropOwnMirroredPage();
        Calls.MirroredCall.reset();
        for (QWidget *button : {f.addToCallCancelTb, f.addToCallApplyTb, f.addToChatCancelTb, f.addToChatApplyTb})
            button->hide();
    }
    f.phoneAreaStackWidget->setCurrentIndex(0);
    PhoneAreaView = 2;
}

void MainScreen::ResetCallAndChatState()
{
    ::CallAvailable = 1;
    ::ChatAvailable = 1;
    ChatPageOpen = false;
    CoverFrameSuppressed = true;
    Calls.CompactViewFlag = false;
    // Whatever timer runs: logout has stopped the meters' timer by now, and the
    // engine's call shown on a page of its own goes with the sign-in all the same.
    ResetCallDisplay();
    // The lines go with the sign-in: their pages, their records and counters.
    for (CallPage *page : Calls.Lines.Pages())
        DiscardCallPage(page);
    // Comes after the pages are discarded, because the list of pages is drawn from this map.
    // Clearing it first would leave them in the stack.
    Calls.Lines.Clear();
    Calls.MirroredCall.reset();
    Calls.EngineCallReplaced = false;
    Calls.CallReadOwed = 0;
    CurrentCallColumn = -1;
    Calls.CurrentCallTab = nullptr;
    Calls.ConferenceRecords.clear();
    Calls.PendingIncomingKind = 0;
    Calls.PendingCallerIndex = -1;
    {
        // Each counter is set under its own lock and the locks are taken one after another, never
        // nested, so no lock order has to be kept.
        QMutexLocker lock(&Calls.PendingRemovalLock);
        Calls.PendingRemovedLine = -1;
    }
    {
        QMutexLocker lock(&Calls.HostConferenceCountLock);
        Calls.HostConferenceCount = 0;
    }
    {
        QMutexLocker lock(&Calls.ConferenceCaptionLock);
        Calls.ConferenceCaptionCounter = 0;
    }
}

// Writes one status to all tiles of the page showing the engine's call. Nothing happens while
// another view has the phone area or no such page exists.
void MainScreen::UpdateCallPageStatus(const QString &participantStatus, const QString &incomingCodec)
{
    CallPage *page = Calls.MirroredPage;
    if (PhoneAreaView != 1 || !page)
        return;
    QTableWidget *tiles = page->m_pParticipantsTable;
    for (int r = 0; r < tiles->rowCount(); ++r) {
        for (int c = 0; c < tiles->columnCount(); ++c) {
            if (auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c)))
                tile->GetStatusLabel()->setText(participantStatus);
        }
    }
    // The label is written only when its text differs, which spares a repaint on repeated calls
    // with the same codec.
    if (page->m_pIncomingCodecLabel->text() != incomingCodec)
        page->m_pIncomingCodecLabel->setText(incomingCodec);
}

// --- The talkback shortcut and the page teardown -------------------------------

void MainScreen::TalkbackShortcut()
{
    // Acts in two steps: with the talkback panel folded, the first press only opens it, and the
    // next one switches the talkback check box. On page 0 of the stack, where no call is shown, a
    // press does nothing.
    MainForm &f = g_MainForm;
    if (f.phoneAreaStackWidget->currentIndex() == 0)
        return;
    if (f.qTalkbackPanelMinimizeTb->property("IsExpanded").toInt() != 0) {
        if (TalkbackCheckBox)
            TalkbackCheckBox->setChecked(!TalkbackCheckBox->isChecked());
        return;
    }
    f.TalkbackmainHeader->setFixedHeight(140);
    f.qTalkbackPanelMinimizeTb->setIcon(QIcon(QStringLiteral(":/ORVI/Images/collapse.png")));
    f.qTalkbackPanelMinimizeTb->setProperty("IsExpanded", 1);
    for (QWidget *w : {static_cast<QWidget *>(TalkbackOutputGroupBox), static_cast<QWidget *>(TalkbackInputGroupBox),
                       static_cast<QWidget *>(TalkGroupBox), static_cast<QWidget *>(TalkbackCheckBox)}) {
        if (w)
            w->show();
    }
}

namespace {

// A closing page's buffer-statistics windows: a window stays only while the
// current line is a hosted conference whose page (this one, being rebuilt) still
// shows the window's participant.
void ClosePageStatistics(MainScreen *w, CallPage *page)
{
    QTableWidget *table = g_MainForm.callsTable;
    QLabel *tab = CallLineMap::TabAt(table, CurrentCallColumn);
    const bool hostedConference = w->Calls.CallLineCount > 0 && PhoneAreaView != 2 && tab
                                  && tab->property("ConferenceTab").toInt() != 0 && tab->property("IsHost").toInt() != 0;
    // Taken by reference, so that clearing the pointer below empties the entry in the window's own
    // list.
    for (QPointer<CBufferStatistics> &dialog : w->Calls.BufferStatisticsDialogs) {
        if (!dialog)
            continue;
        bool keep = false;
        QTableWidget *tiles = page->m_pParticipantsTable;
        // Outside a hosted conference the loop does not run, keep stays false, and every open
        // statistics window is closed.
        for (int r = 0; hostedConference && tiles && r < tiles->rowCount(); ++r) {
            for (int c = 0; c < tiles->columnCount(); ++c) {
                auto *tile = dynamic_cast<ConferenceParticipantWidget *>(tiles->cellWidget(r, c));
                keep = keep
                       || (tile && tile->GetIncomingCodecCombo()->property("SIPID").toString() == dialog->m_participant);
            }
        }
        if (keep)
            continue;
        if (dialog->isVisible())
            dialog->close();
        // The pointer is read again after close(): a window that deleted itself on closing reads
        // as null here, and deleting null does nothing.
        delete dialog.data();
        dialog = nullptr;
    }
}

}

// Gives code without access to the window three entry points into it. The first two look the
// window up on each call and do nothing, or return an empty list, when it is gone. The teardown
// hook holds the window itself and is therefore cleared in the CallState destructor.
void MainScreen::InstallCallHooks()
{
    ShellHooks::ExpandCurrentCallPage = [] {
        if (MainScreen *w = existingInstance())
            w->TalkbackShortcut();
    };
    // A file dropped on a conference's page goes to the people of its record,
    // found by the name its line's tab carries; a line without a record has no
    // one to offer.
    CallLink::ConferenceRecordIds = [](const QString &conference) {
        MainScreen *w = existingInstance();
        const ConfCallParticipant *record = w ? w->ConferenceRecord(conference) : nullptr;
        return record ? record->Identities : QStringList();
    };
    CallPage::WindowTeardown = [this](CallPage *page) {
        for (QWidget *group : {static_cast<QWidget *>(TalkbackOutputGroupBox),
                               static_cast<QWidget *>(TalkbackInputGroupBox), static_cast<QWidget *>(TalkGroupBox)}) {
            if (group)
                group->hide();
        }
        MainForm &f = g_MainForm;
        if (f.TalkbackmainHeader) {
            // Folds the talkback panel to 15 pixels and resets its mark, so the next
            // TalkbackShortcut opens it again to 140.
            f.TalkbackmainHeader->setFixedHeight(15);
            f.TalkbackmainHeader->hide();
        }
        if (f.qTalkbackPanelMinimizeTb) {
            f.qTalkbackPanelMinimizeTb->setIcon(QIcon(QStringLiteral(":/ORVI/Images/expand.png")));
            f.qTalkbackPanelMinimizeTb->setProperty("IsExpanded", 0);
        }
        if (page->m_pParticipantsTable)
            ClosePageStatistics(this, page);
        if (Calls.RestoreSipAccountOnPageClose && LoginState == 1) {
            QString state;
            {
                QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
                // Copied out under the lock, so that the pause below does not keep the status
                // thread waiting.
                state = g_GetCurrentStatusThread.m_strCallState;
            }
            // When the engine's call has not ended yet, the SIP account is restored only after a
            // pause; for an ended call it is restored at once.
            if (!CallRules::EngineCallEnded(state))
                BlockingWait::Pause(Timings::ms(Timings::SipAccountRestorePause));
            RestoreSipAccount();
        }
    };
}

// --- The phonebook view toggle ------------------------------------------------------

void MainScreen::ToggleMode()
{
    // Flips the compact view and carries the change to every phonebook row. Turning it on shows
    // the check boxes; turning it off shows the chat and call buttons and hides the boxes. A row
    // may lack some of these widgets, hence the null checks.
    PhonebookRowCounter = 0;
    Calls.CompactViewFlag = !Calls.CompactViewFlag;
    for (const PhonebookRowWidgets &row : PhonebookRows) {
        QWidget *first[] = {row.chatButton, row.callButton};
        QWidget *boxes[] = {row.chatCheckBox, row.callCheckBox};
        if (Calls.CompactViewFlag) {
            for (QWidget *box : boxes) {
                if (box)
                    box->show();
            }
        } else {
            for (QWidget *w : first) {
                if (w)
                    w->show();
            }
            for (QWidget *box : boxes) {
                if (box)
                    box->hide();
            }
        }
    }
}
