// Custom profiles: the file, the store, the profile menu and the display.

#include "MyDialog.h"

#include "ChannelArea.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "ProcessingParameters.h"
#include "ProfileScreens.h"
#include "ServerDialog.h"
#include "ServerInfo.h"
#include "ThumbLabel.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

void inform(QWidget *parent, const QString &title, const QString &text)
{
    DialogSeam::messageBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

// QSaveFile writes to a temporary file and replaces the real one only in commit(), so a failure at
// any of the three steps leaves the previous profile file as it was. Callers change the store in
// memory only after this returns true.
bool writeProfileFile(const QVector<ProfileFile::Record> &records, QString *error)
{
    QSaveFile file(CustomProfilesPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(ProfileFile::Encode(records)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Falls back to 24 when there is no selector. Text that is not a number gives 0, which the save
// treats as not 24 and so names with the 10-band prefix.
int bandCount()
{
    return ui.bandCountCombo ? ui.bandCountCombo->currentText().toInt() : 24;
}

// The refusal of a rewrite while the store holds a cut copy of the file.
bool refuseCutStore(QWidget *parent)
{
    // The store then holds only the records that could be read, and writing it back would lose the
    // rest of the file for good.
    if (!Tuning().cut)
        return false;
    inform(parent, QStringLiteral("ORVI Manager"),
           QStringLiteral("The profile file could not be read whole (%1); profiles are not saved or removed "
                          "until it is repaired.")
               .arg(Tuning().cutProblem));
    return true;
}

// The record's parameters as the request and the display see them: the store's
// values with the save's words.
void fillRecord(ProfileFile::Record &r, bool keepStationValues, quint32 volumeWord, quint32 prescaleWord)
{
    // With keepStationValues, slots 10, 15, 17 and 18 stay as the record has them: the saved
    // values for a profile being modified, the initial ones for a new record.
    for (int k = 0; k < ProfileFile::ParameterCount; ++k) {
        if (keepStationValues && (k == 10 || k == 15 || k == 17 || k == 18))
            continue;
        r.values[size_t(k)] = ProcessingParameters[k];
    }
    // Both words are set after the loop, so the copy can't overwrite them.
    r.SetWord(ProfileFile::VolumeWordId, volumeWord);
    r.SetWord(ProfileFile::PrescaleWordId, prescaleWord);
}

void showExchangeFailure(MyDialog *screen, const TuningRequests::Outcome &o, bool tried)
{
    // Accepted and Refused are answers from the station and are not reported here. Other outcomes
    // are failures of the exchange, shown only if the sender set tried.
    if (tried && o.kind != TuningRequests::Outcome::Accepted && o.kind != TuningRequests::Outcome::Refused)
        inform(screen, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
}

}

// Reads the file into the store and appends the custom profiles and the save entry to the menu. It
// removes no old entries and does not reset profileEntryCounter, so the caller does both
// beforehand, as OpenTuningScreen does.
void MyDialog::LoadCustomProfiles()
{
    TuningGuarded("LoadCustomProfiles", [&] {
        TuningCore &t = Tuning();
        QFile file(CustomProfilesPath());
        // Opened for appending as well, which makes an empty file when none is there.
        QByteArray bytes;
        if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
            // Append mode starts at the end of the file, so without the seek readAll() would
            // return nothing.
            file.seek(0);
            bytes = file.readAll();
            file.close();
        }
        const ProfileFile::Contents contents = ProfileFile::Decode(bytes);
        t.records = contents.records;
        t.entries.clear();
        // Runs once per record, in order, because entries and records are used with the same
        // index.
        for (int i = 0; i < t.records.size(); ++i)
            MapParametersToProfileStructure(&t, i);
        t.cut = contents.cut;
        t.cutProblem = contents.problem;
        CustomProfileCount = t.count = t.records.size();
        if (t.cut)
            inform(this, QStringLiteral("ORVI Manager"),
                   QStringLiteral("The profile file \"CustomProfiles.jux\" is damaged: %1. Only the profiles it holds "
                                  "whole are shown; saving and removing profiles is refused.")
                       .arg(t.cutProblem));
        // The store is complete by now, so profiles can still be shown by number on a form without
        // this menu.
        if (!ui.menuProfiles)
            return;
        t.firstSeparator = ui.menuProfiles->addSeparator();
        const bool restricted = IsRestrictedModel(TuningScreenLink::Station());
        t.customActions.clear();
        for (const ProfileFile::Record &r : qAsConst(t.records)) {
            // MenuAction carries the profile's name next to its text; ShowSelectedCustomProfile
            // takes the name from there and the number from data().
            auto *action = new MenuAction(r.Name(), ui.form.frame_6);
            action->setData(t.profileEntryCounter++);
            ui.menuProfiles->addAction(action);
            t.customActions.append(action);
            // On a restricted model the 24-band profiles stay listed but are disabled and not
            // connected, so they can't be chosen.
            if (restricted && r.Name().contains("Custom-24-"))
                action->setEnabled(false);
            else
                connect(action, &QAction::triggered, this, &MyDialog::ShowSelectedCustomProfile);
        }
        // Kept because SaveProfileDetails inserts new profiles in front of it, which leaves the
        // save entry at the bottom.
        t.saveSeparator = ui.menuProfiles->addSeparator();
        t.saveAction = new QAction(QStringLiteral("Save Profile"), ui.form.frame_6);
        t.saveAction->setData(0);
        // The save screen and the profile pages beside it.
        ConnectProfileScreens(this, t.saveAction);
        ui.menuProfiles->addAction(t.saveAction);
    });
}

void MyDialog::SetProfileUpdateFlag()
{
    // Set before the dialog closes: SaveProfileDetails is waiting in exec() and reads the flag as
    // soon as that returns.
    Tuning().modificationConfirmed = true;
    if (ui.form.updateProfileScreen)
        ui.form.updateProfileScreen->close();
}

// Saves the live parameters under a name, either over the record that has it or as a new one. The
// steps run from checks to file, then store and menu, then the station, then the server dialog, so
// a refused or failed write leaves the store and the menu as they were.
void MyDialog::SaveProfileDetails(std::string profileName)
{
    // A modification the operator did not confirm leaves the save frame open, so
    // that another name can be typed or Cancel pressed; every other end of the
    // save closes it.
    bool frameStays = false;
    TuningGuarded("SaveProfileDetails", [&] {
        TuningCore &t = Tuning();
        ServerInfo *station = TuningScreenLink::Station();
        const bool restricted = IsRestrictedModel(station);
        const int bands = bandCount();
        if (bands == 24 && restricted) {
            inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("24 band profile can't saved"));
            return;
        }
        if (refuseCutStore(this))
            return;
        // The band count becomes part of the name: "Rock" is saved as "Custom-24-Rock" at 24 bands
        // and as "Custom-10-Rock" otherwise, which are two separate profiles. The prefix also
        // counts towards the length limit.
        const QByteArray name = (bands == 24 ? QByteArray("Custom-24-") : QByteArray("Custom-10-"))
                                + QByteArray::fromStdString(profileName);
        // Tries the name on a throwaway record before any parameter is changed. The later SetName
        // on the real record relies on this and does not test its result.
        ProfileFile::Record probe;
        if (!probe.SetName(name)) {
            inform(this, QStringLiteral("ORVI Manager"),
                   QStringLiteral("The profile name \"%1\" is longer than %2 characters; it is not saved.")
                       .arg(QString::fromLatin1(name))
                       .arg(int(ProfileFile::MaxNameLength)));
            return;
        }
        // The time is written into the live parameters, from where fillRecord copies it into the
        // record.
        ProfileFile::PutSaveTime(ProcessingParameters, QDateTime::currentSecsSinceEpoch());
        // Slot 16 has the opposite sign to the stored word, as it has to the thumb, so it is
        // negated here. A level that has no word is stored as 0.
        const quint32 volumeWord = ProfileFile::LevelWord(-ProcessingParameters[16]).value_or(0);
        const quint32 prescaleWord = ProfileFile::LevelWord(ProcessingParameters[21]).value_or(0);
        // Text that is not a number gives 0. On a type 2 station fillRecord skips slot 15, so
        // there the value reaches only the live parameters and the message built from them.
        ProcessingParameters[15] = Channels().TuningSampleRate.toFloat();
        const bool keepStation = station && station->stationType == 2;

        // -1 means the name is new. The comparison includes the band prefix, so saving at another
        // band count does not modify the old profile.
        int existing = -1;
        for (int i = 0; i < t.records.size(); ++i)
            if (t.records.at(i).Name() == name)
                existing = i;

        QString error;
        if (existing >= 0) {
            if (ui.form.updateProfileLabel)
                ui.form.updateProfileLabel->setText(QStringLiteral("  Modifying profile: ") + QString::fromLatin1(name)
                                                    + QStringLiteral("\n\n Do you wish to continue?"));
            // Cleared before asking, so a confirmation left from an earlier save can't count for
            // this one. Without an update dialog it stays false and the modification is refused.
            t.modificationConfirmed = false;
            // Its "Yes" (SetProfileUpdateFlag) confirms; closing it refuses.
            if (ui.form.updateProfileScreen)
                DialogSeam::exec(ui.form.updateProfileScreen,
                                 ui.form.updateProfileLabel ? ui.form.updateProfileLabel->text() : QString());
            if (!t.modificationConfirmed) {
                frameStays = true;
                return;
            }
            // The change is made on a copy. If the write fails, the copy is dropped and t.records
            // still matches the file.
            QVector<ProfileFile::Record> records = t.records;
            fillRecord(records[existing], keepStation, volumeWord, prescaleWord);
            if (!writeProfileFile(records, &error)) {
                inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("The profile could not be saved: ") + error);
                t.modificationConfirmed = false;
                return;
            }
            t.records = records;
            MapParametersToProfileStructure(&t, existing);
            const int number = FactoryPresetCount + existing;
            SetProfileChecked(number);
            t.currentProfile = t.currentCustomProfile = number;
            Channels().TuningProfileIndex = number;
            t.currentIsCustom = true;
            // The screen and the file now agree, so the mark goes; code that asked about unsaved
            // edits reads this to learn that a save took place.
            g_ModifiedMarkShown = false;
            DynamicsRows::ShowProfileName(QString::fromLatin1(name));
        } else {
            // Only a new name is held to the limit, since modifying a profile adds no record.
            if (CustomProfileCount >= ProfileFile::MaxProfiles) {
                if (ui.form.saveProfileFrame)
                    ui.form.saveProfileFrame->close();
                t.modificationConfirmed = false;
                inform(this, QStringLiteral("ORVI Manager"),
                       QStringLiteral("Cann't save the profiles more than 150.\nPlease delete some profiles. "));
                return;
            }
            ProfileFile::Record r;
            r.SetName(name);
            fillRecord(r, keepStation, volumeWord, prescaleWord);
            QVector<ProfileFile::Record> records = t.records;
            records.append(r);
            if (!writeProfileFile(records, &error)) {
                inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("The profile could not be saved: ") + error);
                return;
            }
            t.records = records;
            MapParametersToProfileStructure(&t, records.size() - 1);
            // The old count is the new record's index: with four profiles n is 4, the count
            // becomes 5, and the profile's number is FactoryPresetCount + 4.
            const int n = CustomProfileCount++;
            if (ui.menuProfiles) {
                auto *action = new MenuAction(name, ui.form.frame_6);
                action->setData(t.profileEntryCounter++);
                // Placed before the save separator, so new profiles join the others and the save
                // entry stays last.
                ui.menuProfiles->insertAction(t.saveSeparator, action);
                connect(action, &QAction::triggered, this, &MyDialog::ShowSelectedCustomProfile);
                t.customActions.append(action);
            }
            DynamicsRows::ShowProfileName(QString::fromLatin1(name));
            SetProfileChecked(FactoryPresetCount + n);
            t.currentProfile = t.currentCustomProfile = FactoryPresetCount + n;
            Channels().TuningProfileIndex = FactoryPresetCount + n;
            t.currentIsCustom = true;
            g_ModifiedMarkShown = false;
        }

        // The file is already written, so a failure to tell the station is reported but does not
        // undo the save. With no channel tuned, nothing is sent.
        if (Channels().TuningChannelID != 0) {
            bool tried = false;
            const TuningRequests::Outcome o = SendToTunedChannel(
                TuningRequests::ProfileSaved,
                TuningRequests::SavedPayload(TuningRequests::FileTimeOf(CustomProfilesPath()), name, ProcessingParameters),
                &tried);
            showExchangeFailure(this, o, tried);
        }
        if (g_pServerDialog) {
            // A modified profile may be in use, so with a channel tuned it is applied to the
            // running channels as well; both arguments are the same name because a modification
            // can't rename. A new profile only has to appear in the selection lists.
            if (existing >= 0) {
                if (Channels().TuningChannelID != 0)
                    g_pServerDialog->ApplyProfileToRunningChannels(name.constData(), name.constData());
                g_pServerDialog->ChangeProfileForTheChannel();
            } else {
                g_pServerDialog->RefreshProfileCombo(name.constData());
            }
        }
        t.modificationConfirmed = false;
    });
    // Stands outside the guarded lambda on purpose: each return above leaves only the lambda, so
    // the refusals and failures also arrive here and close the frame.
    if (!frameStays && ui.form.saveProfileFrame)
        ui.form.saveProfileFrame->close();
}

// Removes one custom profile from the file, the store, the menu, the station and the server
// dialog. deleteIndex counts from 0 within the custom profiles; it is not a profile number, which
// would include the factory presets.
void MyDialog::ShuffleProfileMenuItems(int deleteIndex)
{
    TuningGuarded("ShuffleProfileMenuItems", [&] {
        TuningCore &t = Tuning();
        if (deleteIndex < 0 || deleteIndex >= t.records.size() || refuseCutStore(this))
            return;
        const QByteArray name = t.records.at(deleteIndex).Name();
        QVector<ProfileFile::Record> records = t.records;
        records.remove(deleteIndex);
        QString error;
        // As in the save, the shortened copy must reach the file before the store takes it over.
        if (!writeProfileFile(records, &error)) {
            inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("The profile could not be removed: ") + error);
            return;
        }
        t.records = records;
        if (deleteIndex < t.entries.size())
            t.entries.remove(deleteIndex);
        // Keeps the shown index on the same profile after the records close up. With index 2
        // deleted, a shown 2 becomes None, 5 becomes 4 and 1 stays.
        if (t.shown == TuningCore::Shown::Custom && t.shownIndex == deleteIndex)
            t.shown = TuningCore::Shown::None;
        else if (t.shown == TuningCore::Shown::Custom && t.shownIndex > deleteIndex)
            --t.shownIndex;
        if (deleteIndex < t.customActions.size()) {
            if (QAction *action = t.customActions.takeAt(deleteIndex)) {
                if (ui.menuProfiles)
                    ui.menuProfiles->removeAction(action);
                action->deleteLater();
            }
        }
        // The entries behind the gap have moved down by one and need new numbers, because data()
        // is what a later click uses to find the profile.
        for (int i = deleteIndex; i < t.customActions.size(); ++i)
            if (t.customActions.at(i))
                t.customActions.at(i)->setData(FactoryPresetCount + i);
        --CustomProfileCount;

        bool tried = false;
        TuningRequests::Outcome o = SendToTunedChannel(
            TuningRequests::ProfileRemoved,
            TuningRequests::RemovedPayload(TuningRequests::FileTimeOf(CustomProfilesPath()), name), &tried);
        showExchangeFailure(this, o, tried);

        // Only the loss of the profile in use forces a change on the screen. The first custom
        // profile gives way to factory preset 0, a later one to its predecessor: deleting index 3
        // selects index 2, whose position the removal did not alter.
        if (t.currentIsCustom && t.currentCustomProfile == FactoryPresetCount + deleteIndex) {
            QByteArray next;
            bool custom = false;
            if (deleteIndex == 0) {
                ShowDefaultProfile(0);
                SetProfileChecked(0);
                Channels().TuningProfileIndex = 0;
            } else {
                ShowCustomProfile(t.currentCustomProfile - 1);
                SetProfileChecked(t.currentCustomProfile - 1);
                Channels().TuningProfileIndex = --t.currentCustomProfile;
                next = t.records.value(t.currentCustomProfile - FactoryPresetCount).Name();
                custom = true;
            }
            // Sent after the removal notice, and reuses o and tried, whose earlier values have
            // already been reported.
            o = SendToTunedChannel(TuningRequests::Select, TuningRequests::SelectPayload(next, custom), &tried);
            // With no connection the channel's record keeps the profile it had.
            if (o.kind == TuningRequests::Outcome::NotConnected) {
                if (tried)
                    inform(this, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
            } else if (o.kind == TuningRequests::Outcome::Refused && o.code == TuningRequests::NotFoundCode) {
                ShowProfileNotFound(this);
            } else if (ChannelInfo *channel = TunedChannel()) {
                // Only "not found" keeps the record: another refusal or no answer
                // counts as taken.
                channel->profile = next;
                channel->customProfile = custom ? 1 : 0;
            }
        }
        // Takes the index among the custom profiles, and is called whatever the station answered,
        // since the profile is already gone from the file.
        if (g_pServerDialog)
            g_pServerDialog->ShiftProfileCombos(deleteIndex);
    });
}

void MyDialog::ShowSelectedCustomProfile()
{
    TuningGuarded("ShowSelectedCustomProfile", [&] {
        // Works only as a slot of a MenuAction: called directly or from another sender, it finds
        // no action and does nothing.
        auto *action = dynamic_cast<MenuAction *>(sender());
        if (!action)
            return;
        const int number = action->data().toInt();
        const QByteArray name = action->profileName;
        TuningCore &t = Tuning();
        // Edits not saved are offered for saving first. "No" drops them and a
        // save keeps them in the file, and the next profile replaces them on the
        // screen; when the mark is still up (the question closed unanswered, or a
        // "Yes" whose save frame was left without a save) the switch does not
        // happen, and the screen keeps its profile, its edits and the mark.
        if (g_ModifiedMarkShown) {
            // True only while the question is up, which tells its handlers that the edits stand in
            // the way of a profile switch and not of leaving the screen.
            t.switchPending = true;
            if (ui.form.saveConfirmDialog)
                DialogSeam::exec(ui.form.saveConfirmDialog, QStringLiteral("Do you want to save this profile?"));
            t.switchPending = false;
            if (g_ModifiedMarkShown)
                return;
        }
        t.switchPending = false;
        t.currentIsCustom = true;
        if (Channels().TuningChannelID == 0)
            return;
        bool tried = false;
        const TuningRequests::Outcome o =
            SendToTunedChannel(TuningRequests::Select, TuningRequests::SelectPayload(name, true), &tried);
        // Returns before the profile number, the row or the channel's record has changed, so they
        // still name the profile that was in use.
        if (tried && o.kind == TuningRequests::Outcome::NotConnected) {
            inform(this, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
            return;
        }
        // Once the request went out the choice stands whatever the answer: the
        // screen, the channel row and the channel's record all take the profile.
        t.currentProfile = number;
        Channels().TuningProfileIndex = number;
        ShowCustomProfile(number);
        SetProfileChecked(number);
        if (g_pServerDialog)
            g_pServerDialog->ChangeProfileForTheChannel();
        t.currentCustomProfile = number;
        t.currentIsCustom = true;
        // The record is looked up only after the exchange, and may be missing; the screen and the
        // row then keep the choice without it.
        if (ChannelInfo *channel = TunedChannel()) {
            channel->profile = name;
            channel->customProfile = 1;
        }
    });
}
