// The profile screens of the tuning screen: the save frame, the remove page, the
// factory preset choice and the question about a modified profile.

#include "MyDialog.h"

#include "ChannelArea.h"
#include "DialogSeam.h"
#include "ProcessingParameters.h"
#include "ProfileScreens.h"
#include "ServerDialog.h"
#include "Separators.h"
#include "ServerInfo.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <utility>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

void inform(QWidget *parent, const QString &title, const QString &text)
{
    DialogSeam::messageBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

void closeDialog(QDialog *dialog)
{
    if (dialog)
        dialog->close();
}

}

ProfileScreens &Screens()
{
    static ProfileScreens screens;
    return screens;
}

QByteArray WithoutLayoutPrefix(const QByteArray &name)
{
    return name.mid(10);
}

void ConnectProfileScreens(MyDialog *screen, QAction *saveEntry)
{
    if (saveEntry)
        QObject::connect(saveEntry, &QAction::triggered, screen, &MyDialog::SaveProfile, Qt::UniqueConnection);
    // A "Yes" to saving that led nowhere would let the profile switch drop the
    // edits: each button takes the slot of its label. The modification question
    // asked by the save needs its "Yes" too, or a save under the profile's own
    // name (what the frame offers) could never be confirmed; its "No" refuses as
    // closing the question does, rather than sit there looking frozen.
    const std::pair<QToolButton *, void (MyDialog::*)()> rows[] = {
        {ui.form.saveProfileTb, &MyDialog::SaveNewProfile},
        {ui.form.cancelProfileTb, &MyDialog::CancelProfile},
        {ui.form.removeProfilesApplyTb, &MyDialog::RemoveSelectedProfiles},
        {ui.form.removeProfilesCancelTb, &MyDialog::CloseRemoveProfilesScreen},
        {ui.form.saveConfirmYesTb, &MyDialog::SaveModifiedProfile},
        {ui.form.saveConfirmNoTb, &MyDialog::RejectProfileSave},
        {ui.form.yesBtn1, &MyDialog::SetProfileUpdateFlag},
    };
    for (const auto &[button, slot] : rows)
        if (button)
            QObject::connect(button, &QToolButton::clicked, screen, slot, Qt::UniqueConnection);
    if (ui.form.noBtn1 && ui.form.updateProfileScreen)
        QObject::connect(ui.form.noBtn1, &QToolButton::clicked, ui.form.updateProfileScreen, &QWidget::close,
                         Qt::UniqueConnection);
}

bool MyDialog::CheckProfileExists(const char *profile)
{
    return TuningGuardedResult<bool>("CheckProfileExists", false, [&]() -> bool {
        const TuningCore &t = Tuning();
        const QByteArray wanted(profile ? profile : "");
        for (int i = 0; i < CustomProfileCount && i < t.records.size(); ++i)
            if (t.records.at(i).Name() == wanted)
                return true;
        return false;
    });
}

bool MyDialog::ValidateProfileName(std::string profile)
{
    return TuningGuardedResult<bool>("ValidateProfileName", false, [&]() -> bool {
        QLabel *hint = ui.form.saveProfileHintLabel;
        auto refuse = [hint](const char *text) {
            if (hint) {
                hint->setText(QString::fromLatin1(text));
                hint->show();
            }
            return false;
        };
        if (profile.empty())
            return refuse("* Please provide a profile name");
        if (CheckProfileExists(profile.c_str()))
            return refuse("* Profile already exists");
        return true;
    });
}

void MyDialog::SaveProfile()
{
    TuningGuarded("SaveProfile", [&] {
        const TuningCore &t = Tuning();
        if (ui.form.saveProfileHintLabel)
            ui.form.saveProfileHintLabel->hide();
        // No factory preset exists, so every profile number names a custom entry.
        const int i = t.currentProfile - FactoryPresetCount;
        const QByteArray stored = i >= 0 && i < t.records.size() ? t.records.at(i).Name() : QByteArray();
        if (ui.form.saveProfileName)
            ui.form.saveProfileName->setText(QString::fromLatin1(WithoutLayoutPrefix(stored)));
        if (ui.form.saveProfileFrame)
            DialogSeam::exec(ui.form.saveProfileFrame, QStringLiteral("Save Profile"));
    });
}

void MyDialog::SaveNewProfile()
{
    // The save closes the frame itself, or keeps it open for another name.
    TuningGuarded("SaveNewProfile", [&] {
        const QString typed = ui.form.saveProfileName ? ui.form.saveProfileName->text() : QString();
        QLabel *hint = ui.form.saveProfileHintLabel;
        if (hint)
            hint->hide();
        // A name the profile file cannot hold as typed (one byte a character,
        // NUL ending it) would be stored as another name; a blank one names
        // nothing. Either is refused in the frame, which stays open.
        QString refusal;
        if (typed.trimmed().isEmpty())
            refusal = QStringLiteral("* Please provide a profile name");
        else if (const QString beyond = Separators::firstBeyondLatin1(typed); !beyond.isEmpty())
            refusal = QStringLiteral("* Profile name must not contain %1").arg(Separators::namedBeyondLatin1(beyond));
        else if (typed.contains(QChar(0)))
            refusal = QStringLiteral("* Profile name must not contain NUL");
        if (!refusal.isEmpty()) {
            if (hint) {
                hint->setText(refusal);
                hint->show();
            }
            return;
        }
        const QByteArray name = typed.toLatin1().left(50);
        // The boxes, selectors and knobs reach the parameter block only through a
        // read of the whole screen, which no click of theirs runs: without one the
        // profile would be stored as it was before they changed. The read marks
        // nothing; the save settles the mark itself.
        const bool marking = std::exchange(TuningState::ModifiedMarkEnabled, false);
        ChangeNoiseParams();
        ReadParametersFromGui();
        TuningState::ModifiedMarkEnabled = marking;
        SaveProfileDetails(name.toStdString());
    });
}

void MyDialog::CancelProfile()
{
    TuningGuarded("CancelProfile", [&] {
        closeDialog(ui.form.saveProfileFrame);
        closeDialog(ui.form.saveConfirmDialog);
    });
}

void MyDialog::RemoveProfile()
{
    TuningGuarded("RemoveProfile", [&] {
        QListWidget *list = ui.form.removeProfilesLst;
        if (!list)
            return;
        list->clear();
        const TuningCore &t = Tuning();
        for (int i = 0; i < CustomProfileCount && i < t.records.size(); ++i)
            list->addItem(QString::fromLatin1(t.records.at(i).Name()));
        if (ui.form.removeProfilesDialog)
            DialogSeam::exec(ui.form.removeProfilesDialog, QStringLiteral("Remove Profile"));
    });
}

void MyDialog::RemoveSelectedProfiles()
{
    TuningGuarded("RemoveSelectedProfiles", [&] {
        QListWidget *list = ui.form.removeProfilesLst;
        for (int i = 0; list && i < list->count(); ++i) {
            if (!list->item(i)->isSelected())
                continue;
            // A profile a channel row shows stays; the row's owner tells why.
            if (g_pServerDialog && !g_pServerDialog->CheckProfileInUse(i))
                return;
            // A removal refused or failed keeps its menu entry, and so its number.
            const int before = CustomProfileCount;
            ShuffleProfileMenuItems(i);
            if (CustomProfileCount < before)
                --Tuning().profileEntryCounter;
        }
        closeDialog(ui.form.removeProfilesDialog);
    });
}

void MyDialog::CloseRemoveProfilesScreen()
{
    TuningGuarded("CloseRemoveProfilesScreen", [&] { closeDialog(ui.form.removeProfilesDialog); });
}

void MyDialog::ShowSelectedProfile()
{
    TuningGuarded("ShowSelectedProfile", [&] {
        auto *entry = qobject_cast<QAction *>(sender());
        if (!entry || Channels().TuningChannelID == 0)
            return;
        const QByteArray name = entry->text().toLatin1();
        bool tried = false;
        const TuningRequests::Outcome o =
            SendToTunedChannel(TuningRequests::Select, TuningRequests::SelectPayload(name, false), &tried);
        if (o.kind == TuningRequests::Outcome::Refused && o.code == TuningRequests::NotFoundCode) {
            ShowProfileNotFound(this);
            return;
        }
        if (o.kind == TuningRequests::Outcome::NotConnected) {
            if (tried)
                inform(this, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
            return;
        }
        TuningCore &t = Tuning();
        const int n = entry->data().toInt();
        t.currentProfile = n;
        ShowDefaultProfile(n);
        Channels().TuningProfileIndex = n;
        if (g_pServerDialog)
            g_pServerDialog->ChangeProfileForTheChannel();
        SetProfileChecked(n);
        t.currentIsCustom = false;
        // Only "not found" stops the choice: another refusal or no answer counts
        // as taken.
        if (ChannelInfo *channel = TunedChannel()) {
            channel->profile = name;
            channel->customProfile = 0;
        }
    });
}

void MyDialog::SaveModifiedProfile()
{
    closeDialog(ui.form.saveConfirmDialog);
    SaveProfile();
    // A save clears the mark. The frame left without one (Cancel, Escape, its
    // close, a refusal) keeps the screen, its edits and the mark: the "Yes" asked
    // for them to be kept, and leaving now would drop them without a word.
    if (g_ModifiedMarkShown)
        return;
    if (!Tuning().switchPending)
        LeaveTuningScreen();
}

void MyDialog::RejectProfileSave()
{
    g_ModifiedMarkShown = false;
    bool tried = false;
    const TuningRequests::Outcome o = SendToTunedChannel(TuningRequests::Select, QByteArray(), &tried);
    if (o.kind == TuningRequests::Outcome::Refused && o.code == TuningRequests::NotFoundCode)
        ShowProfileNotFound(this);
    else if (tried && o.kind == TuningRequests::Outcome::NotConnected)
        inform(this, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
    closeDialog(ui.form.saveConfirmDialog);
    if (!Tuning().switchPending)
        LeaveTuningScreen();
}
