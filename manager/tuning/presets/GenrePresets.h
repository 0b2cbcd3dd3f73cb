#pragma once
#include <QString>

#include <array>

// The multiband dynamics starting points of each kind of programme: for every genre
// and band layout one row of 24 attack settings, one of 24 release settings and
// one of 24 threshold targets. Constant for the whole run, read only on the GUI
// thread by the tuning screen's genre slots.
//
// Genre index: 0 to 12 in the order of GenreNames; the genre selector lists the
// names in that order, so its item index is the genre index.
// Table layout index: 0 to 4 for 2, 4, 6, 10 and 24 bands (ascending), while the
// band-count selector lists "24", "10", "6", "4", "2" (descending).

constexpr int GenreCount = 13;
constexpr int PresetLayoutCount = 5;
constexpr int PresetBandCount = 24;

// Compared character for character: case, blanks and punctuation count.
constexpr const char *GenreNames[GenreCount] = {
    "Soft Rock", "Hard Rock", "Classical", "Jazz & Blues", "Country", "Pop", "Light Instrumental",
    "Talk,News,NPR", "Sport Broadcasting", "Rock", "Dance", "HipHop", "Comedy"};

// One row: entry i belongs to band i. A layout of n bands uses entries 0 to n - 1.
using GenrePresetRowData = std::array<float, PresetBandCount>;
// [genre][table layout][band], genre-major.
using GenrePresetTable = std::array<std::array<GenrePresetRowData, PresetLayoutCount>, GenreCount>;

// Attack settings, handed to the attack sliders (parameter 121 + band): 1.0 is a
// slider's bottom and fills the bands a layout does not use.
extern const GenrePresetTable GenreAttackPresets;
// Release settings, handed to the release sliders (parameter 145 + band): 9.0 is a
// slider's bottom and fills the bands a layout does not use.
extern const GenrePresetTable GenreReleasePresets;
// Threshold targets: the operating point of each band and the target the threshold
// conversions work from. No targets are supplied, so every entry is 0.
extern const GenrePresetTable GenreTargetTable;

// The genre whose name equals the text exactly, or -1 (the empty text included).
int GenreIndexFromName(const QString &text);
// The table layout of a band-count selector index 0 to 4 (4 - index), or -1.
int PresetLayoutIndex(int selectorIndex);
// Bands of a table layout index: 2, 4, 6, 10 or 24; 0 for any other index.
int PresetLayoutBandCount(int tableLayout);
// One row of a table, for a genre 0 to 12 and a table layout 0 to 4 that the
// lookups above gave; any other pair throws std::out_of_range.
const GenrePresetRowData &GenrePresetRow(const GenrePresetTable &table, int genre, int tableLayout);
