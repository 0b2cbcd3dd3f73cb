#include <QtTest>
#include <QtWidgets>

#include "BandLayouts.h"
#include "CKnob.h"
#include "ChannelArea.h"
#include "DynamicsRows.h"
#include "GenrePresets.h"
#include "BlockWatch.h"
#include "ManagerStart.h"
#include "ManagerStartup.h"
#include "MyDialog.h"
#include "ScriptedDialogs.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningMappingHooks.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <cmath>

using Bands = QList<int>;
using Levels = QVector<float>;
Q_DECLARE_METATYPE(Levels)

namespace {

TuningScreenUi &ui = g_TuningScreenUi;
using ThumbMapping::Threshold;

ThumbLabel *const *rowOf(Threshold k)
{
    switch (k) {
    case Threshold::OP: return ui.opSlider;
    case Threshold::ET: return ui.expSlider;
    case Threshold::CT: return ui.compSlider;
    case Threshold::LT: return ui.limbSlider;
    case Threshold::NT: return ui.noiseSlider;
    }
    return nullptr;
}

constexpr Threshold Kinds[] = {Threshold::NT, Threshold::ET, Threshold::OP, Threshold::CT, Threshold::LT};

// NT, ET, OP, CT, LT of one band.
void setBand(int b, const Levels &v)
{
    for (int k = 0; k < 5; ++k)
        rowOf(Kinds[k])[b]->SetThumbValue(v[k]);
}

Levels bandDb(int b)
{
    Levels out;
    for (Threshold k : Kinds)
        out << std::round(20 * std::log10(rowOf(k)[b]->ThumbValue()) * 100) / 100;
    return out;
}

void check(ZIVCheckBox *box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The operator's drag of a thumb: press on it, move by dy with the button held,
// release there.
void dragThumb(ThumbLabel *thumb, int dy)
{
    const QPoint at = thumb->rect().center();
    QTest::mousePress(thumb, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent move(QEvent::MouseMove, at + QPoint(0, dy), thumb->mapToGlobal(at + QPoint(0, dy)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(thumb, &move);
    QTest::mouseRelease(thumb, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, dy));
}

void showBandCount(int selectorIndex)
{
    ui.bandCountCombo->setCurrentIndex(selectorIndex);
}

// Where the converted block holds one band's values, as the 24-band layout reads
// them: attack, release, floating flag, equaliser, and the thresholds OP, ET, CT,
// LT, NT.
struct BandPlaces {
    int attack, release, floating, equaliser;
    QVector<int> thresholds;
};

// The band a converted block is made for and its floating flag; the flags of the
// other bands alternate from it, so that a neighbour's flag is the other one.
int convertedBand = 0;
bool convertedFloating = false;
float floatingFlag(int band)
{
    return (qAbs(band - convertedBand) % 2 == 0) == convertedFloating ? 1.0f : 0.0f;
}

// A converted block whose every place read for a band holds a value of its own:
// the place itself and a quarter, an equaliser's place in thousandths (its thumb
// takes 0 to 1); a level knob's value is a twentieth of its step and a half, the
// three knobs of a band on steps of their own.
void distinctConversion(float *working, const float *)
{
    for (int b = 0; b < 10; ++b) {
        for (int at : {151 + b, 161 + b, 101 + b, 111 + b, 121 + b, 131 + b, 141 + b, 565 + b, 589 + b, 541 + b,
                       517 + b, 613 + b})
            working[at] = float(at) + 0.25f;
        working[76 + b] = float(76 + b) / 1000;
        working[201 + b] = floatingFlag(b);
    }
    for (int j = 0; j < 14; ++j) {
        for (int at : {212 + j, 231 + j, 251 + j, 271 + j, 291 + j, 311 + j, 331 + j})
            working[at] = float(at) + 0.25f;
        working[477 + j] = float(477 + j) / 1000;
        working[361 + j] = floatingFlag(10 + j);
    }
    for (int b = 0; b < 24; ++b) {
        working[32 + b] = (float(b % 7) + 0.5f) / 20;
        working[401 + b] = (float(7 + b % 7) + 0.5f) / 20;
        working[425 + b] = (float(14 + b % 7) + 0.5f) / 20;
    }
}

}

// The dynamics of the tuning screen: thresholds carried to linked bands, the band
// moving with its operating point, the screen read into the parameter block, the
// level knobs, the band layouts and the genre presets they apply.
class TstBandDynamics : public QObject
{
    Q_OBJECT

    ManagerStartup *m_start = nullptr;
    MyDialog *m_screen = nullptr;   // the manager's tuning screen
    BlockWatch *m_block = nullptr;  // the manager's parameter block

    void invoke(const char *slot) { QVERIFY(QMetaObject::invokeMethod(m_screen, slot)); }
    void applyLayout(int selectorIndex)
    {
        showBandCount(selectorIndex);
        invoke("EnableInputEqualiserNumber");
    }
    // Every band linear, unlinked, in order at 10, 100, 1000, 10000, 100000.
    void resetBands()
    {
        for (int b = 0; b < 24; ++b) {
            check(ui.floatCheck[b], false);
            TuningState::BandFloatingFlags[size_t(b)] = false;
            TuningState::BandLockFlags[size_t(b)] = true;
            check(ui.bandCheck1[b], true);
            setBand(b, {10, 100, 1000, 10000, 100000});
        }
        for (ZIVCheckBox *link : ui.qIBandChecks)
            check(link, false);
        check(ui.ThresholdLock, false);
    }

private slots:
    void initTestCase()
    {
        m_start = new ManagerStartup;
        m_screen = m_start->screen();
        m_block = new BlockWatch;
        TuningServices::table().PlayLimitSound = [] {};
        m_screen->show();
    }
    void cleanupTestCase()
    {
        delete m_block;
        delete m_start;
        TuningServices::table() = TuningServices::Table();
    }
    void init()
    {
        TuningState::CurrentProfileType = 0;
        TuningState::VersionText.clear();
        TuningState::TuningSampleRate = 48000;
        TuningState::PlotViewMode = -1;
        TuningMappingHooks = {nullptr, nullptr, nullptr, nullptr};
        ui.genreCombo->setCurrentIndex(0);
        applyLayout(0);
        resetBands();
        m_block->clear();
    }

    // Dragging band b's ET up by 10 dB: which other bands follow, by link boxes,
    // ThresholdLock, dB mode and the band count.
    void linking_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("band");
        QTest::addColumn<Bands>("links");
        QTest::addColumn<bool>("thresholdLock");
        QTest::addColumn<Bands>("dbBands");
        QTest::addColumn<Bands>("followers");
        Bands all;
        for (int j = 0; j < 23; ++j)
            all << j;
        Bands above, below;
        for (int j = 1; j < 24; ++j)
            above << j;
        for (int j = 0; j < 23; ++j)
            below << j;
        QTest::newRow("band 0 carries only upward") << 0 << 0 << all << false << Bands{} << above;
        QTest::newRow("band 23 carries only downward") << 0 << 23 << all << false << Bands{} << below;
        QTest::newRow("nothing linked") << 0 << 7 << Bands{} << false << Bands{} << Bands{};
        QTest::newRow("ThresholdLock passes over unlinked bands") << 0 << 0 << Bands{3, 5} << true << Bands{}
                                                                 << Bands{4, 6};
        QTest::newRow("an unlinked band ends the walk") << 0 << 0 << Bands{0, 1, 3} << false << Bands{}
                                                        << Bands{1, 2};
        QTest::newRow("a band in dB mode never follows") << 0 << 5 << all << false << Bands{4, 7} << Bands{6};
        Bands pastTheLayout{0, 1};
        for (int j = 3; j < 24; ++j)
            pastTheLayout << j;
        QTest::newRow("the walk goes past the band count") << 2 << 2 << all << false << Bands{} << pastTheLayout;
    }
    void linking()
    {
        QFETCH(int, selector);
        QFETCH(int, band);
        QFETCH(Bands, links);
        QFETCH(bool, thresholdLock);
        QFETCH(Bands, dbBands);
        QFETCH(Bands, followers);
        applyLayout(selector);
        resetBands();
        for (int j : links)
            check(ui.qIBandChecks[j], true);
        check(ui.ThresholdLock, thresholdLock);
        for (int j : dbBands)
            check(ui.floatCheck[j], true);
        TuningState::BandLockFlags[size_t(band)] = false;   // a linear ET moves only in an unlocked band

        dragThumb(ui.expSlider[band], -20);
        QCOMPARE(bandDb(band)[1], 50.0f);
        Bands moved;
        for (int j = 0; j < 24; ++j)
            if (j != band && ui.expSlider[j]->ThumbValue() != 100.0f)
                moved << j;
        QCOMPARE(moved, followers);
        for (int j : followers)
            QCOMPARE(bandDb(j), (Levels{20, 50, 60, 80, 100}));
    }

    // A follower is held by its own band: its order neighbours and its scale.
    void followerLimits_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Levels>("follower");
        QTest::addColumn<int>("dy");
        QTest::addColumn<float>("expected");
        QTest::newRow("ET held at its OP") << int(Threshold::ET) << Levels{10, 100, 200, 10000, 100000} << -20 << 200.0f;
        QTest::newRow("NT floor 0 dB from 0") << int(Threshold::NT) << Levels{0, 100, 1000, 10000, 100000} << -12
                                              << 1.99526f;
        QTest::newRow("LT held at 4.8 x scale") << int(Threshold::LT) << Levels{10, 100, 1000, 10000, 200000} << -10
                                                << 4.8f * 44000;
    }
    void followerLimits()
    {
        QFETCH(int, kind);
        QFETCH(Levels, follower);
        QFETCH(int, dy);
        QFETCH(float, expected);
        check(ui.qIBandChecks[0], true);
        setBand(1, follower);
        TuningState::BandLockFlags[0] = false;
        ThumbLabel *dragged = rowOf(Threshold(kind))[0];
        setBand(0, {1, 10, 1000, 10000, 100000});
        dragThumb(dragged, dy);
        QVERIFY(qAbs(rowOf(Threshold(kind))[1]->ThumbValue() - expected) <= expected * 0.001f);
    }

    // An operating point moved by the operator takes its band along when the band's
    // box is checked, within the band's LT ceiling and NT floor.
    void operatingPointShift_data()
    {
        QTest::addColumn<bool>("coupled");
        QTest::addColumn<Levels>("before");   // NT, ET, OP, CT, LT
        QTest::addColumn<int>("dy");
        QTest::addColumn<Levels>("afterDb");
        const Levels plain{10, 100, 1000, 10000, 30000};
        QTest::newRow("coupled band moves 10 dB up") << true << plain << -20 << Levels{30, 50, 70, 90, 99.54f};
        QTest::newRow("uncoupled: only the OP") << false << plain << -20 << Levels{20, 40, 70, 80, 89.54f};
        // Band 3 of 24: 4.8 x 40000 = 105.67 dB; LT 4 dB below it.
        const float lt = 192000 / std::pow(10.0f, 0.2f);
        QTest::newRow("LT ceiling shortens the shift") << true << Levels{10, 100, 1000, 10000, lt} << -20
                                                       << Levels{24, 44, 64, 84, 105.67f};
        const float nt = std::pow(10.0f, 0.15f);
        QTest::newRow("NT floor shortens the shift") << true << Levels{nt, 100, 1000, 10000, 30000} << 20
                                                     << Levels{0, 37, 57, 77, 86.54f};
    }
    void operatingPointShift()
    {
        QFETCH(bool, coupled);
        QFETCH(Levels, before);
        QFETCH(int, dy);
        QFETCH(Levels, afterDb);
        setBand(3, before);
        check(ui.bandCheck1[3], coupled);
        dragThumb(ui.opSlider[3], dy);
        QCOMPARE(bandDb(3), afterDb);
        QCOMPARE(m_block->value(90), 24.0f);
    }

    // Every operating-point step applies the band layout again: the floating-all box
    // locks the band boxes, and of the fifteen frequency rows only the 2-band row of
    // the sample rate shows, unless the plot view is none or a spectrum.
    void operatingPointLayout_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<bool>("floatAll");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("shownRow");   // empty: none
        QTest::newRow("floating all, 24 bands") << 0 << true << 0 << 48000 << QString();
        QTest::newRow("2 bands at 48000, waveform view") << 4 << false << 0 << 48000 << "label_48_4";
        QTest::newRow("2 bands at 44100, waveform view") << 4 << false << 1 << 44100 << "label_44_4";
        QTest::newRow("2 bands at 32000, waveform view") << 4 << false << 0 << 32000 << "label_32_4";
        QTest::newRow("2 bands, no plot") << 4 << false << -1 << 48000 << QString();
        QTest::newRow("2 bands, input spectrum") << 4 << false << 2 << 48000 << QString();
    }
    void operatingPointLayout()
    {
        QFETCH(int, selector);
        QFETCH(bool, floatAll);
        QFETCH(int, view);
        QFETCH(int, rate);
        QFETCH(QString, shownRow);
        const QMap<QString, QLabel *> rows{
            {"frequencylabel", ui.frequencylabel}, {"label10Spectrum_32", ui.label10Spectrum_32},
            {"label_32_10", ui.label_32_10}, {"label_32_6", ui.label_32_6}, {"label_32_4", ui.label_32_4},
            {"label24Spectrum_44", ui.label24Spectrum_44}, {"label10Spectrum_44", ui.label10Spectrum_44},
            {"label_44_10", ui.label_44_10}, {"label_44_6", ui.label_44_6}, {"label_44_4", ui.label_44_4},
            {"label24Spectrum_48", ui.label24Spectrum_48}, {"label10Spectrum_48", ui.label10Spectrum_48},
            {"label_48_10", ui.label_48_10}, {"label_48_6", ui.label_48_6}, {"label_48_4", ui.label_48_4}};
        applyLayout(selector);
        resetBands();
        for (QLabel *row : rows)
            row->show();
        check(ui.opLock2, floatAll);
        TuningState::PlotViewMode = view;
        TuningState::TuningSampleRate = rate;
        dragThumb(ui.opSlider[0], -2);
        TuningState::TuningSampleRate = 48000;
        check(ui.opLock2, false);
        QCOMPARE(ui.bandCheck1[0]->isEnabled(), !floatAll);
        QCOMPARE(ui.bandCheck1[1]->isEnabled(), !floatAll);
        QStringList shown;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            if (!it.value()->isHidden())
                shown << it.key();
        QCOMPARE(shown, shownRow.isEmpty() ? QStringList() : QStringList{shownRow});
        QCOMPARE(m_block->value(90), selector == 0 ? 24.0f : 2.0f);
    }

    // The operating-point step applies the layout the band-count box names on its
    // own: shown 6 bands over a 24-band screen, bands 6 to 23 end switched off.
    void operatingPointAppliesBandCount()
    {
        showBandCount(2);   // "6", without the band-layout switch
        dragThumb(ui.opSlider[0], -2);
        for (int b : {5, 6, 23}) {
            const bool active = b < 6;
            QCOMPARE(ui.bandCheck1[b]->isEnabled(), active);
            QCOMPARE(ui.floatCheck[b]->isEnabled(), active);
            for (QWidget *w : {static_cast<QWidget *>(ui.limbSlider[b]), static_cast<QWidget *>(ui.noiseSlider[b]),
                               static_cast<QWidget *>(ui.attackTimeSlider[b]),
                               static_cast<QWidget *>(ui.releaseTimeSlider[b])}) {
                QCOMPARE(w->isEnabled(), active);
                if (!active)
                    QCOMPARE(w->toolTip(), QString("Disabled"));
            }
            QCOMPARE(TuningState::BandScaleTable[size_t(b)] != 0, active);
            QCOMPARE(TuningState::BandDerivedLimits[size_t(b)].l1 != 0, active);
        }
        QCOMPARE(m_block->value(90), 6.0f);
    }

    // The low-pass cut-off stays between 4 kHz and half the channel's sample rate.
    void cutoff_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<float>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("44100: 25 above half") << "44100" << "25" << 15000.0f << "15";
        QTest::newRow("44100: 3.5 below 4") << "44100" << "3.5" << 15000.0f << "15";
        QTest::newRow("44100: 20 taken") << "44100" << "20" << 20000.0f << "20";
        QTest::newRow("32000: 16 is half") << "32000" << "16" << 16000.0f << "16";
        QTest::newRow("32000: 16.5 above half") << "32000" << "16.5" << 15000.0f << "15";
        QTest::newRow("not a number") << "48000" << "abc" << 15000.0f << "15";
    }
    void cutoff()
    {
        QFETCH(QString, rate);
        QFETCH(QString, entry);
        QFETCH(float, stored);
        QFETCH(QString, shown);
        Channels().TuningSampleRate = rate;
        (*m_block)[247] = 15000;
        QComboBox *combo = ui.lowPassFilterCombo;
        combo->setEditable(true);
        combo->setEditText(entry);
        invoke("ChangeNoiseParamsFromGUI");
        QCOMPARE(m_block->value(247), stored);
        QCOMPARE(combo->currentText(), shown);
    }

    // Block entries the screen read writes from its controls.
    void screenRead()
    {
        ui.monoDownMixCombo->setCurrentIndex(2);
        check(ui.bandCheck1[10], false);
        check(ui.floatCheck[10], true);
        check(ui.drccb, false);
        ui.qLeftClippingSlider->setValue(85);
        invoke("ChangeNoiseParamsFromGUI");
        QCOMPARE(m_block->value(86), 2.0f);
        QCOMPARE(m_block->value(87), 1.0f);
        QCOMPARE(m_block->value(346), 0.0f);
        QVERIFY(!m_block->contains(199));
        QCOMPARE(m_block->value(361), 1.0f);
        QCOMPARE(m_block->value(64), 0.0f);
        QVERIFY(!ui.bandCountCombo->isEnabled());
        QCOMPARE(m_block->value(638), 0.85f);
        ui.monoDownMixCombo->setCurrentIndex(0);
        check(ui.drccb, true);
        invoke("ChangeNoiseParamsFromGUI");
        QCOMPARE(m_block->value(87), 0.0f);
        QVERIFY(ui.bandCountCombo->isEnabled());
    }

    // An Auto profile refuses every read with a box; the bass coupling still holds.
    void autoProfileRefuses()
    {
        ScriptedDialogs dialogs;
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        check(ui.BassEnhancementcb1, false);
        check(ui.BassEnhancementcb2, true);
        invoke("ChangeNoiseParamsFromGUI");
        invoke("ChangeNoiseParamsFromGUI");
        QCOMPARE(dialogs.texts(), (QStringList{"Can not fine-tune in Auto mode", "Can not fine-tune in Auto mode"}));
        QVERIFY(m_block->isEmpty());
        QCOMPARE(ui.BassEnhancementcb2->checkState(), Qt::Unchecked);
        QVERIFY(!ui.BassEnhancementcb2->isEnabled());
    }

    // A master knob shifts its row of band levels by its own change, every second step.
    void levelKnobs_data()
    {
        QTest::addColumn<int>("dial");
        QTest::addColumn<float>("knob");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<QList<int>>("positions");
        const Levels start{0.2f, 0.4f, 0.6f};
        QTest::newRow("up, applied") << 24 << 0.55f << true << Levels{0.25f, 0.45f, 0.65f} << QList<int>{5, 9, 13};
        QTest::newRow("up, not applied") << 24 << 0.55f << false << start << QList<int>{0, 0, 0};
        QTest::newRow("odd step") << 24 << 0.525f << true << start << QList<int>{0, 0, 0};
        QTest::newRow("another dial") << 23 << 0.55f << true << start << QList<int>{0, 0, 0};
        QTest::newRow("down, applied") << 24 << 0.25f << true << Levels{0, 0.15f, 0.35f} << QList<int>{0, 3, 7};
    }
    void levelKnobs()
    {
        QFETCH(int, dial);
        QFETCH(float, knob);
        QFETCH(bool, apply);
        QFETCH(Levels, levels);
        QFETCH(QList<int>, positions);
        for (int b = 0; b < 24; ++b) {
            (*m_block)[32 + b] = b < 3 ? 0.2f * float(b + 1) : 0.6f;
            ui.limitingLevelSlider[b]->setValue(0);
        }
        TuningState::PreviousLevelKnobValues[0] = 0.5f;
        check(ui.levelApplyCheck[0], apply);
        ui.levelKnob[0]->setValue(double(knob));
        // An installed derivation runs once the applied row is in the block.
        static float seen;
        seen = -1;
        TuningHooks::ParameterDerivation = [](float *block, float *, float *) {
            seen = block[32];
            return 0;
        };
        QVERIFY(QMetaObject::invokeMethod(m_screen, "SetProcessingLevels", Q_ARG(int, dial), Q_ARG(int, 0)));
        TuningHooks::ParameterDerivation = nullptr;
        for (int b = 0; b < 3; ++b) {
            QVERIFY(qAbs(m_block->value(32 + b) - levels[b]) < 1e-5f);
            QCOMPARE(ui.limitingLevelSlider[b]->value(), positions[b]);
        }
        const bool moved = dial == 24 && int(knob * 40) % 2 == 0;
        QCOMPARE(TuningState::PreviousLevelKnobValues[0], moved ? knob : 0.5f);
        QCOMPARE(seen, moved && apply ? levels[0] : -1.0f);
    }

    // Each band layout: scale values, limits, enabled band controls, block entry 90.
    void bandLayouts_data()
    {
        QTest::addColumn<int>("selector");
        QTest::addColumn<int>("bands");
        QTest::addColumn<int>("l1Band0");
        QTest::addColumn<int>("equalisers");
        QTest::addColumn<bool>("floatKept");
        QTest::newRow("24 bands") << 0 << 24 << 107 << 24 << true;
        QTest::newRow("10 bands") << 1 << 10 << 103 << 10 << false;
        QTest::newRow("6 bands") << 2 << 6 << 101 << 24 << false;
        QTest::newRow("4 bands") << 3 << 4 << 99 << 24 << false;
        QTest::newRow("2 bands") << 4 << 2 << 98 << 24 << true;
    }
    void bandLayouts()
    {
        QFETCH(int, selector);
        QFETCH(int, bands);
        QFETCH(int, l1Band0);
        QFETCH(int, equalisers);
        QFETCH(bool, floatKept);
        check(ui.floatCheck[0], true);
        applyLayout(selector);
        QCOMPARE(TuningState::CurrentBandCount, bands);
        QCOMPARE(m_block->value(90), float(bands));
        QCOMPARE(TuningState::BandDerivedLimits[0].l1, l1Band0);
        int equalisersOn = 0;
        for (int b = 0; b < 24; ++b) {
            equalisersOn += ui.EQUA1_SLIDER[b]->isEnabled();
            const bool active = b < bands;
            QCOMPARE(TuningState::BandScale(b + 1) != 0, active);
            for (QWidget *w : {static_cast<QWidget *>(ui.expSlider[b]), static_cast<QWidget *>(ui.noiseSlider[b]),
                               static_cast<QWidget *>(ui.attackTimeSlider[b]),
                               static_cast<QWidget *>(ui.releaseTimeSlider[b])}) {
                QCOMPARE(w->isEnabled(), active);
                if (!active)
                    QCOMPARE(w->toolTip(), QString("Disabled"));
            }
            QCOMPARE(ui.floatCheck[b]->isEnabled(), active);
            QCOMPARE(ui.bandFrequencyLabelTop[b]->text() == "0.0", !active);
            if (!active)
                QCOMPARE(ui.limitingLevelSlider[b]->value(), 0);
        }
        QCOMPARE(equalisersOn, equalisers);
        QCOMPARE(ui.floatCheck[0]->checkState() == Qt::Checked, floatKept);
        QCOMPARE(ui.releaseTimeRangeLabel[7][0]->text(), QString("10.0"));
        QCOMPARE(ui.attackTimeRangeLabel[7][1]->text(), QString("0.08"));
    }

    // Scale ticks and threshold markers follow the band's mode and values.
    void scaleLabelsAndMarkers()
    {
        TuningState::BandFloatingFlags[5] = true;
        ui.opSlider[2]->SetThumbValue(1000);
        applyLayout(2);
        QCOMPARE(ui.bandScaleLabel[10][0]->text(), QString("110 dB-"));
        QCOMPARE(ui.bandScaleLabel[0][0]->geometry(), QRect(50, 350, 20, 6));
        QCOMPARE(ui.bandScaleLabel[3][5]->text(), QString("-22-"));
        QCOMPARE(ui.bandScaleLabel[3][5]->geometry(), QRect(212, 284, 13, 6));
        QCOMPARE(ui.levelMarkerBlue[7]->geometry(), QRect(41 + 39 * 7, 180, 10, 3));
        TuningState::BandFloatingFlags[5] = false;
    }

    // After a change of the band count each marker stands d dB above the line at
    // 180 on a scale of 155 pixels for 110 dB, truncated toward zero: from the
    // thumbs as they are for 24 bands, from the genre presets' levels below.
    // Band 2's marker of the kind is read.
    void markersAfterBandCountChange_data()
    {
        QTest::addColumn<int>("from");   // band-count selector index applied before
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("dbMode");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<float>("value");   // the thumb's value before the change
        QTest::addColumn<float>("shown");   // and after it
        QTest::addColumn<int>("y");
        QTest::newRow("10 to 24 bands, LT 1000 (60 dB): 84.5 pixels, 84")
            << 1 << 0 << false << "LT" << 1000.0f << 1000.0f << 96;
        QTest::newRow("10 to 24 bands, NT 0.3 (-10.5 dB): -14.7 pixels, -14")
            << 1 << 0 << false << "NT" << 0.3f << 0.3f << 194;
        QTest::newRow("24 to 2 bands, dB band's LT at 22 (26.8 dB): 37.8 pixels, 37")
            << 0 << 4 << true << "LT" << 1000.0f << 22.0f << 143;
    }
    void markersAfterBandCountChange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, dbMode);
        QFETCH(QString, kind);
        QFETCH(float, value);
        QFETCH(float, shown);
        QFETCH(int, y);
        const int band = 1;
        applyLayout(from);
        check(ui.floatCheck[band], dbMode);
        ThumbLabel *thumb = kind == "LT" ? ui.limbSlider[band] : ui.noiseSlider[band];
        QLabel *marker = kind == "LT" ? ui.levelMarkerOrange[band] : ui.levelMarkerPink[band];
        thumb->SetThumbValue(value);
        applyLayout(to);
        QCOMPARE(thumb->ThumbValue(), shown);
        QCOMPARE(marker->geometry(), QRect(41 + 39 * band, y, 10, 3));
    }

    // Older processing programs refuse 4 and 2 bands after 24; an unknown version
    // refuses nothing.
    void versionGate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("applied");
        QTest::newRow("no version") << "" << true;
        QTest::newRow("two parts") << "7.7" << true;
        QTest::newRow("7.7.5.6 refuses") << "7.7.5.6" << false;
        QTest::newRow("7.7.5.7 applies") << "7.7.5.7" << true;
    }
    void versionGate()
    {
        QFETCH(QString, version);
        QFETCH(bool, applied);
        TuningState::VersionText = version;
        applyLayout(4);
        QCOMPARE(TuningState::CurrentBandCount, 2);
        QCOMPARE(TuningState::BandScale(3) == 0, applied);
        QCOMPARE(m_block->contains(90), applied);
    }

    // A layout below 24 bands applies the genre presets of the genre shown.
    void genrePresets()
    {
        TuningMappingHooks[3] = [](int, float, float) { return 0.5f; };
        ui.genreCombo->setCurrentIndex(5);   // Pop
        check(ui.opLock, false);
        check(ui.floatCheck[1], true);
        applyLayout(4);   // 2 bands keep the float boxes
        const GenrePresetRowData &attack = GenrePresetRow(GenreAttackPresets, 5, 0);
        QCOMPARE(ui.attackTimeSlider[1]->ParameterValue(), attack[1]);
        QCOMPARE(bandDb(0).size(), 5);
        QCOMPARE(ui.opSlider[0]->ThumbValue(), 1.0f);     // target 0 + offset 1
        QCOMPARE(ui.noiseSlider[0]->ThumbValue(), 1.5f);
        QCOMPARE(ui.opSlider[1]->ThumbValue(), 0.0f);     // dB band: fixed thresholds
        QCOMPARE(ui.limbSlider[1]->ThumbValue(), 22.0f);
        QCOMPARE(ui.noiseSlider[1]->ThumbValue(), -22.0f);
        QCOMPARE(ui.attackTimeSlider[2]->ParameterValue(), 0.0f);
        QCOMPARE(ui.compSlider[9]->ThumbValue(), 0.0f);
        QCOMPARE(ui.opLock->checkState(), Qt::Checked);
        QCOMPARE(m_block->value(93), 5.0f);
        QVERIFY(!TuningState::ModifiedMarkEnabled);
    }

    // Without a conversion installed the change from 10 to 24 bands keeps the
    // values and applies 24 bands.
    void tenTo24Bands()
    {
        applyLayout(1);
        check(ui.opLock2, true);
        ui.attackTimeSlider[3]->SetParameterValue(2.0f);
        showBandCount(0);
        invoke("ChangeBandFrom10to24");
        QCOMPARE(TuningState::CurrentBandCount, 24);
        QCOMPARE(ui.opLock2->checkState(), Qt::Unchecked);
        QCOMPARE(ui.attackTimeSlider[3]->ParameterValue(), 2.0f);
        QVERIFY(ui.expSlider[20]->isEnabled());
    }

    // With a conversion installed only a change from 10 to 24 bands converts; the
    // converted block reaches the band controls: bands 1 to 10 by their floating
    // value, bands 11 to 24 always in the linear form, whatever their flag says.
    void bandConversion_data()
    {
        QTest::addColumn<int>("from");   // band-count selector index applied before
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("converted");
        QTest::newRow("10 to 24 bands") << 1 << 0 << true;
        QTest::newRow("24 to 24 bands") << 0 << 0 << false;
        QTest::newRow("6 to 24 bands") << 2 << 0 << false;
        QTest::newRow("24 to 10 bands") << 0 << 1 << false;
        QTest::newRow("10 to 10 bands") << 1 << 1 << false;
    }
    void bandConversion()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, converted);
        applyLayout(from);
        check(ui.opLock2, true);
        TuningState::BandFloatingFlags[2] = true;    // band 3: its block value is neither 0 nor 1
        TuningState::BandFloatingFlags[11] = true;   // band 12: floating, but converted linearly
        check(ui.floatCheck[2], true);
        ui.opSlider[2]->SetThumbValue(-7);
        TuningHooks::BandConversion = [](float *working, const float *) {
            working[201 + 0] = 1.0f;   // band 1 floating, OP at -10 dB
            working[565 + 0] = -10.0f;
            working[201 + 2] = 0.5f;
            working[212 + 11 - 10] = 1000.0f;   // band 12's OP, 60 dB
            working[361 + 11 - 10] = 1.0f;
        };
        showBandCount(to);
        invoke("ChangeBandFrom10to24");
        TuningHooks::BandConversion = nullptr;

        QCOMPARE(ui.opLock2->checkState(), Qt::Unchecked);
        QCOMPARE(TuningState::CurrentBandCount, to == 0 ? 24 : 10);
        QCOMPARE(ui.floatCheck[0]->checkState(), converted ? Qt::Checked : Qt::Unchecked);
        if (!converted)
            return;
        QVERIFY(TuningState::BandFloatingFlags[0]);
        QCOMPARE(ui.opSlider[11]->ThumbValue(), 1000.0f);
        QCOMPARE(ui.opSlider[0]->y(), 260);
        QCOMPARE(ui.floatCheck[2]->checkState(), Qt::Unchecked);
        QVERIFY(TuningState::BandFloatingFlags[2]);
        QCOMPARE(ui.opSlider[2]->ThumbValue(), -7.0f);
        QCOMPARE(ui.opSlider[11]->y(), 230);
        QVERIFY(TuningState::BandFloatingFlags[11]);
        QCOMPARE(ui.floatCheck[11]->checkState(), Qt::Checked);
        QCOMPARE(m_block->value(212 + 1), 1000.0f);
    }

    // A change from 10 to 24 bands, each band's controls read after it: every row
    // of every band shows the value from its own place in the converted block,
    // bands 1 to 10 from their floating or their linear places as their flag
    // says, bands 11 to 24 always from the linear ones with their floating flag
    // left as it was.
    void convertedBlockReachesEveryBand_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<int>("attack");
        QTest::addColumn<int>("release");
        QTest::addColumn<int>("equaliser");
        QTest::addColumn<QVector<int>>("thresholds");   // OP, ET, CT, LT, NT
        for (int b = 0; b < 24; ++b)
            for (bool floating : {true, false}) {
                const int j = b - 10;
                const QVector<int> thresholds = b >= 10 ? QVector<int>{212 + j, 231 + j, 251 + j, 271 + j, 291 + j}
                                                : floating ? QVector<int>{565 + b, 589 + b, 541 + b, 517 + b, 613 + b}
                                                           : QVector<int>{101 + b, 111 + b, 121 + b, 131 + b, 141 + b};
                QTest::addRow("band %d, %s", b + 1, floating ? "floating" : "linear")
                    << b << floating << (b < 10 ? 151 + b : 311 + j) << (b < 10 ? 161 + b : 331 + j)
                    << (b < 10 ? 76 + b : 477 + j) << thresholds;
            }
    }
    void convertedBlockReachesEveryBand()
    {
        QFETCH(int, band);
        QFETCH(bool, floating);
        QFETCH(int, attack);
        QFETCH(int, release);
        QFETCH(int, equaliser);
        QFETCH(QVector<int>, thresholds);
        applyLayout(1);
        // A flag the block does not set for bands 11 to 24 stays as it was.
        for (int b = 0; b < 24; ++b)
            TuningState::BandFloatingFlags[size_t(b)] = !floating;
        convertedBand = band;
        convertedFloating = floating;
        TuningHooks::BandConversion = distinctConversion;
        showBandCount(0);
        invoke("ChangeBandFrom10to24");
        TuningHooks::BandConversion = nullptr;

        QCOMPARE(ui.attackTimeSlider[band]->ParameterValue(), float(attack) + 0.25f);
        QCOMPARE(ui.releaseTimeSlider[band]->ParameterValue(), float(release) + 0.25f);
        QCOMPARE(ui.EQUA1_SLIDER[band]->ThumbValue(), float(equaliser) / 1000);
        const ThumbLabel *const *rows[] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
        for (int k = 0; k < 5; ++k)
            QCOMPARE(rows[k][band]->ThumbValue(), float(thresholds[k]) + 0.25f);
        QCOMPARE(ui.floatCheck[band]->isChecked(), floating);
        QCOMPARE(TuningState::BandFloatingFlags[size_t(band)], band < 10 ? floating : !floating);
        QCOMPARE(ui.limitingLevelSlider[band]->value(), band % 7);
        QCOMPARE(ui.expansionLevelSlider[band]->value(), 7 + band % 7);
        QCOMPARE(ui.noiseLevelSlider[band]->value(), 14 + band % 7);
    }

    // The operator's road: 24, 10, 6 bands, then thresholds dragged past each
    // other stay in order.
    void switchAndDrag()
    {
        for (int selector : {0, 1, 2})
            applyLayout(selector);
        QCOMPARE(m_block->value(90), 6.0f);
        resetBands();
        check(ui.qIBandChecks[0], true);
        dragThumb(ui.opSlider[0], -200);   // far past CT and LT
        TuningState::BandLockFlags[1] = false;
        dragThumb(ui.noiseSlider[1], -200);   // NT pushed past ET
        for (int b : {0, 1}) {
            const Levels v = bandDb(b);
            QVERIFY2(std::is_sorted(v.begin(), v.end()), qPrintable(QString("band %1").arg(b)));
        }
        QVERIFY(!ui.opSlider[6]->isEnabled());
    }
};

QTEST_MAIN(TstBandDynamics)
#include "tst_band_dynamics.moc"
