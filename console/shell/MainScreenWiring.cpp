// The main window's signal and slot connections.
//
// Every connection names the window's slot by name (MainScreen::ConnectToWindow,
// WindowWiring::Connect), so the features add their slots to MainScreen and the
// wiring below reaches them without further edits. A row whose slot is missing
// is a wiring fault.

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

// Goes through the receiver's whole method table, inherited methods included, and keeps the slot
// of this name that takes the most of the signal's arguments. With Slot() and Slot(bool) both
// declared, toggled(bool) gets Slot(bool) while clicked() gets Slot(). When no slot fits, the
// result is an invalid QMetaMethod, so callers test isValid().
QMetaMethod FindReceiverSlot(const QMetaObject *receiver, const QMetaMethod &signal, const char *slotName)
{
    QMetaMethod best;
    const QByteArray name(slotName);
    for (int i = 0; i < receiver->methodCount(); ++i) {
        const QMetaMethod m = receiver->method(i);
        if (m.methodType() != QMetaMethod::Slot || m.name() != name)
            continue;
        // A slot may take fewer arguments than the signal sends, but those it takes must match in
        // order and type. A slot that needs an int is therefore passed over for clicked(), even
        // though its name is right.
        if (!QMetaObject::checkConnectArgs(signal, m))
            continue;
        // Only a strictly larger count replaces the choice, so between equal counts the lower
        // index stays, and Qt numbers base-class methods before those of the derived class.
        if (!best.isValid() || m.parameterCount() > best.parameterCount())
            best = m;
    }
    return best;
}

// Reduces the outcome to a bool with this window as receiver. False covers a missing slot, a
// missing sender and a connection that already exists, so it does not by itself mean a wiring
// fault.
bool MainScreen::ConnectToWindow(QObject *sender, const char *signal, const char *slotName, bool direct)
{
    // Direct runs the slot at once in the emitting thread; automatic queues the call when the
    // signal comes from a thread other than the window's. UniqueConnection is added to both, so
    // connecting the same row again cannot make the slot run twice per signal.
    const auto type = Qt::ConnectionType((direct ? Qt::DirectConnection : Qt::AutoConnection) | Qt::UniqueConnection);
    return WindowWiring::Connect(sender, signal, this, slotName, type) == WindowWiring::Outcome::Connected;
}

namespace WindowWiring {

namespace {

// Rows that found no slot since the last ClearRecord, in the order they were tried. A row tried
// twice is listed twice.
struct Record {
    QStringList faults;
};

// Written and read on the GUI thread only.
Record &record()
{
    static Record r;
    return r;
}

// Turns OnSettings() into OnSettings and leaves a bare name as it is, because QMetaMethod::name()
// carries no parameter list to match against.
QByteArray bareName(const char *slot)
{
    const QByteArray text(slot);
    const int paren = text.indexOf('(');
    return paren < 0 ? text : text.left(paren);
}

}

// Tells whether a row could reach a slot, without connecting anything. With a valid signal the
// arguments must fit too; without one there is nothing to compare them with, so the slot's name
// alone decides.
Outcome Check(const QMetaObject *receiver, const QMetaMethod &signal, const char *slotName)
{
    const QByteArray name = bareName(slotName);
    if (signal.isValid()) {
        if (FindReceiverSlot(receiver, signal, name.constData()).isValid())
            return Outcome::Connected;
    } else {
        for (int i = 0; i < receiver->methodCount(); ++i)
            if (receiver->method(i).methodType() == QMetaMethod::Slot && receiver->method(i).name() == name)
                return Outcome::Connected;
    }
    return Outcome::Missing;
}

// Resolves the signal, then the slot, then joins them. A missing slot outranks a missing sender:
// with both absent the result is Missing and the row is recorded, while a null sender whose slot
// exists gives NoSender and leaves the record alone.
Outcome Connect(QObject *sender, const char *signal, QObject *receiver, const char *slotName, Qt::ConnectionType type)
{
    QMetaMethod sig;
    if (sender) {
        const QMetaObject *mo = sender->metaObject();
        // Moc stores signatures in normalized form, so cellPressed(int, int) has to become
        // cellPressed(int,int) before the lookup. An unknown signal gives -1 and leaves sig
        // invalid, which is then treated like a missing sender.
        const int index = mo->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
        if (index >= 0)
            sig = mo->method(index);
    }
    // Must come before the test of sig, so that rows whose widget does not exist still have their
    // slot name checked.
    const Outcome found = Check(receiver->metaObject(), sig, slotName);
    const QString row = QStringLiteral("%1 -> %2").arg(QLatin1String(signal), QLatin1String(slotName));
    if (found == Outcome::Missing) {
        record().faults << row;
#ifndef QT_NO_DEBUG
        qCritical("Window wiring fault: %s of %s reaches no slot of %s",
                  qPrintable(row), sender ? qPrintable(sender->objectName()) : "a missing sender",
                  receiver->metaObject()->className());
#endif
        return found;
    }
    if (!sig.isValid())
        return Outcome::NoSender;
    const QMetaMethod slot = FindReceiverSlot(receiver->metaObject(), sig, bareName(slotName).constData());
    // With UniqueConnection a repeat of an existing connection fails and comes back as Missing,
    // yet adds nothing to the record.
    return QObject::connect(sender, sig, receiver, slot, type) ? Outcome::Connected : Outcome::Missing;
}

QStringList Faults()
{
    return record().faults;
}

void ClearRecord()
{
    record() = Record();
}

}

// Builds the table anew on each call from the pointers as they stand then, so those in g_MainForm
// and in the window must already hold their widgets or null.
QVector<WindowConnection> WindowConnections(MainScreen *w)
{
    MainForm &f = g_MainForm;
    // These four may be null. Their rows then carry a null sender instead of being left out, which
    // keeps their slot names checked by Connect.
    AcceptanceFrame *frame = f.pAcceptanceFrame;
    EditProfileForm *profile = f.pEditProfileForm;
    EditPhonebookForm *phonebook = f.pEditPhonebookForm;
    CallTypeSelectionForm *callType = f.pCallTypeSelectionForm;
    const bool direct = true, automatic = false;
    // Rows can share a slot name under different signals: AdjustChatArea is named with
    // toggled(bool) and with clicked(), and FindReceiverSlot picks the overload for each. The
    // signal also decides whether code can set a slot off: textActivated and textEdited come only
    // from the user, while valueChanged, toggled and textChanged also follow a change made by the
    // program.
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
        {QCoreApplication::instance(), "aboutToQuit()", "CreateQuitDialog", automatic},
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

// Makes the connections of the table. Each row's result is dropped here; rows without a slot can
// be read from WindowWiring::Faults() afterwards. A second call joins no row twice, but does
// connect rows whose sender has appeared since.
void MainScreen::ConnectSignals()
{
    for (const WindowConnection &c : WindowConnections(this))
        ConnectToWindow(c.sender, c.signal, c.slot, c.direct);
}
