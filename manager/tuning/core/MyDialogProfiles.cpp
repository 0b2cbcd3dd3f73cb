// Custom profiles: the file, the store, the profile menu and the display.

#include "MyDialog.h"

#include "ChannelArea.h"
#include "DialogSeam.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "ProfileScreens.h"
#include "ServerDialog.h"
#include "ServerInfo.h"
#include "ThumbLabel.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QToolButton>
#include <cstring>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

void inform(QWidget *parent, const QString &title, const QString &text)
{
    DialogSeam::messageBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

bool writeProfileFile(const QVector<ProfileFile::Record> &records, QString *error)
{
    QSaveFile file(CustomProfilesPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(ProfileFile::Encode(records)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

int bandCount()
{
    return ui.bandCountCombo ? ui.bandCountCombo->currentText().toInt() : 24;
}

// The refusal of a rewrite while the store holds a cut copy of the file.
bool refuseCutStore(QWidget *parent)
{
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
    for (int k = 0; k < ProfileFile::ParameterCount; ++k) {
        if (keepStationValues && (k == 10 || k == 15 || k == 17 || k == 18))
            continue;
        r.values[size_t(k)] = ProcessingParameters[k];
    }
    r.SetWord(ProfileFile::VolumeWordId, volumeWord);
    r.SetWord(ProfileFile::PrescaleWordId, prescaleWord);
}

void sentOrShown(MyDialog *screen, const TuningRequests::Outcome &o, bool sent)
{
    if (sent && o.kind != TuningRequests::Outcome::Accepted && o.kind != TuningRequests::Outcome::Refused)
        inform(screen, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
}

}

void MyDialog::LoadCustomProfiles()
{
    TuningGuarded("LoadCustomProfiles", [&] {
        TuningCore &t = Tuning();
        QFile file(CustomProfilesPath());
        // Opened for appending as well, which makes an empty file when none is there.
        QByteArray bytes;
        if (file.open(QIODevice::ReadWrite | QIODevice::Append)) {
            file.seek(0);
            bytes = file.readAll();
            file.close();
        }
        const ProfileFile::Contents contents = ProfileFile::Decode(bytes);
        t.records = contents.records;
        t.cut = contents.cut;
        t.cutProblem = contents.problem;
        CustomProfileCount = t.records.size();
        if (t.cut)
            inform(this, QStringLiteral("ORVI Manager"),
                   QStringLiteral("The profile file \"CustomProfiles.jux\" is damaged: %1. Only the profiles it holds "
                                  "whole are shown; saving and removing profiles is refused.")
                       .arg(t.cutProblem));
        if (!ui.menuProfiles)
            return;
        t.firstSeparator = ui.menuProfiles->addSeparator();
        const bool restricted = IsRestrictedModel(TuningScreenLink::Station());
        t.customActions.clear();
        for (const ProfileFile::Record &r : qAsConst(t.records)) {
            auto *action = new QAction(QString::fromLatin1(r.Name()), ui.form.frame_6);
            action->setData(t.profileEntryCounter++);
            ui.menuProfiles->addAction(action);
            t.customActions.append(action);
            if (restricted && r.Name().contains("Custom-24-"))
                action->setEnabled(false);
            else
                connect(action, &QAction::triggered, this, &MyDialog::ShowSelectedCustomProfile);
        }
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
    Tuning().modificationConfirmed = true;
    if (ui.form.updateProfileScreen)
        ui.form.updateProfileScreen->close();
}

void MyDialog::SaveProfileDetails(std::string profileName)
{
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
        const QByteArray name = (bands == 24 ? QByteArray("Custom-24-") : QByteArray("Custom-10-"))
                                + QByteArray::fromStdString(profileName);
        ProfileFile::Record probe;
        if (!probe.SetName(name)) {
            inform(this, QStringLiteral("ORVI Manager"),
                   QStringLiteral("The profile name \"%1\" is longer than %2 characters; it is not saved.")
                       .arg(QString::fromLatin1(name))
                       .arg(int(ProfileFile::MaxNameLength)));
            return;
        }
        ProfileFile::PutSaveTime(ProcessingParameters, QDateTime::currentSecsSinceEpoch());
        const quint32 volumeWord = ProfileFile::LevelWord(-ProcessingParameters[16]).value_or(0);
        const quint32 prescaleWord = ProfileFile::LevelWord(ProcessingParameters[21]).value_or(0);
        ProcessingParameters[15] = Channels().TuningSampleRate.toFloat();
        const bool keepStation = station && station->stationType == 2;

        int existing = -1;
        for (int i = 0; i < t.records.size(); ++i)
            if (t.records.at(i).Name() == name)
                existing = i;

        QString error;
        if (existing >= 0) {
            if (ui.form.updateProfileLabel)
                ui.form.updateProfileLabel->setText(QStringLiteral("  Modifying profile: ") + QString::fromLatin1(name)
                                                    + QStringLiteral("\n\n Do you wish to continue?"));
            t.modificationConfirmed = false;
            if (ui.form.yesBtn1)
                connect(ui.form.yesBtn1, &QToolButton::clicked, this, &MyDialog::SetProfileUpdateFlag,
                        Qt::UniqueConnection);
            if (ui.form.updateProfileScreen)
                DialogSeam::exec(ui.form.updateProfileScreen,
                                 ui.form.updateProfileLabel ? ui.form.updateProfileLabel->text() : QString());
            if (!t.modificationConfirmed)
                return;
            QVector<ProfileFile::Record> records = t.records;
            fillRecord(records[existing], keepStation, volumeWord, prescaleWord);
            if (!writeProfileFile(records, &error)) {
                inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("The profile could not be saved: ") + error);
                t.modificationConfirmed = false;
                return;
            }
            t.records = records;
            const int number = FactoryPresetCount + existing;
            SetProfileChecked(number);
            t.currentProfile = t.currentCustomProfile = number;
            Channels().TuningProfileIndex = number;
            t.currentIsCustom = true;
            g_ModifiedMarkShown = false;
            if (ui.currentProfileLabel)
                ui.currentProfileLabel->setText(QString::fromLatin1(name));
        } else {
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
            const int n = CustomProfileCount++;
            if (ui.menuProfiles) {
                auto *action = new QAction(QString::fromLatin1(name), ui.form.frame_6);
                action->setData(t.profileEntryCounter++);
                ui.menuProfiles->insertAction(t.saveSeparator, action);
                connect(action, &QAction::triggered, this, &MyDialog::ShowSelectedCustomProfile);
                t.customActions.append(action);
            }
            if (ui.currentProfileLabel)
                ui.currentProfileLabel->setText(QString::fromLatin1(name));
            SetProfileChecked(FactoryPresetCount + n);
            t.currentProfile = t.currentCustomProfile = FactoryPresetCount + n;
            Channels().TuningProfileIndex = FactoryPresetCount + n;
            t.currentIsCustom = true;
            g_ModifiedMarkShown = false;
        }

        if (Channels().TuningChannelID != 0) {
            bool sent = false;
            const TuningRequests::Outcome o = SendToTunedChannel(
                TuningRequests::ProfileSaved,
                TuningRequests::SavedPayload(TuningRequests::FileTimeOf(CustomProfilesPath()), name, ProcessingParameters),
                &sent);
            sentOrShown(this, o, sent);
        }
        if (g_pServerDialog) {
            if (existing >= 0) {
                if (Channels().TuningChannelID != 0)
                    g_pServerDialog->ApplyProfileToRunningChannels(name.constData(), name.constData());
                g_pServerDialog->ChangeProfileForTheChannel();
            } else {
                g_pServerDialog->RefreshProfileCombo(name.constData());
            }
        }
        if (ui.form.saveProfileFrame)
            ui.form.saveProfileFrame->close();
        t.modificationConfirmed = false;
    });
}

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
        if (!writeProfileFile(records, &error)) {
            inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("The profile could not be removed: ") + error);
            return;
        }
        t.records = records;
        if (deleteIndex < t.customActions.size()) {
            if (QAction *action = t.customActions.takeAt(deleteIndex)) {
                if (ui.menuProfiles)
                    ui.menuProfiles->removeAction(action);
                action->deleteLater();
            }
        }
        for (int i = deleteIndex; i < t.customActions.size(); ++i)
            if (t.customActions.at(i))
                t.customActions.at(i)->setData(FactoryPresetCount + i);
        --CustomProfileCount;
        --t.profileEntryCounter;

        bool sent = false;
        TuningRequests::Outcome o = SendToTunedChannel(
            TuningRequests::ProfileRemoved,
            TuningRequests::RemovedPayload(TuningRequests::FileTimeOf(CustomProfilesPath()), name), &sent);
        sentOrShown(this, o, sent);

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
            o = SendToTunedChannel(TuningRequests::Select, TuningRequests::SelectPayload(next, custom), &sent);
            sentOrShown(this, o, sent);
            if (o.kind == TuningRequests::Outcome::Refused && o.code == TuningRequests::NotFoundCode) {
                inform(this, QStringLiteral("ORVI Manager"), QStringLiteral("Profile not found"));
            } else if (o.kind == TuningRequests::Outcome::Accepted || o.kind == TuningRequests::Outcome::Refused) {
                if (ChannelInfo *channel = TunedChannel()) {
                    channel->profile = next;
                    channel->customProfile = custom ? 1 : 0;
                }
            }
        }
        if (g_pServerDialog)
            g_pServerDialog->ShiftProfileCombos(deleteIndex);
    });
}

void MyDialog::SetProfileChecked(int profileNumber)
{
    const TuningCore &t = Tuning();
    for (int i = 0; i < t.customActions.size(); ++i)
        if (QAction *a = t.customActions.at(i))
            a->setIcon(QIcon(FactoryPresetCount + i == profileNumber ? QStringLiteral(":/images/check.png")
                                                                     : QStringLiteral(":/images/uncheck.png")));
}

// No factory preset exists: there is nothing to show.
void MyDialog::ShowDefaultProfile(int) {}

void MyDialog::ShowSelectedCustomProfile()
{
    TuningGuarded("ShowSelectedCustomProfile", [&] {
        auto *action = qobject_cast<QAction *>(sender());
        if (!action)
            return;
        const int number = action->data().toInt();
        const QByteArray name = action->text().toLatin1();
        TuningCore &t = Tuning();
        if (Channels().TuningChannelID != 0) {
            bool sent = false;
            const TuningRequests::Outcome o =
                SendToTunedChannel(TuningRequests::Select, TuningRequests::SelectPayload(name, true), &sent);
            if (sent && o.kind == TuningRequests::Outcome::NotConnected) {
                inform(this, QStringLiteral("Distributed Preproc"), TuningRequests::FailureText(o));
                return;
            }
            if (!o.accepted())
                inform(this, QStringLiteral("ORVI Manager"),
                       o.kind == TuningRequests::Outcome::Refused && o.code == TuningRequests::NotFoundCode
                           ? QStringLiteral("Profile not found")
                           : QStringLiteral("The processing program did not take the profile \"%1\"; it is shown here "
                                            "only.")
                                 .arg(QString::fromLatin1(name)));
            if (o.accepted())
                if (ChannelInfo *channel = TunedChannel()) {
                    channel->profile = name;
                    channel->customProfile = 1;
                }
        }
        ShowCustomProfile(number);
        SetProfileChecked(number);
        t.currentProfile = t.currentCustomProfile = number;
        t.currentIsCustom = true;
        Channels().TuningProfileIndex = number;
        if (g_pServerDialog)
            g_pServerDialog->ChangeProfileForTheChannel();
    });
}

void MyDialog::ShowCustomProfile(int profileNumber)
{
    TuningGuarded("ShowCustomProfile", [&] {
        const TuningCore &t = Tuning();
        const int i = profileNumber - FactoryPresetCount;
        if (i < 0 || i >= t.records.size())
            return;
        const ProfileFile::Record &r = t.records.at(i);
        TuningState::ModifiedMarkEnabled = false;
        g_ModifiedMarkShown = false;
        const float *v = r.values.data();
        auto setBox = [](ZIVCheckBox *b, bool on) {
            if (b)
                b->setChecked(on);
        };
        auto setThumb = [](ThumbLabel *th, float value) {
            if (th)
                th->SetThumbValue(value);
        };
        for (auto [b, id] : {std::pair{ui.ifscb, 56}, {ui.sfscb, 65}, {ui.anrcb, 61}, {ui.drccb, 64}, {ui.agccb, 70},
                             {ui.equalisercb, 75}, {ui.stereoProcb, 88}, {ui.envcb, 178}, {ui.twobandLimitercb, 67},
                             {ui.LowPassFiltercb, 69}, {ui.byPass, 94}})
            setBox(b, v[id] == 1);
        for (auto [th, id] : {std::pair{ui.zivThumb, 3}, {ui.TWOBANDFILTER_SLIDER, 68}, {ui.ICS_SLIDER, 57},
                              {ui.SFS_SLIDER, 58}, {ui.stereoTargetThumb, 23}, {ui.stereoLevelThumb, 89},
                              {ui.Multiband1Thumb, 26}, {ui.Multiband2Thumb, 28}, {ui.Multiband3Thumb, 30},
                              {ui.AGCTIME_SLIDER, 71}, {ui.AGCLEVEL_SLIDER, 72}, {ui.AGCPROCESSINGLEVEL_SLIDER, 73},
                              {ui.AGCNOISELEVEL_SLIDER, 74}, {ui.AGCFIFTH_SLIDER, 100}, {ui.BE_FREQ_SLIDER1, 97},
                              {ui.BE_GAIN_SLIDER1, 98}, {ui.BE_PROCESSING_SLIDER1, 99}, {ui.BE_FREQ_SLIDER2, 474},
                              {ui.BE_GAIN_SLIDER2, 475}, {ui.BE_PROCESSING_SLIDER2, 476}, {ui.dlfrTonalThumb, 188},
                              {ui.dlfrRefineThumb, 187}, {ui.dlfr1Thumb, 1}, {ui.dlfr2Thumb, 2}, {ui.dlfr3Thumb, 3},
                              {ui.dlfr4Thumb, 4}, {ui.dlfr5Thumb, 5}, {ui.dlfr6Thumb, 6},
                              {ui.MASTEREQUALISER_SLIDER, 95}})
            setThumb(th, v[id]);
        for (int id : {32, 33, 34, 35, 36})
            FormatParameterLabel(id, v[id + 39 > 74 ? 100 : id + 39]);
        for (auto [id, p] : {std::pair{227, 97}, {228, 98}, {229, 99}, {253, 474}, {254, 475}, {255, 476}})
            FormatParameterLabel(id, v[p]);
        setThumb(ThumbOfId(27), 100 - v[171] * 100);
        FormatParameterLabel(27, 100 - v[171] * 100);
        for (int b = 0; b < 24; ++b)
            setThumb(ui.EQUA1_SLIDER[b], b < 10 ? v[76 + b] : v[467 + b]);
        if (ui.bandCountCombo) {
            // A 10-band name tells its layout by its band count; records carry no
            // layout index, so any other profile shows the first layout ("24").
            const int item = r.Name().contains("Custom-10-")
                                 ? ui.bandCountCombo->findText(QString::number(int(v[90])), Qt::MatchFixedString)
                                 : 0;
            if (item >= 0)
                ui.bandCountCombo->setCurrentIndex(item);
        }
        // The band thresholds and times, the plain values and the per-band offsets go
        // straight into the parameters; the thumbs show the linear ones.
        static const int direct[] = {180, 199, 200, 211, 229, 230};
        for (int id : direct)
            ProcessingParameters[id] = v[id];
        for (int id = 265; id <= 325; ++id)
            if ((id <= 270) || (id >= 285 && id <= 290) || (id >= 305 && id <= 310) || id == 325)
                ProcessingParameters[id] = v[id];
        for (int id = 516; id <= 663; ++id)
            ProcessingParameters[id] = v[id];
        ThumbLabel *const *rows[5] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
        static const int low[5] = {100, 110, 120, 130, 140};
        static const int high[5] = {201, 220, 240, 260, 280};
        const int bands = int(v[90]);
        for (int b = 1; b <= 24; ++b) {
            for (int kind = 0; kind < 5; ++kind) {
                const int id = b <= 10 ? low[kind] + b : high[kind] + b;
                ProcessingParameters[id] = v[id];
                if (b <= bands || bands <= 0)
                    setThumb(rows[kind][b - 1], v[id]);
            }
            if (b <= bands || bands <= 0) {
                if (ui.attackTimeSlider[b - 1])
                    ui.attackTimeSlider[b - 1]->SetParameterValue(v[b <= 10 ? 150 + b : 310 + b]);
                if (ui.releaseTimeSlider[b - 1])
                    ui.releaseTimeSlider[b - 1]->SetParameterValue(v[b <= 10 ? 160 + b : 330 + b]);
            }
        }
        const auto volume = ProfileFile::LevelOf(r.Word(ProfileFile::VolumeWordId));
        setThumb(ThumbOfId(231), volume.value_or(0));
        FormatParameterLabel(231, -volume.value_or(0));
        const ChannelInfo *channel = TunedChannel();
        const ServerInfo *station = TuningScreenLink::Station();
        const QByteArray model = station ? station->modelText : QByteArray();
        const bool levelModel = model.contains("7315") || model.contains("7305") || model.contains("7361")
                                || model.contains("7348");
        if (!levelModel && channel) {
            setThumb(ui.prescaleThumb, channel->prescale);
            if (ui.prescaleThumb)
                ui.prescaleThumb->setEnabled(false);
            if (ui.prescaleThermo)
                ui.prescaleThermo->setEnabled(false);
            FormatParameterLabel(232, channel->prescale);
        } else {
            const float prescale = ProfileFile::LevelOf(r.Word(ProfileFile::PrescaleWordId)).value_or(0);
            setThumb(ui.prescaleThumb, prescale);
            FormatParameterLabel(232, prescale);
        }
        if (ui.currentProfileLabel)
            ui.currentProfileLabel->setText(QString::fromLatin1(r.Name()));
        TuningState::CurrentProfileType = 0;
        // The rest of the vector as the controls now show it.
        ReadParametersFromGui();
        TuningState::ModifiedMarkEnabled = true;
    });
}
