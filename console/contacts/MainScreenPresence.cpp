// Presence: the operator's own (the Status menus, "24$"), the contacts' (the
// status poll's presence list, mapped by the presence thread and painted every
// 2 s), the chat and call availability, and the rest of the status poll.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CVUMeter.h"
#include "ContactRowWidgets.h"
#include "ContactRules.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"
#include "PhonebookWidgets.h"
#include "Timings.h"
#include "ViewState.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMutexLocker>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace ContactRules;

namespace {

// The own-presence choice: button first, then the menus, then the engine; the
// presence is stored only once the engine has taken it.
void ChooseOwnPresence(MainScreen *w, int code)
{
    const PresenceLook look = LookOf(code);
    g_MainForm.hostOnlineStatusTb->setIcon(QIcon(look.icon));
    g_MainForm.hostOnlineStatusTb->setToolTip(look.ownToolTip);
    if (w->LocalLoginMode) {
        if (code == Online || code == OnCall) {
            for (QAction *a : {w->StatusMenuLoginToServerAction, w->StatusSubmenuLoginAction}) {
                if (a)
                    a->setEnabled(true);
            }
        }
        return;
    }
    QAction *const menu[][2] = {
        {w->StatusMenuInvisibleAction, w->StatusSubmenuInvisibleAction},
        {w->StatusMenuOnlineAction, w->StatusSubmenuOnlineAction},
        {w->StatusMenuBusyAction, w->StatusSubmenuBusyAction},
        {w->StatusMenuOnCallAction, w->StatusSubmenuOnCallAction},
    };
    for (int c = Invisible; c <= OnCall; ++c) {
        for (QAction *a : menu[c]) {
            if (a)
                a->setEnabled(c != code);
        }
    }
    if (!EngineCommand::Send(EngineCommand::SetPresence(code)).accepted())
        return;   // the engine's refusal or the connection failure has been shown
    {
        QMutexLocker lock(&w->m_csPresenceStatus);
        OwnPresenceCode = char('0' + code);
    }
    w->m_nCurrentStatus = code;
}

// The settings panel as start-up lays it out: the codec row (incoming, outgoing)
// over the device row (input, on air). A call display compacts it.
void RestoreSettingsPanel()
{
    MainForm &f = g_MainForm;
    QLayout *column = f.radioStationSettingsGb->layout();
    QBoxLayout *codecRow = column ? qobject_cast<QBoxLayout *>(column->itemAt(0) ? column->itemAt(0)->layout() : nullptr)
                                  : nullptr;
    QBoxLayout *deviceRow = column ? qobject_cast<QBoxLayout *>(column->itemAt(1) ? column->itemAt(1)->layout() : nullptr)
                                   : nullptr;
    if (codecRow && deviceRow) {
        QWidget *const frames[] = {f.incomingCodecFrame, f.outgoingCodecFrame, f.inputDevice1Frame,
                                   f.outputDeviceFrame};
        for (QWidget *frame : frames) {
            codecRow->removeWidget(frame);
            deviceRow->removeWidget(frame);
        }
        codecRow->addWidget(f.incomingCodecFrame);
        codecRow->addWidget(f.outgoingCodecFrame);
        deviceRow->addWidget(f.inputDevice1Frame);
        deviceRow->addWidget(f.outputDeviceFrame);
    }
    f.radioStationSettingsGb->setFixedHeight(100);
    f.incomingCodecFrame->show();
    f.outputDeviceFrame->show();
}

}

void MainScreen::OnlineStatus() { ChooseOwnPresence(this, Online); }
void MainScreen::BusyStatus() { ChooseOwnPresence(this, Busy); }
void MainScreen::InvisibleStatus() { ChooseOwnPresence(this, Invisible); }
void MainScreen::OnCallStatus() { ChooseOwnPresence(this, OnCall); }

void MainScreen::CreateAvailabilityActions()
{
    const struct {
        QAction *MainScreen::*member;
        const char *text;
        const char *icon;
        const char *toolTip;
        void (MainScreen::*slot)();
    } rows[] = {
        {&MainScreen::ChatAvailableAction, "Available for Chat", "ChatChecked.png", "Available",
         &MainScreen::ChatAvailable},
        {&MainScreen::ChatNotAvailableAction, "Not Available for Chat", "ChatUnchecked.png", nullptr,
         &MainScreen::ChatNotAvailable},
        {&MainScreen::CallAvailableAction, "Available for Call", "CallChecked.png", "Available",
         &MainScreen::CallAvailable},
        {&MainScreen::CallNotAvailableAction, "Not Available for Call", "CallUnchecked.png", nullptr,
         &MainScreen::CallNotAvailable},
    };
    for (const auto &r : rows) {
        auto *action = new QAction(QIcon(QStringLiteral(":/ORVI/Images/") + QLatin1String(r.icon)),
                                   tr(r.text), this);
        if (r.toolTip)
            action->setToolTip(QString::fromLatin1(r.toolTip));
        connect(action, &QAction::triggered, this, r.slot);
        this->*r.member = action;
    }
}

void MainScreen::CreateAvailabilityMenus()
{
    // On the menu bar that is never shown: nothing offers these to the operator.
    StatusMenuBar.addMenu(tr("ChatStatus"))->addActions({ChatAvailableAction, ChatNotAvailableAction});
    StatusMenuBar.addMenu(tr("CallStatus"))->addActions({CallAvailableAction, CallNotAvailableAction});
}

void MainScreen::ChatAvailable() { ::ChatAvailable = 1; }
void MainScreen::ChatNotAvailable() { ::ChatAvailable = 0; }
void MainScreen::CallAvailable() { ::CallAvailable = 1; }
void MainScreen::CallNotAvailable() { ::CallAvailable = 0; }

void PresenceThread::run()
{
    while (LoginState == 1 && !StopRequested()) {
        QStringList presence;
        {
            QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
            presence = g_GetCurrentStatusThread.m_presence;
        }
        MainScreen *w = MainScreen::existingInstance();
        if (!w)
            return;
        if (!presence.isEmpty()) {
            // The GUI thread adds and removes contacts meanwhile: their ids are
            // copied under the lock it writes them under.
            QStringList bareIds;
            {
                QMutexLocker lock(w->GetPresenceLock());
                for (const friendsProfile &c : w->PhonebookContacts) {
                    const QString id = BareId(c.Identity);
                    bareIds << (id.isEmpty() ? QStringLiteral("-1") : id);
                }
            }
            const QHash<QString, int> updates = PresenceUpdates(presence, bareIds);
            if (!updates.isEmpty()) {
                QMutexLocker lock(w->GetPresenceLock());
                for (auto it = updates.cbegin(); it != updates.cend(); ++it)
                    w->PresenceMap.insert(it.key(), it.value());
            }
        }
        // One wait for the whole period: logout and shutdown end it through the
        // stop request.
        if (!Pause(Timings::ms(Timings::PresencePoll)))
            return;
    }
}

void MainScreen::GetPresenceShow()
{
    if (LocalLoginMode)
        return;
    QTableWidget *table = g_MainForm.qPhonebookTable;
    bool refilter = false;
    for (int i = 0; i < PhonebookContacts.size() && i < PhonebookRows.size(); ++i) {
        const friendsProfile &contact = PhonebookContacts[i];
        const QString id = BareId(contact.Identity);
        int code = Invisible;
        {
            QMutexLocker lock(GetPresenceLock());
            code = PresenceMap.value(id, Invisible);
        }
        if (code < Invisible || code > OnCall)
            code = Invisible;
        bool fixedIpOnline = false;
        if (code == Invisible) {
            for (const FixedIpContact &c : FixedIpContacts)
                fixedIpOnline = fixedIpOnline || c.Address == id;
        }
        const PresenceLook look = LookOf(fixedIpOnline ? Online : code);
        QTableWidget *rowTable = PhonebookRows[i].rowTable;
        QWidget *current = rowTable->cellWidget(0, 0);
        // An unchanged row keeps its label: one map lookup per contact and pass.
        // A changed one gets the new icon and tip on the label it has, which
        // belongs to the same contact; a new label only where it has none.
        if (!current || current->toolTip() != look.rowToolTip) {
            auto *label = dynamic_cast<ButtonLabelForPhonebookSelect *>(current);
            if (label && label->GetContactId() == contact.Identity && label->GetContactPort() == contact.Port) {
                label->setPixmap(QPixmap(look.icon));
                label->setToolTip(look.rowToolTip);
            } else {
                rowTable->setCellWidget(0, 0, PhonebookWidgets::StatusLabel(this, contact, look));
            }
        }
        if (HideOfflineContacts != 1)
            continue;
        if (code == Online) {
            if (m_nStlMode == 1)
                refilter = true;
            else
                table->showRow(i);
        } else if (code == Invisible) {
            // Hidden by what the server reports, also a fixed-IP contact shown online.
            table->hideRow(i);
        }
    }
    if (refilter)
        FilterPhonebookByAutoDialList();
}

void MainScreen::GetStatus()
{
    // The sign-in the engine ended leaves nothing to show.
    if (SettleLateCommands())
        return;
    int level = 0;
    QString callState, participantStatus, incomingCodec, outgoingCodec;
    quint64 stateExchange = 0;
    {
        QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
        level = g_GetCurrentStatusThread.m_nLevel[0];
        callState = g_GetCurrentStatusThread.m_strCallState;
        stateExchange = g_GetCurrentStatusThread.m_exchange;
        participantStatus = g_GetCurrentStatusThread.m_strCodec;
        incomingCodec = g_GetCurrentStatusThread.m_strStatus5;
        outgoingCodec = g_GetCurrentStatusThread.m_strStatus6;
    }
    if (m_pLevelMeter)
        m_pLevelMeter->SetLevel(level);

    // Following the engine is not the operator's choice: no codec command goes out.
    // Most polls find the selector already showing it: no search of its list then.
    QComboBox *codec = g_MainForm.codecCb;
    if (codec->currentText() != outgoingCodec) {
        const int entry = codec->findText(outgoingCodec, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0 && entry != codec->currentIndex())
            codec->setCurrentIndex(entry);
    }

    const QString onCall = QStringLiteral("On Call");
    // A call the engine took while it reported a call already is mirrored too,
    // although its state may not have changed between two polls.
    const bool callReplaced = callState == onCall && Calls.EngineCallReplaced;
    // A call whose read told nothing is read again by a status given since.
    const bool readOwed = callState == onCall && Calls.CallReadOwed != 0;
    if (callState != LastEngineCallState || callReplaced || (readOwed && stateExchange > Calls.CallReadOwed)) {
        const QString previous = LastEngineCallState;
        // Taken before the wait below, whose event loop runs this slot again.
        LastEngineCallState = callState;
        if (callState != onCall) {
            Calls.CallReadOwed = 0;
            // The engine's calls are over: so are the lines that stood for them.
            // Only a call the engine was in can end (not the first poll's "Idle").
            if (CallRules::EngineCallEnded(callState) && !previous.isEmpty() && !CallRules::EngineCallEnded(previous))
                EndEngineCallLines();
            if (CallVUMeterTimer && CallVUMeterTimer->isActive())
                ResetCallDisplay();
            if (g_MainForm.incomingCodecFrame->isHidden())
                RestoreSettingsPanel();
        } else {
            Calls.EngineCallReplaced = false;
            QStringList calls;
            LoadCallPage(calls);
            WaitForPhonebookLoad();
            // The console ended during the wait: no page is built for the call.
            if (ShutdownStarted)
                return;
            if (LoginState == 1)
                RestoreCallPage(calls);
        }
    }
    // A late START's line goes by the call its page shows: not before it is read.
    if (!(callState == onCall && Calls.CallReadOwed != 0))
        SettleLateCallLine(callState, stateExchange);
    if (callState == onCall)
        UpdateCallPageStatus(participantStatus, incomingCodec);
}
