// Files the manager reads back from its own folders, where a damaged or foreign
// copy may lie: saved channel sets (".tmc"), profile archives (".arv") with their
// merge into a profile list, "DiscoverSettings.txt" and "FTPPanelSettings.txt".

#include "FuzzSupport.h"

#include "ChannelConfigFile.h"
#include "DiscoverSettingsFile.h"
#include "FtpPanelSettings.h"
#include "ProfileArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    QString error;
    if (const auto channels = ChannelConfigFile::Decode(bytes, &error)) {
        FUZZ_EXPECT(qint64(channels->size()) == (bytes.size() - ChannelConfigFile::RecordsAt) / ChannelInfo::Size);
        for (const ChannelInfo &c : *channels) {
            FUZZ_EXPECT(c.name.size() <= ChannelInfo::NameSize && c.profile.size() <= ChannelInfo::ProfileSize);
            FUZZ_EXPECT(c.Encode() == c.source);   // what is saved again is what was read
        }
    }

    const ProfileArchive::Contents archive = ProfileArchive::Decode(bytes);
    FUZZ_EXPECT(archive.records.size() <= ProfileArchive::MaxArchiveRecords);
    FUZZ_EXPECT(4 + qint64(archive.records.size()) * ProfileFile::RecordSize <= qMax(4, bytes.size()));
    QVector<ProfileFile::Record> list = archive.records.mid(0, archive.records.size() / 2);
    const int before = list.size();
    const ProfileArchive::MergeResult merged = ProfileArchive::Merge(list, archive.records);
    FUZZ_EXPECT(list.size() == before + merged.appended && list.size() <= qMax(before, int(ProfileFile::MaxProfiles)));
    for (int at : merged.replaced)
        FUZZ_EXPECT(at >= 0 && at < list.size());

    if (const auto discovery = DiscoverSettingsFile::Decode(bytes, &error)) {
        FUZZ_EXPECT(bytes.size() == DiscoverSettingsFile::Size);
        FUZZ_EXPECT(discovery->mode.size() <= DiscoverSettingsFile::ModeSize);
        FUZZ_EXPECT(discovery->group.size() <= DiscoverSettingsFile::GroupSize);
        FUZZ_EXPECT(DiscoverSettingsFile::Decode(DiscoverSettingsFile::Encode(*discovery)).has_value());
    }

    // The file is read over the record from its start; a shorter one keeps the rest.
    FtpPanelSettings ftp = FtpPanelSettings::Defaults();
    ftp.overwrite(bytes);
    FUZZ_EXPECT(ftp.bytes().size() == FtpPanelSettings::Size);
    const int entry = ftp.frequencyEntry();
    FUZZ_EXPECT(entry >= -1 && entry < 24);
    FUZZ_EXPECT(entry < 0 || entry == ftp.frequency() - 1);
    for (const QString &text : {ftp.host(), ftp.user(), ftp.password(), ftp.directory()})
        FUZZ_EXPECT(text.size() <= FtpPanelSettings::TextSize);
    ftp.port();
    ftp.enabled();
    ftp.archive();
    return 0;
}
