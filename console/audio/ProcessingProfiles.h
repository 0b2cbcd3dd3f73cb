#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

// The console's processing profiles: a table of nine ProfileRecords, the record
// format of the manager's custom-profiles file.
//
// ProfileRecord, 4148 bytes: float32 parameter[1024] by parameter id (bytes 0 to
// 4095, little-endian IEEE 754), then the name in 52 bytes, NUL-terminated.
// Profile file: int32 count (little-endian), then `count` records, nothing else.

constexpr int ProfileParameters = 1024;
constexpr int ProfileNameBytes = 52;
constexpr int ProfileRecordBytes = 4148;
constexpr int ProfileSlots = 9;

struct ProfileRecord {
    float Parameters[ProfileParameters] = {};
    char Name[ProfileNameBytes] = {};
};
static_assert(sizeof(ProfileRecord) == ProfileRecordBytes, "a profile record is 4148 bytes");

struct ProfileTable {
    ProfileRecord Records[ProfileSlots];
    qint32 ProfileCount = 0;   // the count of the last file read
};

// The name: the characters before the first NUL, at most 52.
QString ProfileName(const ProfileRecord &record);

// The panel lists a profile whose name, split at every "-" with empty parts
// kept, has exactly three parts; it shows the third.
struct ProfileSelectorEntry {
    int RecordIndex;
    QString Text;
};
QVector<ProfileSelectorEntry> ProfileSelectorEntries(const ProfileTable &table);

// The records of a profile file, or nothing (with the reason in `error`) when
// the file is not a whole profile file for the table: shorter than its count, a
// count below 0 or above ProfileSlots, or bytes beyond its records.
std::optional<QVector<ProfileRecord>> ParseProfileFile(const QByteArray &bytes, QString *error);
// The file of a table: the count and records 0 to count − 1; nothing for count 0.
QByteArray ProfileFileBytes(const ProfileTable &table);

// Id 16 in packed form (byte 3 and byte 2 both 100) is byte 1 "." byte 0 in
// decimal, negated (5, 3 → −3.5; 25, 3 → −3.25); anything else gives 0.0.
float ConvertPackedId16(float stored);
