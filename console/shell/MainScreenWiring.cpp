// The main window's signal and slot connections.
//
// Every connection names the window's slot by name and is made only when the
// window has that slot (MainScreen::ConnectToWindow), so the features add their
// slots to MainScreen and the wiring below reaches them without further edits.
//
// Waiting for the parts of the console that are not built yet. Their rows are
// in place and connect as soon as the slot exists:
//   calls (console/calls):      OnConnectPressed, OnDisconnectPressed (incoming-call
//       frame, connectTb, disconnectTb), SetAutoReconnectMode, EmitOnCallSelection,
//       CloseAddToCallPhoneBookMode, AddToCall, CurrentDisplayPageChanged,
//       OnCallTypeSelectionOK, OnCallTypeSelectionClose, SetCallAutoReconnectMode,
//       OnTalkbackCB (TALK box, SetUpLayout); timers AutoDialSelectedList,
//       ReconnectCall, ReconnectParticipant
//   contacts and chat (console/contacts): AdjustChatArea, OnChatSelection,
//       CloseAddToChatPhoneBookMode, AddToChat; timer SetPIP
//   settings (console/settings): ExpandCollapseSettingsPanel, ExpandCollapseTalkbackPanel,
//       ExpandCollapseCallsDisplayPanel, OnSettings ("Options"),
//       SetStyleSheetOnButton (request-ID form); timer UpdateNetworkInterface
//
// Waiting for their senders (rows to add here once the dialog classes exist):
//   server management dialog CManageServersDialog: created by CreateStartupObjects
//
// Operations of the small widgets (ShellHooks) still unset: ExpandCurrentCallPage,
// SendFileByDragDropOnCallWindow (calls);
// DispatchFileDrop, SendFileByDragDropOnChatWindow, SendChatMessageOnReturn
// (contacts and chat);
// SeekPreviewByThumb (reports).

#include "AcceptanceFrame.h"
#include "AccountForms.h"
#include "CallTypeSelectionForm.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "WindowWiring.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

QMetaMethod FindReceiverSlot(const QMetaObject *receiver, const QMetaMethod &signal, const char *slotName)
{
    QMetaMethod best;
    const QByteArray name(slotName);
    for (int i = 0; i < receiver->methodCount(); ++i) {
        const QMetaMethod m = receiver->method(i);
        if (m.methodType() != QMetaMethod::Slot || m.name() != name)
            continue;
        if (!QMetaObject::checkConnectArgs(signal, m))
            continue;
        if (!best.isValid() || m.parameterCount() > best.parameterCount())
            best = m;
    }
    return best;
}

bool MainScreen::ConnectToWindow(QObject *sender, const char *signal, const char *slotName, bool direct)
{
    if (!sender)
        return false;
    const QMetaObject *mo = sender->metaObject();
    const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    if (index < 0)
        return false;
    const QMetaMethod sig = mo->method(index);
    const QMetaMethod slot = FindReceiverSlot(metaObject(), sig, slotName);
    if (!slot.isValid())
        return false;
    const auto type = Qt::ConnectionType((direct ? Qt::DirectConnection : Qt::AutoConnection) | Qt::UniqueConnection);
    return bool(QObject::connect(sender, sig, this, slot, type));
}

QVector<WindowConnection> WindowConnections(MainScreen *w)
{
    MainForm &f = g_MainForm;
    AcceptanceFrame *frame = f.pAcceptanceFrame;
    EditProfileForm *profile = f.pEditProfileForm;
    EditPhonebookForm *phonebook = f.pEditPhonebookForm;
    CallTypeSelectionForm *callType = f.pCallTypeSelectionForm;
    const bool direct = true, automatic = false;
    return {
        // Tray icon.
        {w->m_pTrayIcon, "activated(QSystemTrayIcon::ActivationReason)", "IconActivated", automatic},
        {w->m_pTrayIcon, "messageClicked()", "TrayIconMessageClosed", automatic},
        // Incoming-call frame: the Field Reporter choice switches Auto Reconnect.
        {frame ? frame->AcceptButton() : nullptr, "clicked()", "OnConnectPressed", direct},
        {frame ? frame->RejectButton() : nullptr, "clicked()", "OnDisconnectPressed", direct},
        {frame ? frame->FieldReporterChoice() : nullptr, "toggled(bool)", "SetAutoReconnectMode", automatic},
        // Login page links.
        {f.idCreationLabel, "linkActivated(QString)", "RequestUserID", direct},
        {f.forgotPasswordLbl, "linkActivated(QString)", "ForgotPasswordLink", direct},
        {f.findServersLabel, "linkActivated(QString)", "ServerManagement", direct},
        // Title bar.
        {f.closeAppTb, "clicked()", "ApplicationShutdown", automatic},
        {f.minimizeAppTb, "clicked()", "showMinimized1", automatic},
        // Phone area.
        {f.phonebookTb, "clicked()", "ShowPhonebook", automatic},
        {f.chatsGroupBox_min, "toggled(bool)", "AdjustChatsGroupBoxMin", automatic},
        {f.currentChatGroupBox, "toggled(bool)", "AdjustChatArea", automatic},
        {f.addContactTb, "clicked()", "AddName", automatic},
        {f.searchTextTb, "clicked()", "ShowSearchTextField", automatic},
        {f.closeSearchTb, "clicked()", "CloseSearchArea", automatic},
        {f.searchText, "textChanged(QString)", "BoxTextChanged", automatic},
        {f.callsTable, "cellPressed(int,int)", "EmitOnCallSelection", direct},
        {f.chatsTable, "cellPressed(int,int)", "OnChatSelection", direct},
        {f.connectTb, "clicked()", "OnConnectPressed", direct},
        {f.disconnectTb, "clicked()", "OnDisconnectPressed", direct},
        {f.UserNameToolButton, "clicked()", "OnUserNamePressed", direct},
        {f.editProfileToolButton, "clicked()", "OnEditProfileDialogOK", direct},
        {f.currentChatMinTb, "clicked()", "AdjustChatArea", direct},
        {f.addToCallCancelTb, "clicked()", "CloseAddToCallPhoneBookMode", automatic},
        {f.addToCallApplyTb, "clicked()", "AddToCall", automatic},
        {f.addToChatCancelTb, "clicked()", "CloseAddToChatPhoneBookMode", automatic},
        {f.addToChatApplyTb, "clicked()", "AddToChat", automatic},
        {f.phoneAreaStackWidget, "currentChanged(int)", "CurrentDisplayPageChanged", automatic},
        // Login (Return in the user-name and server boxes: the key filter).
        {f.loginTb, "clicked()", "LogIn", automatic},
        {f.passwdLineEdit, "returnPressed()", "LogIn", automatic},
        {f.serverLocationCb, "textActivated(QString)", "LocalLoginSlot", automatic},
        // Settings frame.
        {f.toolButton_17, "clicked()", "OnEditProfileDialogOK", automatic},
        {f.toolButton_20, "clicked()", "ChangePassword", automatic},
        {f.qSaveChangesTb, "clicked()", "SaveChanges", automatic},
        // Presence menu.
        {w->StatusMenuOnlineAction, "triggered()", "OnlineStatus", automatic},
        // Threads and application.
        {&g_DbThread, "finished()", "LoginSuccess", automatic},
        {qApp, "aboutToQuit()", "CreateQuitDialog", automatic},
        // Edit-profile form.
        {profile ? profile->qManagePhonebook : nullptr, "clicked()", "OnManagePhonebook", direct},
        {profile ? profile->qUpdateChanges : nullptr, "clicked()", "OnEditProfileDialogCheckValues", direct},
        {profile ? profile->qCancelChanges : nullptr, "clicked()", "OnEditProfileDialogCancel", direct},
        {profile ? profile->qChangePicture : nullptr, "clicked()", "OnEditProfileDialogChooseFile", direct},
        // Edit-phonebook form.
        {phonebook ? phonebook->qInsertPB : nullptr, "clicked()", "OnEditPhonebookAddList", direct},
        {phonebook ? phonebook->qRemovePB : nullptr, "clicked()", "OnEditPhonebookRemoveList", direct},
        {phonebook ? phonebook->qSaveChanges : nullptr, "clicked()", "OnEditPhonebookSaveChanges", direct},
        {phonebook ? phonebook->qCancelChanges : nullptr, "clicked()", "OnEditPhonebookDialogCancel", direct},
        // Call-type selection form.
        {callType ? callType->qCallTypeSelectionOKButton : nullptr, "clicked()", "OnCallTypeSelectionOK", direct},
        {callType ? callType->qCloseCallTypeSelectionDialogTB : nullptr, "clicked()", "OnCallTypeSelectionClose",
         direct},
        {callType ? callType->qFieldReporterRadio : nullptr, "toggled(bool)", "SetCallAutoReconnectMode", automatic},
        // Audio panel.
        {f.audioDeviceCb, "textActivated(QString)", "AudioCaptureDeviceSelection", direct},
        {f.TalkbackDeviceCb, "textActivated(QString)", "AudioCaptureDeviceSelection3", direct},
        {f.outputDeviceCb, "textActivated(QString)", "ChangeOutputSource", direct},
        {f.codecCb, "textActivated(QString)", "CodecSelectionChanged", direct},
        {f.incomingCodecCb, "textActivated(QString)", "InCodecSelectionChanged", direct},
        {f.inputDev1VolSlider, "valueChanged(int)", "SetInputDevice1Volume", automatic},
        {f.outputDevVolSlider, "valueChanged(int)", "SetOutputDeviceVolume", automatic},
        {f.inputDev1SpeakerTb, "clicked()", "SetInputDevice1Speaker", automatic},
        {f.outputDevSpeakerTb, "clicked()", "SetOutputDeviceSpeaker", automatic},
        {f.m_pMixOutputTalkbackSlider, "valueChanged(int)", "SetTalkbackVolume", automatic},
        {w->PanSlider, "valueChanged(int)", "SetTalkbackPanSlider", automatic},
        {w->PanLeftButton, "clicked()", "SetTalkbackPANLeft", automatic},
        {w->PanCenterButton, "clicked()", "SetTalkbackPANCenter", automatic},
        {w->PanRightButton, "clicked()", "SetTalkbackPANRight", automatic},
        {f.qSettingsPanelMinimizeTb, "clicked()", "ExpandCollapseSettingsPanel", automatic},
        {f.qTalkbackPanelMinimizeTb, "clicked()", "ExpandCollapseTalkbackPanel", automatic},
        {f.qOpenedCallsDisplayMinimizeTb, "clicked()", "ExpandCollapseCallsDisplayPanel", automatic},
        // The playlist name prompts.
        {w->CreatePlaylistCreateButton, "clicked()", "CreateNewPlaylist", automatic},
        {w->CreatePlaylistNameEdit, "textEdited(QString)", "CreatePlaylistErrorResolve", automatic},
        {w->CreatePlaylistCancelButton, "clicked()", "CreatePlaylistCancel", automatic},
        {w->SavePlaylistSaveButton, "pressed()", "SavePlaylist", automatic},
        {w->SavePlaylistCancelButton, "pressed()", "SavePlaylistCancel", automatic},
        {w->SavePlaylistNameEdit, "textEdited(QString)", "SavePlaylistErrorResolve", automatic},
    };
}

void MainScreen::ConnectSignals()
{
    for (const WindowConnection &c : WindowConnections(this))
        ConnectToWindow(c.sender, c.signal, c.slot, c.direct);
}
