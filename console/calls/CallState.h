#pragma once
#include "CallRules.h"
#include "ConferenceRules.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

class CallPage;
class CBufferStatistics;
class QLabel;
class QTableWidget;
class QThread;

// Which call page belongs to which call line. A call line is one column of the
// calls table (its tab label in row 0, its name label in row 1); its page sits
// somewhere in the phone area's stack. Lines and pages are found through this map,
// never by their position in the stack, so a page inserted or removed elsewhere
// (the mirrored call, a recording bar, a chat page) cannot shift them.
class CallLineMap
{
public:
    void Bind(QLabel *tab, CallPage *page);
    void Forget(const QLabel *tab);
    // The page of the line whose tab is `tab`, null when none.
    CallPage *PageOf(const QLabel *tab) const;
    // The line's tab and name labels of column `column` of `table` (null when absent).
    static QLabel *TabAt(const QTableWidget *table, int column);
    static QLabel *NameAt(const QTableWidget *table, int column);
    CallPage *PageAt(const QTableWidget *table, int column) const { return PageOf(TabAt(table, column)); }
    // The column whose line owns `page`, -1 when none.
    int ColumnOf(const QTableWidget *table, const CallPage *page) const;
    // Every page that belongs to a line.
    QList<CallPage *> Pages() const;
    void Clear() { m_lines.clear(); }
    // The line of `tab` stands for a call the engine took (it placed the line's
    // call, or its call was shown on the line's page): the line ends when the
    // engine holds no call any more.
    void MarkEngineCall(const QLabel *tab);
    bool EngineCall(const QLabel *tab) const;
    // The line's call is placed and has not been shown on its page yet (it may
    // ring first): another call the engine shows taken meanwhile is not it.
    void MarkPlacedCall(const QLabel *tab);
    bool AwaitsCall(const QLabel *tab) const;

private:
    struct Line {
        QPointer<CallPage> page;
        bool engineCall = false;
        bool awaitsCall = false;
    };
    QHash<const QLabel *, Line> m_lines;
};

// The call state the main window keeps between calls. Each counter has its own
// lock, taken for one change (ConferenceCaptionLock may be taken inside
// CallLineCountLock, nothing else nests). GUI thread only, apart from the locks'
// readers named at each field.
//
// The call settings are the window's settings members: StlStudio m_nStlMode,
// StlTransmitter m_nStlTransmitter, CallType m_nCallType, CallTypeDialog
// m_nCallTypeDialog, CallAutoReconnect m_nCallAutoReconnect, AutoReconnect
// m_nAutoReconnect (AutoReconnectLock m_csReconnect), AutoDial m_nAutoDial,
// AutoAnswer m_nAutoAns, CallAsHost m_bHostCall; the call-line copy
// CallAudioSettings is m_pSavedAudioSettings. The timers are the window's:
// PostLoginTimer m_pLocalIpTimer, AutoDialTimer m_pAutoDialTimer, ReconnectTimer
// m_pReconnectCallTimer, ReconnectParticipantTimer m_pReconnectParticipantTimer,
// SwitchLoginModeTimer m_pSwitchLoginModeTimer, InterfaceCheckTimer
// m_pNetworkInterfaceTimer, CallMeterTimer CallVUMeterTimer.
struct CallState {
    CallState() = default;
    ~CallState();
    CallState(const CallState &) = delete;
    CallState &operator=(const CallState &) = delete;

    // Call lines: their number (0..8) and the current one's tab (its column is
    // the console-wide CurrentCallColumn, ViewState.h).
    int CallLineCount = 0;
    QRecursiveMutex CallLineCountLock;
    QPointer<QLabel> CurrentCallTab;
    CallLineMap Lines;

    // The page the engine's current call is mirrored on: the page of the line
    // that made the call, or a page of its own when no line stands for it. The
    // call's description is kept for a line built after it.
    QPointer<CallPage> MirroredPage;
    std::optional<ConferenceRules::CallStateRecord> MirroredCall;
    // The engine took a new call: its call state may stay "On Call" throughout,
    // so the next poll that reports "On Call" asks for the description again.
    bool EngineCallReplaced = false;
    // The engine's call could not be read ("14" refused, cut or unanswered) at
    // this exchange: a status it gives after it, still "On Call", reads it
    // again. 0: none owed.
    quint64 CallReadOwed = 0;

    // Conferences.
    int HostConferenceCount = 0;          // at most 2
    QRecursiveMutex HostConferenceCountLock;
    int ConferenceCaptionCounter = 0;     // numbers the "Conf" captions
    QRecursiveMutex ConferenceCaptionLock;
    QList<ConfCallParticipant> ConferenceRecords;
    // The name the next conference line is given; empty unless a conference
    // start from a ConfCallUsers value set it.
    QString PendingConferenceName;

    // Engine index of the line whose removal is pending, -1 when none.
    int PendingRemovedLine = -1;
    QRecursiveMutex PendingRemovalLock;

    // An incoming call waiting for its answer: 0 none, 1 single call, 2 conference,
    // and the caller's phonebook position (-1 not in the phonebook).
    int PendingIncomingKind = 0;
    int PendingCallerIndex = -1;
    // The participants of a pending incoming conference (the conference part sets them).
    QStringList PendingConferenceParticipants;

    // Set once an outgoing single call started while the reconnect timer ran; the
    // line watch and the end-call question stay idle from then on.
    bool ReconnectSuppressed = false;
    QRecursiveMutex ReconnectSuppressedLock;
    // The participants of the conference whose participant the watch dropped last.
    QStringList ReconnectParticipantIds;
    // The ConferenceTab of the line CloseFlap looked at last.
    int ClosedFlapConferenceTab = 0;

    // The local interface address of a fixed-IP call and the own address the
    // console's LAN messages carry (at most 15 characters each).
    QString LocalInterfaceAddress;
    QString OwnLanAddress;

    // One buffer-statistics window per tile position.
    enum { BufferStatisticsSlots = 8 };
    QPointer<CBufferStatistics> BufferStatisticsDialogs[BufferStatisticsSlots];
    // The reporter's own statistics window; nothing opens it.
    QPointer<CBufferStatistics> ReporterStatisticsDialog;

    // The phonebook rows show their selection boxes.
    bool CompactViewFlag = false;
    // Guards the server account's return when a page closes; nothing sets it.
    bool RestoreSipAccountOnPageClose = false;

    // The line watch's probes and the end-of-call notices still on their way; each
    // ends within the peer connect limit.
    QList<QPointer<QThread>> PeerThreads;
};
