/*
 * Checks the genre preset tables and the functions that look rows up in them. The lookup tests go
 * from a genre name to a genre index and from a band-count selector index to a layout, the two
 * numbers that pick a row. Sample rows are then compared in full, while the invariant, extreme and
 * target tests walk the tables genre by genre. Most tests are data-driven: a slot ending in _data
 * fills the rows, and the slot of the same name without that ending runs once per row.
 */
#include <QtTest>

#include "ExampleRows.h"
#include "GenrePresets.h"

#include <algorithm>

enum class Table { Attack, Release };
// Lets a Table travel through a test column, which stores its values as QVariant. The macro has to
// stand at global scope, so the enum is kept outside the unnamed namespace.
Q_DECLARE_METATYPE(Table)

namespace {

// Copies a table row into the type of the expected column, so that rows() can compare both with
// one QCOMPARE.
Row toRow(const GenrePresetRowData &data)
{
    return Row(data.begin(), data.end());
}

const GenrePresetTable &tableOf(Table t)
{
    return t == Table::Attack ? GenreAttackPresets : GenreReleasePresets;
}

// The genres that share their rows.
int rowGroup(int genre)
{
    // Genre 7 uses the rows of 6, and 9 to 12 use those of 8; every other genre, 8 included,
    // stands for itself.
    return genre == 7 ? 6 : genre > 8 ? 8 : genre;
}

}

// The genre names and band layouts the presets are looked up by, and the attack,
// release and target rows they hold.
class TstGenrePresets : public QObject
{
    Q_OBJECT

private slots:
    void genreIndexFromName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("genre");
        // The position in this list is the expected genre index, so the order matters. A new genre
        // also needs the loop bound below raised.
        const char *names[] = {"Soft Rock", "Hard Rock", "Classical", "Jazz & Blues", "Country",
                               "Pop", "Light Instrumental", "Talk,News,NPR", "Sport Broadcasting", "Rock",
                               "Dance", "HipHop", "Comedy"};
        for (int g = 0; g < 13; ++g)
            QTest::newRow(names[g]) << names[g] << g;
        // Matching is exact: a difference in case or a single extra blank gives -1, not the
        // nearest genre.
        QTest::newRow("lower case") << "soft rock" << -1;
        QTest::newRow("rock in lower case") << "rock" << -1;
        QTest::newRow("trailing blank") << "Rock " << -1;
        QTest::newRow("leading blank") << " Rock" << -1;
        QTest::newRow("HipHop as two words") << "Hip Hop" << -1;
        QTest::newRow("blanks after the commas") << "Talk, News, NPR" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void genreIndexFromName()
    {
        // QFETCH finds the column by the variable's name, so name and type must agree with
        // addColumn.
        QFETCH(QString, text);
        QFETCH(int, genre);
        QCOMPARE(GenreIndexFromName(text), genre);
    }

    // Band-count selector index -> table layout and its band count.
    void presetLayoutIndex_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("bands");
        // Selector and layout run in opposite directions: layout is 4 minus selector, so selector
        // 1 gives layout 3 with 10 bands.
        QTest::newRow("24 bands") << 0 << 4 << 24;
        QTest::newRow("10 bands") << 1 << 3 << 10;
        QTest::newRow("6 bands") << 2 << 2 << 6;
        QTest::newRow("4 bands") << 3 << 1 << 4;
        QTest::newRow("2 bands") << 4 << 0 << 2;
        // An index outside the selector gives layout -1, whose band count is 0, so a loop bounded
        // by that count does nothing.
        QTest::newRow("past the last item") << 5 << -1 << 0;
        QTest::newRow("no item") << -1 << -1 << 0;
    }
    void presetLayoutIndex()
    {
        QFETCH(int, selector);
        QFETCH(int, layout);
        QFETCH(int, bands);
        QCOMPARE(PresetLayoutIndex(selector), layout);
        QCOMPARE(PresetLayoutBandCount(layout), bands);
    }

    // Genre 13 is one past the last, and -1 is the layout PresetLayoutIndex() gives when nothing
    // is selected; looking up a row with either throws.
    void rowOutsideTheTablesIsRefused()
    {
        QVERIFY_EXCEPTION_THROWN(GenrePresetRow(GenreAttackPresets, 13, 0), std::out_of_range);
        QVERIFY_EXCEPTION_THROWN(GenrePresetRow(GenreAttackPresets, 0, -1), std::out_of_range);
    }

    // Rows of both tables as the genres give them, the unused bands filled with the
    // slider's bottom and the 24-band rows repeating the 10-band ones.
    void rows_data()
    {
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("genre");
        QTest::addColumn<int>("layout");
        QTest::addColumn<Row>("entries");
        const Row classical = {2.1f, 2.2f, 2.3f, 2.1f, 2.2f, 2.3f, 2.2f, 2.1f, 2.4f, 2.0f};
        // Adding two rows joins them end to end: bands 10 to 19 repeat bands 0 to 9, and bands 20
        // to 23 hold the value of band 9.
        QTest::newRow("soft rock, 24 bands, attack")
            << Table::Attack << 0 << 4 << row(SoftRockAttack + SoftRockAttack, 1.0f);
        // Release rows are not repeated: bands 10 to 23 all hold band 9's 74.
        QTest::newRow("soft rock, 24 bands, release") << Table::Release << 0 << 4 << row(SoftRockRelease, 74);
        QTest::newRow("soft rock, 10 bands, attack") << Table::Attack << 0 << 3 << row(SoftRockAttack, 1.0f);
        QTest::newRow("soft rock, 2 bands, attack") << Table::Attack << 0 << 0 << row({2.1f, 2.1f}, 1.0f);
        QTest::newRow("soft rock, 2 bands, release") << Table::Release << 0 << 0 << row({80, 81}, 9.0f);
        QTest::newRow("hard rock, 4 bands, release") << Table::Release << 1 << 1 << row({94, 85, 87, 98}, 9.0f);
        QTest::newRow("classical, 24 bands, attack") << Table::Attack << 2 << 4 << row(classical + classical, 2.0f);
        QTest::newRow("jazz & blues, 6 bands, attack")
            << Table::Attack << 3 << 2 << row({2.1f, 2.2f, 2.5f, 2.3f, 2.15f, 2.7f}, 1.0f);
        QTest::newRow("country, 24 bands, attack")
            << Table::Attack << 4 << 4
            << row(Row{1.2f, 1.4f, 1.2f, 1.6f, 1.3f, 1.4f, 1.5f, 1.6f, 1.2f, 1.0f} +
                       Row{1.2f, 1.4f, 1.2f, 1.6f, 1.3f, 1.4f, 1.5f, 1.6f, 1.2f, 1.0f},
                   1.0f);
        QTest::newRow("pop, 6 bands, attack")
            << Table::Attack << 5 << 2 << row({1.7f, 1.3f, 1.2f, 1.4f, 1.6f, 1.7f}, 1.0f);
        QTest::newRow("pop, 6 bands, release") << Table::Release << 5 << 2 << row({90, 98, 88, 93, 96, 86}, 9.0f);
        QTest::newRow("talk, 10 bands, release")
            << Table::Release << 7 << 3 << row({70, 77, 74, 77, 62, 72, 80, 73, 79, 71}, 9.0f);
        // Band 9 is 1.4 here, which shows that bands 20 to 23 continue band 9 and not the 1.0
        // filler; for Soft Rock both are 1.0.
        QTest::newRow("sport broadcasting, 24 bands, attack")
            << Table::Attack << 8 << 4 << row(SportAttack + SportAttack, 1.4f);
        QTest::newRow("sport broadcasting, 24 bands, release")
            << Table::Release << 8 << 4 << row(SportRelease, 62);
        QTest::newRow("comedy, 4 bands, release") << Table::Release << 12 << 1 << row({51, 62, 65, 66}, 9.0f);
    }
    void rows()
    {
        QFETCH(Table, table);
        QFETCH(int, genre);
        QFETCH(int, layout);
        QFETCH(Row, entries);
        QCOMPARE(toRow(GenrePresetRow(tableOf(table), genre, layout)), entries);
    }

    // What holds for every genre of both tables.
    void invariants_data()
    {
        QTest::addColumn<Table>("table");
        QTest::addColumn<float>("bottom");
        QTest::newRow("attack") << Table::Attack << 1.0f;
        QTest::newRow("release") << Table::Release << 9.0f;
    }
    void invariants()
    {
        QFETCH(Table, table);
        QFETCH(float, bottom);
        const GenrePresetTable &t = tableOf(table);
        for (int g = 0; g < GenreCount; ++g) {
            // Layout 4 is left out because it uses all 24 bands and has no filler.
            for (int layout = 0; layout < 4; ++layout) {
                const GenrePresetRowData &r = GenrePresetRow(t, g, layout);
                for (int i = PresetLayoutBandCount(layout); i < PresetBandCount; ++i)
                    QVERIFY2(r[size_t(i)] == bottom,
                             qPrintable(QString("genre %1 layout %2 band %3").arg(g).arg(layout).arg(i)));
            }
            const GenrePresetRowData &ten = GenrePresetRow(t, g, 3);
            const GenrePresetRowData &wide = GenrePresetRow(t, g, 4);
            for (int i = 0; i < PresetBandCount; ++i) {
                // Band 15 is compared with band 5 for attack but with band 9 for release; band 22
                // is compared with band 9 in both.
                const int from = i < 10 ? i : table == Table::Attack && i < 20 ? i - 10 : 9;
                QVERIFY2(wide[size_t(i)] == ten[size_t(from)], qPrintable(QString("genre %1 band %2").arg(g).arg(i)));
            }
            // Genres share all their rows exactly when they share a group.
            for (int h = 0; h < g; ++h)
                QCOMPARE(t[size_t(g)] == t[size_t(h)], rowGroup(g) == rowGroup(h));
        }
    }

    // The extremes of the settings the layouts use.
    void extremes()
    {
        // Both start values lie beyond the expected extremes, so real settings replace them.
        float largestAttack = 0, smallestRelease = 1000;
        for (int g = 0; g < GenreCount; ++g)
            for (int layout = 0; layout < PresetLayoutCount; ++layout)
                for (int i = 0; i < PresetLayoutBandCount(layout); ++i) {
                    largestAttack = std::max(largestAttack, GenreAttackPresets[size_t(g)][size_t(layout)][size_t(i)]);
                    smallestRelease =
                        std::min(smallestRelease, GenreReleasePresets[size_t(g)][size_t(layout)][size_t(i)]);
                }
        QCOMPARE(largestAttack, 2.7f);
        QCOMPARE(smallestRelease, 51.0f);
    }

    void targetsAreZero()
    {
        // Unlike extremes(), this also covers the bands a layout leaves unused.
        for (const auto &genre : GenreTargetTable)
            for (const GenrePresetRowData &r : genre)
                QVERIFY(std::all_of(r.begin(), r.end(), [](float v) { return v == 0.0f; }));
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TstGenrePresets)
#include "tst_genre_presets.moc"
