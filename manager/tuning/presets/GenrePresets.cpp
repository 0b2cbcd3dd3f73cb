/*
 * Expands a compact list of attack and release settings into full preset tables at compile time
 * and gives checked access to their rows. BuildTable runs once for each kind of setting, so the
 * finished tables are constants that need no set-up at run time. A caller turns a genre name and a
 * selector position into indices, tests both for -1, and then fetches the row with GenrePresetRow.
 */
#include "GenrePresets.h"

#include <QLatin1String>

#include <stdexcept>

namespace {

// The settings of the bands a layout uses, as written; the rest of each row, and
// the whole 24-band row, follow from them (see BuildTable).
struct SourceRow {
    // Both ends are included: 6, 7 fills two genres and 8, 12 fills five.
    int firstGenre, lastGenre;   // genres that share the row
    int bands;                   // 2, 4, 6 or 10
    // Rows with fewer than 10 bands leave the remaining entries 0; BuildTable does not read those.
    float attack[10];
    float release[10];
};

// Genres, bands, attack settings, release settings.
constexpr SourceRow SourceRows[] = {
    {0, 0, 2, {2.1f, 2.1f}, {80, 81}},
    {0, 0, 4, {1.2f, 1.3f, 1.4f, 1.1f}, {82, 75, 80, 78}},
    {0, 0, 6, {1.4f, 1.6f, 1.3f, 1.6f, 1.2f, 1.6f}, {79, 82, 81, 80, 79, 78}},
    {0, 0, 10, {2.1f, 2.1f, 2.2f, 2.2f, 2.0f, 1.8f, 1.7f, 1.6f, 1.1f, 1.0f},
      {83, 75, 77, 75, 76, 78, 77, 77, 79, 74}},
    {1, 1, 2, {1.3f, 1.5f}, {96, 89}},
    {1, 1, 4, {1.5f, 1.6f, 1.6f, 1.7f}, {94, 85, 87, 98}},
    {1, 1, 6, {1.2f, 1.1f, 1.1f, 1.2f, 1.5f, 1.6f}, {98, 81, 90, 94, 88, 89}},
    {1, 1, 10, {1.8f, 1.7f, 1.4f, 1.4f, 1.5f, 1.6f, 1.5f, 1.2f, 1.2f, 1.0f},
      {86, 82, 99, 98, 91, 94, 83, 98, 95, 91}},
    {2, 2, 2, {1.2f, 1.6f}, {77, 68}},
    {2, 2, 4, {1.2f, 1.4f, 1.2f, 1.8f}, {84, 67, 71, 71}},
    {2, 2, 6, {2.0f, 2.1f, 2.2f, 2.1f, 2.0f, 1.9f}, {71, 70, 85, 79, 68, 82}},
    {2, 2, 10, {2.1f, 2.2f, 2.3f, 2.1f, 2.2f, 2.3f, 2.2f, 2.1f, 2.4f, 2.0f},
      {83, 84, 70, 85, 67, 85, 77, 81, 78, 69}},
    {3, 3, 2, {2.2f, 2.1f}, {70, 80}},
    {3, 3, 4, {2.2f, 2.3f, 2.2f, 2.4f}, {80, 70, 73, 71}},
    {3, 3, 6, {2.1f, 2.2f, 2.5f, 2.3f, 2.15f, 2.7f}, {76, 74, 66, 71, 80, 67}},
    {3, 3, 10, {2.2f, 2.0f, 2.4f, 2.2f, 2.6f, 2.4f, 2.3f, 2.5f, 2.1f, 2.1f},
      {84, 69, 81, 84, 82, 83, 83, 66, 68, 66}},
    {4, 4, 2, {1.1f, 1.2f}, {81, 82}},
    {4, 4, 4, {1.2f, 1.1f, 1.1f, 1.3f}, {83, 78, 89, 90}},
    {4, 4, 6, {1.6f, 1.7f, 1.5f, 1.7f, 1.4f, 1.7f}, {86, 84, 90, 91, 85, 83}},
    {4, 4, 10, {1.2f, 1.4f, 1.2f, 1.6f, 1.3f, 1.4f, 1.5f, 1.6f, 1.2f, 1.0f},
      {90, 85, 81, 95, 92, 86, 84, 82, 87, 95}},
    {5, 5, 2, {1.8f, 1.9f}, {95, 92}},
    {5, 5, 4, {1.8f, 1.9f, 1.7f, 1.5f}, {89, 86, 82, 92}},
    {5, 5, 6, {1.7f, 1.3f, 1.2f, 1.4f, 1.6f, 1.7f}, {90, 98, 88, 93, 96, 86}},
    {5, 5, 10, {2.0f, 1.9f, 1.8f, 1.7f, 1.8f, 1.8f, 1.7f, 1.6f, 1.7f, 1.5f},
      {82, 87, 90, 83, 97, 93, 86, 92, 84, 81}},
    {6, 7, 2, {2.2f, 2.1f}, {75, 64}},
    {6, 7, 4, {2.2f, 2.1f, 2.1f, 2.1f}, {71, 75, 70, 63}},
    {6, 7, 6, {2.2f, 2.1f, 2.1f, 2.1f, 2.1f, 1.8f}, {76, 80, 63, 72, 80, 66}},
    {6, 7, 10, {2.2f, 2.1f, 2.1f, 2.1f, 2.1f, 1.8f, 1.7f, 1.6f, 1.1f, 1.0f},
      {70, 77, 74, 77, 62, 72, 80, 73, 79, 71}},
    {8, 12, 2, {2.1f, 1.4f}, {56, 70}},
    {8, 12, 4, {2.2f, 2.1f, 1.9f, 1.8f}, {51, 62, 65, 66}},
    {8, 12, 6, {2.1f, 2.0f, 1.9f, 1.8f, 1.2f, 1.8f}, {64, 59, 58, 66, 63, 62}},
    {8, 12, 10, {2.2f, 2.1f, 2.3f, 2.2f, 2.1f, 2.2f, 1.7f, 1.8f, 1.7f, 1.4f},
      {64, 54, 51, 69, 65, 63, 57, 64, 67, 62}},
};

constexpr int LayoutBands[PresetLayoutCount] = {2, 4, 6, 10, 24};
constexpr float AttackBottom = 1.0f;    // the attack sliders' bottom
constexpr float ReleaseBottom = 9.0f;   // the release sliders' bottom

// The 2- to 10-band rows are the written settings followed by the slider's bottom.
// The 24-band row repeats the 10-band row R: attack R, R again, then R's last entry
// four times; release R, then R's last entry fourteen times.
constexpr GenrePresetTable BuildTable(bool attack)
{
    // Starts with zeros, so a genre and layout without a source row would silently stay 0.
    GenrePresetTable table{};
    for (const SourceRow &source : SourceRows) {
        const float *written = attack ? source.attack : source.release;
        int layout = 0;
        // A band count missing from LayoutBands would run past its end, which constant evaluation
        // rejects, so a mistyped row fails to compile.
        while (LayoutBands[layout] != source.bands)
            ++layout;
        for (int g = source.firstGenre; g <= source.lastGenre; ++g) {
            GenrePresetRowData &row = table[size_t(g)][size_t(layout)];
            // For genre 0 with 2 bands, attack becomes 2.1, 2.1 and then 1.0 for the other 22
            // bands; release becomes 80, 81 and then 9.0.
            for (int i = 0; i < PresetBandCount; ++i)
                row[size_t(i)] = i < source.bands ? written[i] : (attack ? AttackBottom : ReleaseBottom);
            // Only the 10-band row goes on to fill the 24-band row, so changing it changes both
            // layouts.
            if (source.bands != 10)
                continue;
            GenrePresetRowData &wide = table[size_t(g)][PresetLayoutCount - 1];
            for (int i = 0; i < PresetBandCount; ++i) {
                // For genre 0, attack band 13 takes entry 3 (2.2) and band 22 takes entry 9 (1.0),
                // while release band 13 already takes entry 9 (74).
                const int from = i < 10 ? i : (attack && i < 20 ? i - 10 : 9);
                wide[size_t(i)] = written[from];
            }
        }
    }
    return table;
}

}

// A constexpr table would normally be private to this file; the extern declaration in the header,
// seen first, gives it external linkage.
constexpr GenrePresetTable GenreAttackPresets = BuildTable(true);
constexpr GenrePresetTable GenreReleasePresets = BuildTable(false);
constexpr GenrePresetTable GenreTargetTable{};

int GenreIndexFromName(const QString &text)
{
    for (int g = 0; g < GenreCount; ++g)
        if (text == QLatin1String(GenreNames[g]))
            return g;
    return -1;
}

int PresetLayoutIndex(int selectorIndex)
{
    // The selector runs opposite to the tables: position 0 gives layout 4 (24 bands) and position
    // 3 gives layout 1 (4 bands). A combo box with no selection reports -1, which comes back as
    // -1.
    return selectorIndex >= 0 && selectorIndex < PresetLayoutCount ? PresetLayoutCount - 1 - selectorIndex : -1;
}

int PresetLayoutBandCount(int tableLayout)
{
    return tableLayout >= 0 && tableLayout < PresetLayoutCount ? LayoutBands[tableLayout] : 0;
}

const GenrePresetRowData &GenrePresetRow(const GenrePresetTable &table, int genre, int tableLayout)
{
    // The test precedes the casts to size_t, which would turn a -1 from the lookups into a huge
    // index. The returned reference points into the table passed in, so it lasts only as long as
    // that table.
    if (genre < 0 || genre >= GenreCount || tableLayout < 0 || tableLayout >= PresetLayoutCount)
        throw std::out_of_range("genre preset row");
    return table[size_t(genre)][size_t(tableLayout)];
}
