#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <array>
#include <optional>

// The custom-profiles file "CustomProfiles.jux" (little-endian, no header):
//   0              int32 count of records
//   4 + 4148 * i   record i
// A record:
//   0     1024 float32, the value of parameter id k at 4 * k
//         52..59  (ids 13, 14) save time: int64 seconds since 1970 UTC, low half first
//         64      (id 16) level word of the volume, negated
//         84      (id 21) level word of the prescale
//   4096  char[52] name, NUL-terminated (at most 51 characters)
// A level word is four bytes: tenths digit, integer part (0..255), 100, 100.
namespace ProfileFile {

enum {
    ParameterCount = 1024,
    NameAt = 4096,
    NameSize = 52,
    MaxNameLength = NameSize - 1,
    RecordSize = 4148,
    MaxProfiles = 150,
    SaveTimeLowId = 13,
    SaveTimeHighId = 14,
    VolumeWordId = 16,
    PrescaleWordId = 21,
};

// One record as its bytes say; the name field keeps the bytes after the NUL, so a
// record read and written again is the same bytes.
struct Record {
    std::array<float, ParameterCount> values{};
    std::array<char, NameSize> nameField{};

    QByteArray Name() const;
    // False (record unchanged) when the name does not fit its field.
    bool SetName(const QByteArray &name);
    // The four bytes of a parameter's place in file order.
    quint32 Word(int id) const;
    void SetWord(int id, quint32 word);

    static Record Decode(const char *bytes);   // RecordSize bytes
    QByteArray Encode() const;
};

// What a read of the file gave. `cut` tells that the file claimed more (or a
// negative number of) records than were loaded: writing the list back would
// lose the rest, so the caller refuses to.
struct Contents {
    QVector<Record> records;
    bool cut = false;
    QString problem;        // why it was cut, for the operator
};

// A file shorter than its count field holds no profile.
Contents Decode(const QByteArray &file);
QByteArray Encode(const QVector<Record> &records);

// The level word of a value formatted with one decimal; nothing when the
// integer part is outside 0..255 (never wrapped).
std::optional<quint32> LevelWord(float value);
// The value of a level word; nothing when bytes 2 and 3 are not both 100.
std::optional<float> LevelOf(quint32 word);

// Save time into parameter ids 13 and 14 of a parameter vector.
void PutSaveTime(float *values, qint64 secondsSince1970);
qint64 SaveTime(const float *values);

}
