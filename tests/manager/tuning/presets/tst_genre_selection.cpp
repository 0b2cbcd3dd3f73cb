#include <QtTest>
#include <QtWidgets>

#include "ExampleRows.h"
#include "GenrePresets.h"
#include "BlockWatch.h"
#include "ManagerStart.h"
#include "ManagerStartup.h"
#include "MyDialog.h"
#include "ScriptedDialogs.h"
#include "ThumbLabel.h"
#include "TuningMappingHooks.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// What the sliders and thumbs hold before each run, to tell a write from none.
constexpr float AttackBefore = 2.5f, ReleaseBefore = 50.0f, ThumbBefore = 0.5f;

Row values(ZIVSlider *const *sliders)
{
    Row r;
    for (int b = 0; b < 24; ++b)
        r << sliders[b]->ParameterValue();
    return r;
}

ThumbLabel *const *thumbRow(int kind)
{
    ThumbLabel *const *rows[] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
    return rows[kind];
}

// Conversions that log their calls and give a value that names slot and band.
QStringList conversionCalls;
template <int Slot>
float recordingConversion(int band, float level, float target)
{
    conversionCalls << QString("%1 %2 %3 %4").arg(Slot).arg(band).arg(level).arg(target);
    return float(100 * (Slot + 1) + band);
}

}

// The genre slot that applies the presets of the genre named on the genre selector
// to the band layout chosen on the band-count selector, on the built tuning screen.
class TstGenreSelection : public QObject
{
    Q_OBJECT

    MyDialog *m_screen = nullptr;
    ManagerStartup *m_start = nullptr;
    BlockWatch *m_parameters = nullptr;   // the manager's parameter block, entries written

    // The sliders' enabled states as the screen's band-layout switch leaves them.
    static void applyLayout(int bands)
    {
        for (int b = 0; b < 24; ++b) {
            ui.attackTimeSlider[b]->setEnabled(b < bands);
            ui.releaseTimeSlider[b]->setEnabled(b < bands);
        }
    }

    // The genre selector shows the text: its item when it has one, else typed in.
    static void showGenre(const QString &text)
    {
        const int item = ui.genreCombo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0 || text.isEmpty()) {
            ui.genreCombo->setCurrentIndex(item);
        } else {
            ui.genreCombo->setEditable(true);
            ui.genreCombo->setEditText(text);
        }
        QCOMPARE(ui.genreCombo->currentText(), text);
    }

    void invoke()
    {
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnGenreSelection0"));
    }

private slots:
    void initTestCase()
    {
        m_start = new ManagerStartup;
        m_screen = m_start->screen();
        m_parameters = new BlockWatch;
    }
    void cleanupTestCase()
    {
        delete m_parameters;
        delete m_start;
        TuningServices::table() = TuningServices::Table();
    }

    void init()
    {
        ui.genreCombo->setEditable(false);
        ui.genreCombo->setCurrentIndex(0);
        ui.bandCountCombo->setCurrentIndex(0);
        applyLayout(24);
        for (int b = 0; b < 24; ++b) {
            ui.attackTimeSlider[b]->SetParameterValue(AttackBefore);
            ui.releaseTimeSlider[b]->SetParameterValue(ReleaseBefore);
            for (int kind = 0; kind < 5; ++kind)
                thumbRow(kind)[b]->SetThumbValue(ThumbBefore);
        }
        TuningMappingHooks = {nullptr, nullptr, nullptr, nullptr};
        conversionCalls.clear();
        m_parameters->clear();
        TuningState::CurrentProfileType = 0;
        TuningState::ModifiedMarkEnabled = true;
    }

    // Reached by name, listed directly after the live genre slot.
    void standsAfterTheLiveSlot()
    {
        const QMetaObject *meta = m_screen->metaObject();
        const int live = meta->indexOfSlot("OnGenreSelection()");
        QVERIFY(live >= 0);
        QCOMPARE(meta->indexOfSlot("OnGenreSelection0()"), live + 1);
        QCOMPARE(meta->method(live + 1).access(), QMetaMethod::Public);
    }

    // The selectors list what the tables are indexed by.
    void selectorsMatchTheTables()
    {
        QStringList genres;
        for (int i = 0; i < ui.genreCombo->count(); ++i)
            genres << ui.genreCombo->itemText(i);
        QStringList names;
        for (const char *name : GenreNames)
            names << name;
        QCOMPARE(genres, names);
        QCOMPARE(ui.bandCountCombo->count(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(PresetLayoutBandCount(PresetLayoutIndex(i)), ui.bandCountCombo->itemText(i).toInt());
    }

    // Columns: the genre text, the band-count selector index, the band count last
    // applied to the sliders; the attack and release values after the slot; the
    // bands whose thumbs were given values (-1: no thumb written).
    void applies_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("applied");
        QTest::addColumn<Row>("attack");
        QTest::addColumn<Row>("release");
        QTest::addColumn<int>("thumbBands");
        QTest::newRow("Soft Rock on 10 bands")
            << "Soft Rock" << 1 << 10 << row(SoftRockAttack, 0) << row(SoftRockRelease, 0) << 10;
        QTest::newRow("Sport Broadcasting on 24 bands")
            << "Sport Broadcasting" << 0 << 24 << row(SportAttack + SportAttack, 1.4f) << row(SportRelease, 62)
            << 24;
        QTest::newRow("Rock on 10 bands") << "Rock" << 1 << 10 << row(SportAttack, 0) << row(SportRelease, 0) << 10;
        QTest::newRow("Pop on 6 bands") << "Pop" << 2 << 6 << row({1.7f, 1.3f, 1.2f, 1.4f, 1.6f, 1.7f}, 0)
                                        << row({90, 98, 88, 93, 96, 86}, 0) << 6;
        QTest::newRow("Jazz & Blues on 2 bands")
            << "Jazz & Blues" << 4 << 2 << row({2.2f, 2.1f}, 0) << row({70, 80}, 0) << 2;
        // The selector moved without the layout being applied: the enabled sliders
        // keep the rows' filler.
        QTest::newRow("10-band rows, 24 bands applied")
            << "Soft Rock" << 1 << 24 << row(SoftRockAttack, 1.0f) << row(SoftRockRelease, 9.0f) << 10;
        QTest::newRow("4-band rows, 10 bands applied")
            << "Comedy" << 3 << 10 << row(row({2.2f, 2.1f, 1.9f, 1.8f}, 1.0f).mid(0, 10), 0)
            << row(row({51, 62, 65, 66}, 9.0f).mid(0, 10), 0) << 4;
        QTest::newRow("no band count selected")
            << "Soft Rock" << -1 << 10 << row(Row(10, AttackBefore), 0) << row(Row(10, ReleaseBefore), 0) << -1;
        for (const char *text : {"rock", "Rock ", ""})
            QTest::newRow(qPrintable(QString("no genre named '%1'").arg(text)))
                << text << 1 << 10 << Row(24, AttackBefore) << Row(24, ReleaseBefore) << -1;
    }
    void applies()
    {
        QFETCH(QString, genre);
        QFETCH(int, selector);
        QFETCH(int, applied);
        QFETCH(Row, attack);
        QFETCH(Row, release);
        QFETCH(int, thumbBands);
        TuningMappingHooks = {recordingConversion<0>, recordingConversion<1>, recordingConversion<2>,
                              recordingConversion<3>};
        applyLayout(applied);
        showGenre(genre);
        ui.bandCountCombo->setCurrentIndex(selector);
        invoke();

        QCOMPARE(values(ui.attackTimeSlider), attack);
        QCOMPARE(values(ui.releaseTimeSlider), release);
        for (int b = 0; b < 24; ++b) {
            for (int kind = 0; kind < 5; ++kind) {
                // OP takes the genre's target (0); ET, CT, LT, NT their conversion.
                const float expected = thumbBands < 0 ? ThumbBefore
                                       : b >= thumbBands ? 0.0f
                                       : kind == 0 ? 0.0f
                                                   : float(100 * kind + b);
                const float held = thumbRow(kind)[b]->ThumbValue();
                QVERIFY2(held == expected, qPrintable(QString("kind %1 band %2: %3").arg(kind).arg(b).arg(held)));
            }
        }
        QCOMPARE(conversionCalls.size(), 4 * std::max(thumbBands, 0));
    }

    // Each kind is one run over the bands below the band count, called with the
    // band's operating point (just set to the target) and the target.
    void conversionOrder()
    {
        TuningMappingHooks = {recordingConversion<0>, recordingConversion<1>, recordingConversion<2>,
                              recordingConversion<3>};
        showGenre("Hard Rock");
        ui.bandCountCombo->setCurrentIndex(4);
        invoke();
        QCOMPARE(conversionCalls, QStringList({"0 0 0 0", "0 1 0 0", "1 0 0 0", "1 1 0 0", "2 0 0 0", "2 1 0 0",
                                               "3 0 0 0", "3 1 0 0"}));
    }

    // The sliders show what they were given the way the operator reads it.
    void sliderTexts_data()
    {
        QTest::addColumn<bool>("attack");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("position");
        QTest::newRow("attack 2.1") << true << 0 << "0.77 sec" << 35;
        QTest::newRow("attack 1.0") << true << 9 << "0.08 sec" << 0;
        QTest::newRow("release 74") << false << 9 << "5.48 sec" << 46;
        QTest::newRow("release 83") << false << 0 << "6.89 sec" << 52;
        QTest::newRow("switched-off attack") << true << 10 << "Disabled" << 0;
        QTest::newRow("switched-off release") << false << 23 << "Disabled" << 0;
    }
    void sliderTexts()
    {
        QFETCH(bool, attack);
        QFETCH(int, band);
        QFETCH(QString, tip);
        QFETCH(int, position);
        applyLayout(10);
        showGenre("Soft Rock");
        ui.bandCountCombo->setCurrentIndex(1);
        invoke();
        ZIVSlider *slider = (attack ? ui.attackTimeSlider : ui.releaseTimeSlider)[band];
        QCOMPARE(slider->toolTip(), tip);
        QCOMPARE(slider->value(), position);
    }

    // Master Lock ends checked unless it was partly checked; every band lock ends
    // checked; the boxes and selectors then go into the parameter block.
    void locksAndParameters_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("masterBefore");
        QTest::addColumn<int>("masterAfter");
        QTest::newRow("unchecked") << "Classical" << 0 << 2;
        QTest::newRow("partly checked") << "Classical" << 1 << 1;
        QTest::newRow("checked") << "Classical" << 2 << 2;
        QTest::newRow("unchecked, no genre named") << "rock" << 0 << 2;
    }
    void locksAndParameters()
    {
        QFETCH(QString, genre);
        QFETCH(int, masterBefore);
        QFETCH(int, masterAfter);
        ui.opLock->setCheckState(Qt::CheckState(masterBefore));
        for (int b = 0; b < 24; ++b)
            ui.bandCheck1[b]->setCheckState(Qt::CheckState(b % 3));
        showGenre(genre);
        ui.bandCountCombo->setCurrentIndex(2);
        invoke();

        QCOMPARE(int(ui.opLock->checkState()), masterAfter);
        for (int b = 0; b < 24; ++b)
            QCOMPARE(ui.bandCheck1[b]->checkState(), Qt::Checked);
        QCOMPARE(m_parameters->value(173, -1), masterAfter == 2 ? 1.0f : 0.0f);
        QCOMPARE(m_parameters->value(189, -1), 1.0f);
        QCOMPARE(m_parameters->value(198, -1), 1.0f);
        QCOMPARE(m_parameters->value(346, -1), 1.0f);   // band 10
        QCOMPARE(m_parameters->value(359, -1), 1.0f);
        QCOMPARE(m_parameters->value(90, -1), 6.0f);
        QCOMPARE(m_parameters->value(93, -1), float(ui.genreCombo->currentIndex()));
        QVERIFY(!TuningState::ModifiedMarkEnabled);
    }

    // With an Auto profile shown the copy is refused; the presets and locks stay.
    void autoProfileRefusesTheCopy()
    {
        ScriptedDialogs dialogs;
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        ui.BassEnhancementcb1->setCheckState(Qt::Unchecked);
        ui.BassEnhancementcb2->setEnabled(true);
        ui.BassEnhancementcb2->setCheckState(Qt::Checked);
        ui.opLock->setCheckState(Qt::Unchecked);
        showGenre("Soft Rock");
        ui.bandCountCombo->setCurrentIndex(1);
        invoke();

        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.requests().first().title, QString("ORVI Manager"));
        QCOMPARE(dialogs.lastText(), QString("Can not fine-tune in Auto mode"));
        QVERIFY(m_parameters->isEmpty());
        QCOMPARE(ui.attackTimeSlider[0]->ParameterValue(), 2.1f);
        QCOMPARE(ui.opLock->checkState(), Qt::Checked);
        QVERIFY(!TuningState::ModifiedMarkEnabled);
        // The second bass-enhancement box follows the first in every mode.
        QCOMPARE(ui.BassEnhancementcb2->checkState(), Qt::Unchecked);
        QVERIFY(!ui.BassEnhancementcb2->isEnabled());
    }

    // A band's current value is its operating point, for bands 3 to 26 in the
    // band-plus-3 numbering.
    void mapPresetValue_data()
    {
        QTest::addColumn<int>("bandPlus3");
        QTest::addColumn<float>("value");
        QTest::newRow("band 0") << 3 << 1.25f;
        QTest::newRow("band 23") << 26 << 24.25f;
        QTest::newRow("below band 0") << 2 << 0.0f;
        QTest::newRow("past band 23") << 27 << 0.0f;
    }
    void mapPresetValue()
    {
        QFETCH(int, bandPlus3);
        QFETCH(float, value);
        for (int b = 0; b < 24; ++b)
            ui.opSlider[b]->SetThumbValue(1.25f + b);
        QCOMPARE(MapPresetValue(bandPlus3), value);
    }

    // An empty slot converts with the default, which gives the target.
    void conversionSlots()
    {
        using namespace TuningHooks;
        TuningMappingHooks = {nullptr, recordingConversion<1>, nullptr, nullptr};
        QCOMPARE(ConvertThreshold(ExpansionSlot, 3, 7.0f, 4.5f), 4.5f);
        QCOMPARE(ConvertThreshold(CompressionSlot, 3, 7.0f, 4.5f), 203.0f);
        QCOMPARE(ConvertThreshold(4, 3, 7.0f, 4.5f), 4.5f);
        QCOMPARE(conversionCalls, QStringList({"1 3 7 4.5"}));
    }
};

QTEST_MAIN(TstGenreSelection)
#include "tst_genre_selection.moc"
