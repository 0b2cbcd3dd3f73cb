/*
 * Drives the tuning screen's slots and compares the outcome in the parameter block seen through
 * m_block, in the shared ui controls and in TuningState. Slots that act on their sender are
 * connected by sendFrom to a control, which is then clicked, keyed or set; others are called by
 * name through invokeMethod. One started manager serves the whole run, and init only clears the
 * block and resets the profile type and band count before a test row. Other changes, such as check
 * boxes, slider positions and lock flags, carry over to later tests unless a test puts them back
 * by hand.
 */
#include <QtTest>
#include <QtWidgets>

#include "BandLayouts.h"
#include "ChannelArea.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "WavHeader.h"
#include "BlockWatch.h"
#include "ManagerStart.h"
#include "ManagerStartup.h"
#include "MyDialog.h"
#include "ScriptedDialogs.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <cmath>

#include <qwt_knob.h>

namespace {
TuningScreenUi &ui = g_TuningScreenUi;

// A canonical 44-byte WAV header written by hand: PCM format, channels, rate.
QByteArray wavHeader(quint16 format, quint16 channels, qint32 rate)
{
    QByteArray h;
    QDataStream out(&h, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while WAV fields are little-endian.
    out.setByteOrder(QDataStream::LittleEndian);
    // Raw writes keep the tags bare; streaming a C string with << would put a length in front of
    // it.
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the format chunk and 8 for
    // the empty data chunk's header, 36 in all.
    out << quint32(36) ;
    out.writeRawData("WAVEfmt ", 8);
    // Byte rate and block size assume 16-bit samples whatever the format code, so 44100 Hz stereo
    // gives 176400 and 4. The casts matter because arithmetic on quint16 yields an int, which
    // would be streamed as four bytes and shift the fields after it.
    out << quint32(16) << format << channels << rate << qint32(rate * channels * 2) << quint16(channels * 2)
        << quint16(16);
    out.writeRawData("data", 4);
    // The declared data size stays 0 even when a caller appends sample bytes.
    out << quint32(0);
    return h;
}

// Maps a bool to the two full check states. Where the box is connected to the screen at that
// moment, the change also runs the connected slot, so the tests choose with care whether to call
// this before or after sendFrom.
void check(ZIVCheckBox *box, bool on)
{
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
}

// Slots acting on whole rows of band controls, the slider-driven dynamics and the
// view and step slots, each reached from the control that sends it.
class TstBandSwitches : public QObject
{
    Q_OBJECT

    MyDialog *m_screen = nullptr;
    // Created in initTestCase and deleted in cleanupTestCase; m_screen is taken from it and is not
    // deleted here.
    ManagerStartup *m_start = nullptr;
    BlockWatch *m_block = nullptr;   // the manager's parameter block

    // The control sends the slot the way a connection from it would.
    void sendFrom(QObject *sender, const char *signal, const char *slot)
    {
        // String-based connect expects the code digits that the SIGNAL and SLOT macros put in
        // front, 2 for a signal and 1 for a slot. They are added by hand because the signatures
        // arrive as run-time strings. Connections add up, so a caller that reuses a control has to
        // disconnect it, or the next row would run this slot as well.
        const QByteArray sig = QByteArray("2") + signal, sl = QByteArray("1") + slot;
        QVERIFY(QObject::connect(sender, sig.constData(), m_screen, sl.constData()));
    }

private slots:
    void initTestCase()
    {
        // The order counts: the screen comes from the started manager, and the block is watched
        // only once the manager is up. cleanupTestCase goes the opposite way.
        m_start = new ManagerStartup;
        m_screen = m_start->screen();
        m_block = new BlockWatch;
    }
    void cleanupTestCase()
    {
        delete m_block;
        delete m_start;
        // The services live in a global table that outlives the objects deleted above, so a
        // default table replaces whatever was installed.
        TuningServices::table() = TuningServices::Table();
    }
    void init()
    {
        // An emptied block lets a test use contains() and the -1 default of value() to tell
        // entries its slot wrote from entries it left alone.
        m_block->clear();
        TuningState::CurrentProfileType = 0;
        TuningState::CurrentBandCount = 24;
    }

    // A band's floating box puts the band in dB mode with the fixed thresholds of a
    // fresh band; another box number or none changes no band.
    void floatingSwitch_data()
    {
        // The slot takes the band from the box's tool tip, counted from 1, so "3" means index 2.
        // The rows keep the same box and change only that text; "25" is one past the last band.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("changes");
        QTest::newRow("band 3") << "3" << true;
        QTest::newRow("not a band number") << "x" << false;
        QTest::newRow("band 25") << "25" << false;
    }
    void floatingSwitch()
    {
        QFETCH(QString, tip);
        QFETCH(bool, changes);
        ZIVCheckBox *box = ui.floatCheck[2];
        const QString saved = box->toolTip();
        box->setToolTip(tip);
        // Box and flag are cleared before the slot is connected, so the click below is the only
        // change that reaches it.
        check(box, false);
        TuningState::BandFloatingFlags[2] = false;
        sendFrom(box, "stateChanged(int)", "DisableOPBands()");
        // The click is aimed near the top left corner instead of mouseClick's default, the centre
        // of the widget.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // With nullptr for signal and slot this drops whatever connections lead from the box to
        // the screen, so putting back the tool tip and the check state later runs no slot.
        QObject::disconnect(box, nullptr, m_screen, nullptr);
        box->setToolTip(saved);
        QCOMPARE(box->checkState(), Qt::Checked);
        // The box itself ends up checked in either case; only the band's entries and its flag tell
        // whether a band was found.
        if (!changes) {
            QVERIFY(!m_block->contains(567));
            QVERIFY(!TuningState::BandFloatingFlags[2]);
            QVERIFY(m_block->contains(90));   // the screen is still read
            return;
        }
        // The five threshold entries lie 24 apart (519, 543, 567, 591, 615), which is one row of
        // bands between neighbours, and their values step from 22 down to -22 by 11.
        QCOMPARE(m_block->value(519), 22.0f);
        QCOMPARE(m_block->value(543), 11.0f);
        QCOMPARE(m_block->value(591), -11.0f);
        QCOMPARE(m_block->value(615), -22.0f);
        QCOMPARE(m_block->value(567), 0.0f);
        // The middle threshold is 0, a value that alone would not show that the entry was written,
        // so its presence is checked too.
        QVERIFY(m_block->contains(567));
        QCOMPARE(m_block->value(642), 1.0f);
        QVERIFY(TuningState::BandFloatingFlags[2]);
        QVERIFY(!ui.opSlider[2]->isEnabled());
        QCOMPARE(ui.limbSlider[2]->ThumbValue(), 22.0f);
        QCOMPARE(ui.bandScaleLabel[0][2]->text(), QString("-55-"));
        // The flag and the box are put back for later tests; the box is already disconnected, so
        // this does not start the slot again.
        TuningState::BandFloatingFlags[2] = false;
        check(box, false);
    }

    // The crossover steps stay within their ranges.
    void crossoverSteps_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("before");
        QTest::addColumn<float>("after");
        // Entry 27 holds band 1's crossover and entry 29 band 2's. This row starts 50 below the
        // top of 2500, and the next one shows that a further step up from there changes nothing.
        QTest::newRow("band 1 up to its top") << "IncreaseBand1Value()" << 27 << 2450.0f << 2500.0f;
        QTest::newRow("band 1 stays at its top") << "IncreaseBand1Value()" << 27 << 2500.0f << 2500.0f;
        // A value below the range is lifted to the bottom of 500, even though the step asked for
        // is downwards.
        QTest::newRow("band 1 from 0") << "DecreaseBand1Value()" << 27 << 0.0f << 500.0f;
        QTest::newRow("band 2 down to its bottom") << "DecreaseBand2Value()" << 29 << 3550.0f << 3500.0f;
        // In contrast to the row that starts at 0, a value above band 2's range is neither stepped
        // nor pulled back to a limit.
        QTest::newRow("band 2 outside kept") << "IncreaseBand2Value()" << 29 << 9000.0f << 9000.0f;
    }
    void crossoverSteps()
    {
        QFETCH(QString, slot);
        QFETCH(int, index);
        QFETCH(float, before);
        QFETCH(float, after);
        (*m_block)[index] = before;
        // One arrow button stands in for all the step buttons. The slot's name alone decides which
        // band moves and in which direction.
        sendFrom(ui.band2uparrow, "clicked()", qPrintable(slot));
        QTest::mouseClick(ui.band2uparrow, Qt::LeftButton);
        // Without this the next row's click would run this row's slot too and move the value twice
        // or move the other band.
        QObject::disconnect(ui.band2uparrow, nullptr, m_screen, nullptr);
        QCOMPARE(m_block->value(index), after);
        // The edit field shows the value as a whole number, so 2500.0 must read "2500".
        QCOMPARE((index == 27 ? ui.band1ValueEdit : ui.band2ValueEdit)->text(), QString::number(int(after)));
    }

    // Master Lock and the all-bands boxes set their rows.
    void locksAndRows()
    {
        // Both boxes stay connected through the whole sequence, so each check() call on them below
        // runs a slot. The results of switching off or on are compared before the same box is
        // turned the other way.
        sendFrom(ui.opLock, "stateChanged(int)", "LockBands()");
        sendFrom(ui.ReleaseLock, "stateChanged(int)", "EnableAllReleaseBands()");
        check(ui.opLock, false);
        for (int b = 0; b < 24; ++b) {
            QVERIFY(!TuningState::BandLockFlags[size_t(b)]);
            QCOMPARE(ui.bandCheck1[b]->checkState(), Qt::Unchecked);
        }
        check(ui.ReleaseLock, true);
        // While the all-bands box is on, the single boxes are checked and also greyed out;
        // switching it off has to undo both.
        QVERIFY(ui.ReleaseChecks[7]->checkState() == Qt::Checked && !ui.ReleaseChecks[7]->isEnabled());
        check(ui.opLock, true);
        check(ui.ReleaseLock, false);
        QObject::disconnect(ui.opLock, nullptr, m_screen, nullptr);
        QObject::disconnect(ui.ReleaseLock, nullptr, m_screen, nullptr);
        // Master Lock was switched on last, so this test ends with the band locks set. A later
        // test that depends on a lock has to set it itself, as thresholdSlider does.
        QVERIFY(TuningState::BandLockFlags[5]);
        QVERIFY(ui.ReleaseChecks[7]->checkState() == Qt::Unchecked && ui.ReleaseChecks[7]->isEnabled());
    }

    // A release slider carries its step to the linked bands, up to the first
    // unlinked box, within the track.
    void releaseLinkWalk()
    {
        for (ZIVCheckBox *link : ui.ReleaseChecks)
            check(link, false);
        // A checked box joins its band to the next one: box 3 brings in band 4, box 4 brings in
        // band 5, and the clear box 5 ends the walk. Bands 2 and 6 are the neighbours that must
        // not move.
        check(ui.ReleaseChecks[3], true);
        check(ui.ReleaseChecks[4], true);
        for (int b = 0; b < 24; ++b) {
            // Band 5 starts at 60, near the track's end at 64, to show that a carried step is cut
            // off there while the others have room.
            ui.releaseTimeSlider[b]->setValue(b == 5 ? 60 : 10);
            ui.releaseTimeSlider[b]->lastPosition = -1;
        }
        ZIVSlider *s = ui.releaseTimeSlider[3];
        s->setValue(10);
        sendFrom(s, "valueChanged(int)", "SetDRCReleaseTimeSlidersValue()");
        // The reference position is set to where the slider stands, so the step carried to the
        // linked bands is exactly what the key press adds.
        s->lastPosition = 10;
        QTest::keyClick(s, Qt::Key_PageUp);   // one page up
        QObject::disconnect(s, nullptr, m_screen, nullptr);
        // The size of a page step is read back from the slider instead of being assumed. The check
        // that it is not 0 matters, since without a move the comparisons below would hold for a
        // slot that does nothing.
        const int d = s->value() - 10;
        QVERIFY(d != 0);
        QCOMPARE(ui.releaseTimeSlider[4]->value(), 10 + d);
        QCOMPARE(ui.releaseTimeSlider[5]->value(), std::min(60 + d, 64));
        QCOMPARE(ui.releaseTimeSlider[6]->value(), 10);
        QCOMPARE(ui.releaseTimeSlider[2]->value(), 10);
        // Positions 0 to 64 map linearly onto 10 to 100, so position 32 gives 32 / 64 x 90 + 10 =
        // 55.
        QCOMPARE(s->ParameterValue(), float(s->value() / 64.0 * 90 + 10));
    }

    // A time slider holds the value of its position and shows the time, or
    // "Disabled" while it is switched off.
    void timeSlider_data()
    {
        QTest::addColumn<bool>("attack");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<float>("held");
        QTest::addColumn<QString>("tip");
        QTest::newRow("release at the top") << false << 64 << true << 100.0f << "10.00 sec";
        QTest::newRow("attack at the bottom") << true << 0 << true << 1.0f << "0.08 sec";
        // Position 32 still yields the value 55 although the slider is off; only the tool tip
        // changes to "Disabled".
        QTest::newRow("disabled release") << false << 32 << false << 55.0f << "Disabled";
    }
    void timeSlider()
    {
        QFETCH(bool, attack);
        QFETCH(int, position);
        QFETCH(bool, enabled);
        QFETCH(float, held);
        QFETCH(QString, tip);
        // Links left on by an earlier test would carry the move to further bands, so they are
        // cleared first.
        for (ZIVCheckBox *link : attack ? ui.AttackChecks : ui.ReleaseChecks)
            check(link, false);
        ZIVSlider *s = (attack ? ui.attackTimeSlider : ui.releaseTimeSlider)[3];
        // valueChanged is sent only when the value changes, so the slider is first parked away
        // from the target: at 10 for target 0, at 0 for the others. This happens before the
        // connection is made, so the slot sees one move only.
        s->setValue(position == 0 ? 10 : 0);
        // The enabled state has to be in place before the move, because the slot picks the tool
        // tip while it handles that move. setValue works on a disabled slider as well.
        s->setEnabled(enabled);
        sendFrom(s, "valueChanged(int)", attack ? "SetDRCAttackTimeSlidersValue()" : "SetDRCReleaseTimeSlidersValue()");
        s->setValue(position);
        QObject::disconnect(s, nullptr, m_screen, nullptr);
        s->setEnabled(true);
        QCOMPARE(s->ParameterValue(), held);
        QCOMPARE(s->toolTip(), tip);
    }

    // A threshold slider moved by code changes nothing and clears its flag. Moved by
    // the operator on a locked band it springs back to its held value; on an
    // unlocked band it takes the position's value, held at its order neighbour.
    void thresholdSlider_data()
    {
        QTest::addColumn<bool>("byProgram");
        QTest::addColumn<bool>("locked");
        QTest::newRow("locked band, by the operator") << false << true;
        QTest::newRow("unlocked band, held at the OP") << false << false;
        QTest::newRow("by code") << true << false;
    }
    void thresholdSlider()
    {
        QFETCH(bool, byProgram);
        QFETCH(bool, locked);
        // A slider of the test's own, told apart by its index alone. As a local object it takes
        // its connection with it when it is destroyed, so no disconnect is needed.
        ZIVSlider slider(ui.form.frame_6, 25 + 3);   // band 3's expansion threshold
        ThumbLabel *const band3[] = {ui.noiseSlider[3], ui.expSlider[3], ui.opSlider[3]};
        float before[3];
        for (int k = 0; k < 3; ++k) {
            before[k] = band3[k]->ThumbValue();
            // Known values in rising order are needed because the slider's upper limit is its
            // neighbour, the OP thumb, at 1000.
            band3[k]->SetThumbValue(std::pow(10.0f, float(k + 1)));   // NT 10, ET 100, OP 1000
        }
        TuningServices::Table &t = TuningServices::table();
        // This copy serves twice: the lambda below calls the real service through it, and the
        // table is put back from it afterwards. Calling through the live table instead would make
        // the lambda call itself for ever.
        const TuningServices::Table saved = t;
        int reads = 0;
        // The counter is a local captured by reference, so the table must not keep this lambda
        // once the function has returned.
        t.ReadParametersFromGui = [&reads, saved] {
            ++reads;
            saved.ReadParametersFromGui();
        };
        const bool wasLocked = TuningState::BandLockFlags[3];
        const auto scales = TuningState::BandScaleTable;
        TuningState::BandLockFlags[3] = locked;
        TuningState::BandScaleTable[3] = 40000;   // band 3 of the 24-band layout
        // The top of the track stands for 100/101 of the band's scale, cut to a whole number:
        // 40000 x 100 / 101 = 39603.96 becomes 39603.
        const double full = int(40000 * 100.0 / 101.0);
        // Half the scale, 19801.5, belongs to position 32 of 64, which is where a locked slider
        // has to return.
        slider.parameterValue = float(full / 2);
        slider.setByProgram = byProgram;
        sendFrom(&slider, "valueChanged(int)", "SetDRCExpansionThresholdSlidersValue()");
        // On the unlocked band, position 10 would mean 10 / 64 x 39603, about 6188. That lies
        // above the OP at 1000, so the value must be held there.
        slider.setValue(10);
        // Table, flags, scales and thumbs are restored before the first comparison, because a
        // failing QCOMPARE leaves the function at once and would skip any clean-up after it.
        t = saved;
        TuningState::BandLockFlags[3] = wasLocked;
        TuningState::BandScaleTable = scales;
        for (int k = 0; k < 3; ++k)
            band3[k]->SetThumbValue(before[k]);
        QVERIFY(!slider.setByProgram);
        // An operator's move reads the controls exactly once, even though the slot also puts the
        // slider at another position itself. A move by code must not read them at all.
        QCOMPARE(reads, byProgram ? 0 : 1);
        if (byProgram) {
            QCOMPARE(slider.value(), 10);
            QCOMPARE(slider.parameterValue, float(full / 2));
            QVERIFY(slider.toolTip().isEmpty());
        } else if (locked) {
            QCOMPARE(slider.value(), 32);
            QCOMPARE(slider.parameterValue, float(full / 2));
            // For 19801.5 the tip reads "85.93 dB", that is 20 times the decimal logarithm of the
            // held value.
            QCOMPARE(slider.toolTip(), QString::asprintf("%.2f dB", 20 * std::log10(full / 2)));
        } else {
            QCOMPARE(slider.parameterValue, 1000.0f);
            // The handle follows the held value, not the requested position: 1000 x 64 / 39603 is
            // 1.6, cut to position 1.
            QCOMPARE(slider.value(), int(1000 * 64 / full));
            QCOMPARE(slider.toolTip(), QString("Limit Reached"));
        }
    }

    // A level slider stores its level; moved by the operator it carries the linked
    // bands along up to the first unlinked box, moved by code it carries none.
    void levelLinkWalk_data()
    {
        QTest::addColumn<bool>("byProgram");
        QTest::newRow("by the operator") << false;
        QTest::newRow("by code") << true;
    }
    void levelLinkWalk()
    {
        QFETCH(bool, byProgram);
        for (ZIVCheckBox *link : ui.ExpansionChecks)
            check(link, false);
        check(ui.ExpansionChecks[3], true);
        check(ui.ExpansionChecks[4], true);
        for (int b = 0; b < 24; ++b) {
            // Band 5 starts at 18 so that the carried step of 4, from 4 to 8, would take it to 22,
            // past the top at 20.
            ui.expansionLevelSlider[b]->setValue(b == 5 ? 18 : 4);
            ui.expansionLevelSlider[b]->lastPosition = 4;
            // Old tips are cleared so that a "1.00" found on band 5 can only come from this move.
            ui.expansionLevelSlider[b]->setToolTip(QString());
        }
        ZIVSlider *s = ui.expansionLevelSlider[3];
        // The flag is set on the moved slider alone, and the slot has to clear it again, or the
        // operator's next move would be taken for one made by code.
        s->setByProgram = byProgram;
        sendFrom(s, "valueChanged(int)", "SetProcessingExpansionSlidersValue()");
        s->setValue(8);
        QObject::disconnect(s, nullptr, m_screen, nullptr);
        check(ui.ExpansionChecks[3], false);
        check(ui.ExpansionChecks[4], false);
        QVERIFY(!s->setByProgram);
        // The level is the position divided by 20, so 8 gives 0.4. The entry is 401 plus the band
        // index, here 3.
        QCOMPARE(m_block->value(404), 0.4f);
        QCOMPARE(ui.expansionLevelSlider[4]->value(), byProgram ? 4 : 8);
        QCOMPARE(ui.expansionLevelSlider[5]->value(), byProgram ? 18 : 20);   // held at the top
        // Band 5 reaches position 20, hence 1.0. In the row moved by code, -1 means that its entry
        // was never written.
        QCOMPARE(m_block->value(406, -1), byProgram ? -1.0f : 1.0f);
        QCOMPARE(ui.expansionLevelSlider[5]->toolTip() == "1.00", !byProgram);
        QCOMPARE(ui.expansionLevelSlider[6]->value(), 4);
        // Entries 402 and 407 belong to indices 1 and 6, on either side of the bands that moved.
        QVERIFY(!m_block->contains(402) && !m_block->contains(407));
    }

    // A compression level goes to the entry 232 above its slider's index.
    void compressionLevel()
    {
        // Index 195 plus 232 gives entry 427, and position 7 of 20 gives 0.35.
        ZIVSlider slider(ui.form.frame_6, 193 + 2);
        sendFrom(&slider, "valueChanged(int)", "SetProcessingCompressionSlidersValue()");
        slider.setValue(7);
        // Comparing the whole key list, not just one value, shows that the slot wrote this entry
        // and no other since init cleared the block.
        QCOMPARE(m_block->keys(), QList<int>{427});
        QCOMPARE(m_block->value(427), 0.35f);
        QCOMPARE(slider.toolTip(), QString("0.35"));
    }

    // The analysis views show their frame and write their view entries; the input
    // spectrum shows the spectrum's unit label, the other views leave it as it is.
    void views_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("frame");
        // The one entry among 4 to 9 that is set to 1 for the view; -1 marks views that must leave
        // all six entries unwritten.
        QTest::addColumn<int>("entry");
        QTest::newRow("input spectrum") << "DisplayInputSpectrum()" << 2 << "InputSpectrumFrame" << 4;
        QTest::newRow("input spectrogram") << "DisplayInputSpectogram()" << 4 << "InputSpectrogramFrame" << 8;
        QTest::newRow("output waveform") << "DisplayOutputWaveform()" << 1 << "OutputWaveformFrame" << -1;
        QTest::newRow("no plot") << "DisplayNoWaveform()" << -1 << "noPlotFrame" << -1;
    }
    void views()
    {
        QFETCH(QString, slot);
        QFETCH(int, mode);
        QFETCH(QString, frame);
        QFETCH(int, entry);
        const TuningScreenForm &f = ui.form;
        // The label starts hidden only for mode 2, where the slot has to show it. For the other
        // modes it starts shown and has to stay so, which lets one check below serve every row.
        f.unitYAxisInSpectrum->setVisible(mode != 2);
        // invokeMethod wants the bare name, so the brackets are cut off: "DisplayNoWaveform()"
        // becomes "DisplayNoWaveform".
        QVERIFY(QMetaObject::invokeMethod(m_screen, qPrintable(slot.left(slot.indexOf('(')))));
        QCOMPARE(TuningState::PlotViewMode, mode);
        QVERIFY(!f.unitYAxisInSpectrum->isHidden());
        // isHidden reports the frame's own setting, so the result does not depend on whether the
        // windows around it are on screen. Exactly the frame named in the row may be shown.
        for (QWidget *w : {static_cast<QWidget *>(f.InputWaveformFrame), static_cast<QWidget *>(f.OutputWaveformFrame),
                           static_cast<QWidget *>(f.InputSpectrumFrame),
                           static_cast<QWidget *>(f.InputSpectrogramFrame), static_cast<QWidget *>(f.noPlotFrame)})
            QCOMPARE(!w->isHidden(), w->objectName() == frame);
        // For the input spectrogram, entry 8 must be 1 and entries 4 to 7 and 9 must be 0.
        for (int i = 4; i <= 9; ++i)
            QCOMPARE(m_block->value(i, -1), entry < 0 ? -1.0f : i == entry ? 1.0f : 0.0f);
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "000:00:00";
        // Part seconds are dropped, not rounded: 59999 ms still shows 59 seconds.
        QTest::newRow("59999 ms") << qint64(59999) << "000:00:59";
        // 3725000 ms is 3600 + 120 + 5 seconds. Hours take three digits.
        QTest::newRow("1 h 2 min 5 s") << qint64(3725000) << "001:02:05";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(MyDialog::CalculateTimetoDisplay(ms), text);
    }

    // The play meter drops to 0 after a play only while processing ran, and not
    // while the player is paused or stopped.
    void resetAfterPlay_data()
    {
        QTest::addColumn<int>("playback");
        QTest::addColumn<bool>("processing");
        QTest::addColumn<double>("meter");
        QTest::newRow("processing") << 0 << true << 0.0;
        QTest::newRow("not processing") << 0 << false << -20.0;
        QTest::newRow("paused") << 2 << true << -20.0;
        QTest::newRow("stopped") << 3 << true << -20.0;
    }
    void resetAfterPlay()
    {
        QFETCH(int, playback);
        QFETCH(bool, processing);
        QFETCH(double, meter);
        OrviThermo *play = ui.form.horizontalThermo;
        // The meter starts away from 0, so a reset and an untouched meter give different readings.
        play->setValue(-20.0);
        TuningState::PlaybackState = playback;
        TuningState::ProcessingActiveFlag = processing;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "ResetAfterPlay"));
        // Both states are put back before the comparison, which would skip these lines if it
        // failed.
        TuningState::PlaybackState = 0;
        TuningState::ProcessingActiveFlag = false;
        QCOMPARE(play->value(), meter);
    }

    // The output file always ends in ".wav".
    void outputFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("label");
        QTest::newRow("no extension") << "/data/take" << "Output Device : take.wav";
        QTest::newRow("already .wav") << "/data/take.wav" << "Output Device : take.wav";
        // The extension is appended, not swapped, so "take.mp3" keeps its own ending in front of
        // ".wav".
        QTest::newRow("another extension") << "/data/take.mp3" << "Output Device : take.mp3.wav";
    }
    void outputFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, label);
        ScriptedDialogs dialogs;
        // The answer has to be queued before the slot is called, since the slot asks for the file
        // name while it runs.
        dialogs.answer(answer);
        bool chosen = false;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OutputFileSelect", Q_RETURN_ARG(bool, chosen)));
        QVERIFY(chosen);
        QCOMPARE(dialogs.requests().last().title, QString("Choose a file to save"));
        QCOMPARE(ui.outputDeviceLabel->text(), label);
        // A null name is what a file dialog returns when it is dismissed. The variable still holds
        // true from the first call, so false can only come from this one.
        dialogs.answer(QString());
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OutputFileSelect", Q_RETURN_ARG(bool, chosen)));
        QVERIFY(!chosen);
    }

    // The dial steps by 45 within 0..180 and is refused in Auto mode.
    void dialSteps()
    {
        // Four steps span the whole range, so six reach 180 from any starting point within it. Two
        // steps back then give 90, whatever an earlier test left on the dial.
        for (int i = 0; i < 6; ++i)
            QVERIFY(QMetaObject::invokeMethod(m_screen, "IncreaseDialValue"));
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QCOMPARE(m_block->value(3), 2.0f);   // 90 / 45
        ScriptedDialogs dialogs;
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DecreaseDialValue"));
        QCOMPARE(dialogs.lastText(), QString("Can not fine-tune in Auto mode"));
        // The refused step leaves the entry at the value from before Auto mode.
        QCOMPARE(m_block->value(3), 2.0f);
    }
    // The multiband knob moves the three level rows of every band by its change,
    // every second step; bands outside the layout show 0.
    void multibandKnob_data()
    {
        QTest::addColumn<double>("knob");
        QTest::addColumn<bool>("autoProfile");
        QTest::addColumn<float>("limiting");   // band 1's levels after the step
        QTest::addColumn<float>("noise");
        QTest::addColumn<int>("slider");       // band 1's limiting slider
        // The change is the knob's new position less the stored 0.5, here 0.05: 0.3 becomes 0.35
        // and 0.7 becomes 0.75. Slider position 7 is 0.35 x 20.
        QTest::newRow("up a step") << 0.55 << false << 0.35f << 0.75f << 7;
        // A change of -0.5 would take 0.3 below zero, so it stops at 0, while 0.7 has room and
        // ends at 0.2.
        QTest::newRow("down to 0") << 0.0 << false << 0.0f << 0.2f << 0;
        // 0.525 x 40 is 21, an odd step, so neither levels nor sliders move; 0.55 x 40 is 22 and
        // counts.
        QTest::newRow("odd step") << 0.525 << false << 0.3f << 0.7f << 3;
        QTest::newRow("auto profile") << 0.55 << true << 0.3f << 0.7f << 3;
    }
    void multibandKnob()
    {
        QFETCH(double, knob);
        QFETCH(bool, autoProfile);
        QFETCH(float, limiting);
        QFETCH(float, noise);
        QFETCH(int, slider);
        TuningState::CurrentBandCount = 6;
        (*m_block)[2] = 0.5f;
        // Three rows of 24 levels start at entries 32, 401 and 425. They are filled for all bands,
        // although the layout has only six, because the block is expected to change beyond the
        // layout too.
        for (int b = 0; b < 24; ++b) {
            (*m_block)[32 + b] = 0.3f;
            (*m_block)[401 + b] = 0.5f;
            (*m_block)[425 + b] = 0.7f;
            // Position 3 deliberately disagrees with the level 0.3, which would be 6, so a slider
            // the slot left alone can be told from one it set.
            ui.limitingLevelSlider[b]->setValue(3);
        }
        TuningState::CurrentProfileType = autoProfile ? TuningState::AutoProfileType : 0;
        ScriptedDialogs dialogs;
        ui.drcKnob->setValue(knob);
        QVERIFY(QMetaObject::invokeMethod(m_screen, "ChangeMSPParams"));
        const bool moved = !autoProfile && int(knob * 40) % 2 == 0;
        QCOMPARE(dialogs.lastText(), autoProfile ? QString("Can not fine-tune in Auto mode") : QString());
        // In Auto mode the knob springs back to the stored 0.5. On an odd step it stays where it
        // was turned, although entry 2 keeps the old position.
        QCOMPARE(ui.drcKnob->value(), autoProfile ? 0.5 : knob);
        QCOMPARE(m_block->value(2), moved ? float(knob) : 0.5f);
        QVERIFY(qAbs(m_block->value(32) - limiting) < 1e-6f);
        QVERIFY(qAbs(m_block->value(425) - noise) < 1e-6f);
        QCOMPARE(ui.limitingLevelSlider[0]->value(), slider);
        QCOMPARE(ui.limitingLevelSlider[5]->value(), slider);
        // Index 6 is the first band past the six-band layout: its slider drops to 0 on a step that
        // counts, while the level in the block still moves like the others.
        QCOMPARE(ui.limitingLevelSlider[6]->value(), moved ? 0 : 3);
        if (moved)
            QCOMPARE(ui.noiseLevelSlider[0]->value(), int(20 * m_block->value(425)));   // truncated
        QVERIFY(qAbs(m_block->value(32 + 23) - limiting) < 1e-6f);   // the block keeps every band
    }

    // The low-frequency knob moves its six values in proportion to their room;
    // disabled thumbs stay where they are.
    void lowFrequencyKnob()
    {
        // The second value differs from the rest to show how the step is shared out; entry 179
        // below holds the knob's last accepted position.
        const float start[6] = {0.2f, 0.5f, 0.2f, 0.2f, 0.2f, 0.2f};
        for (int k = 0; k < 6; ++k)
            (*m_block)[1 + k] = start[k];
        (*m_block)[179] = 0.5f;
        ThumbLabel *thumbs[6] = {ui.dlfr1Thumb, ui.dlfr2Thumb, ui.dlfr3Thumb,
                                 ui.dlfr4Thumb, ui.dlfr5Thumb, ui.dlfr6Thumb};
        for (ThumbLabel *t : thumbs)
            t->SetThumbValue(0.2f);
        // The third thumb is switched off to check that its display keeps the old 0.2 while the
        // enabled ones follow.
        thumbs[2]->setEnabled(false);

        ScriptedDialogs dialogs;
        // The refusal is tried first, with the same knob position as the accepted turn below. The
        // stored values must come through it unchanged, or the later sums would not work out.
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        ui.dlfrKnob->setValue(0.6);
        QVERIFY(QMetaObject::invokeMethod(m_screen, "ChangeDLFRParams"));
        QCOMPARE(dialogs.lastText(), QString("Can not fine-tune in Auto mode"));
        QCOMPARE(ui.dlfrKnob->value(), 0.5);
        QCOMPARE(m_block->value(1), 0.2f);

        TuningState::CurrentProfileType = 0;
        ui.dlfrKnob->setValue(0.6);
        QVERIFY(QMetaObject::invokeMethod(m_screen, "ChangeDLFRParams"));
        // Still one message in total, the one from the refused turn, so the accepted turn raised
        // none.
        QCOMPARE(dialogs.count(), 1);
        // s = 0.1 x (1 - 0.2) / (1 - 0.5) = 0.16
        QVERIFY(qAbs(m_block->value(1) - 0.36f) < 1e-5f);
        // The same 0.16 is added here, giving 0.66. The room of this entry alone would have given
        // 0.1 x 0.5 / 0.5 = 0.1, so the step is common to the values and not worked out one by
        // one.
        QVERIFY(qAbs(m_block->value(2) - 0.66f) < 1e-5f);
        QCOMPARE(m_block->value(179), 0.6f);
        QVERIFY(qAbs(thumbs[0]->ThumbValue() - 0.36f) < 1e-5f);
        QCOMPARE(thumbs[2]->ThumbValue(), 0.2f);
        thumbs[2]->setEnabled(true);
    }

    // Bands outside the layout show a still, blank spectrum bar; the clipping
    // shares read 0.
    void outputSpectrum_data()
    {
        QTest::addColumn<int>("bands");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("24 bands") << 24 << QColor(Qt::darkRed);
        QTest::newRow("6 bands") << 6 << QColor(Qt::gray);
    }
    void outputSpectrum()
    {
        QFETCH(int, bands);
        QFETCH(QColor, fill);
        TuningState::CurrentBandCount = bands;
        // The bars are all enabled first, so a disabled one afterwards is the slot's doing.
        for (int b = 0; b < 24; ++b)
            ui.spectrumBars[b]->setEnabled(true);
        QVERIFY(QMetaObject::invokeMethod(m_screen, "DisplayOutputSpectrumFromBackend"));
        QCOMPARE(ui.spectrumBars[0]->fillColor(), fill);
        QCOMPARE(ui.spectrumBars[0]->value(), 0.0);
        QCOMPARE(ui.spectrumBars2[0]->fillColor(), QColor(Qt::yellow));
        // Index 23 is inside the 24-band layout but outside the 6-band one, where its first bar is
        // set to 30 and its second is disabled and white.
        QCOMPARE(ui.spectrumBars[23]->value(), bands == 24 ? 0.0 : 30.0);
        QCOMPARE(ui.spectrumBars2[23]->isEnabled(), bands == 24);
        QCOMPARE(ui.spectrumBars2[23]->fillColor(), bands == 24 ? QColor(Qt::yellow) : QColor(Qt::white));
        QCOMPARE(ui.qClippingLeftLabel->text(), QString("L0.0%"));
        QCOMPARE(ui.qClippingRightLabel->text(), QString("R0.0%"));
    }

    // Only a stereo PCM file is taken as input; a short or other file is refused
    // and leaves the sample rate as it was.
    void inputFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("rate");   // the screen's sample rate afterwards
        QTest::newRow("stereo PCM") << wavHeader(1, 2, 44100) + QByteArray(64, 0) << true << 44100;
        // A data size of 0 is no reason for refusal; the header alone decides.
        QTest::newRow("header only") << wavHeader(1, 2, 32000) << true << 32000;
        // A complete header of the wrong kind is refused, yet its rate is what the screen holds
        // afterwards, as the next row also shows with 22050. Only the cut-off and the empty file
        // leave the 48000 set before the call.
        QTest::newRow("mono") << wavHeader(1, 1, 44100) << false << 44100;
        QTest::newRow("float samples") << wavHeader(3, 2, 22050) << false << 22050;
        // Thirty bytes still contain the rate field, at bytes 24 to 27, but a header shorter than
        // 44 bytes is not used at all.
        QTest::newRow("truncated header") << wavHeader(1, 2, 44100).left(30) << false << 48000;
        QTest::newRow("empty file") << QByteArray() << false << 48000;
    }
    void inputFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, taken);
        QFETCH(int, rate);
        QTemporaryDir dir;
        const QString path = dir.filePath("take.wav");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing writes out the buffered bytes, so the slot finds the whole content when it opens
        // the path.
        f.close();
        // A rate that no test header uses, so a rate taken from a file can be told from one left
        // alone.
        TuningState::TuningSampleRate = 48000;
        ui.inputDeviceLabel->setText("Input Device : before");
        ScriptedDialogs dialogs;
        dialogs.answer(path);
        bool chosen = false;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "FileSelect", Q_RETURN_ARG(bool, chosen)));
        QCOMPARE(chosen, taken);
        // The first request is the file dialog in either case. A refusal adds a second one, the
        // message, which is why the title is not taken from the last.
        QCOMPARE(dialogs.requests().first().title, QString("Choose a file to open"));
        QCOMPARE(TuningState::TuningSampleRate, rate);
        if (taken) {
            QCOMPARE(dialogs.count(), 1);
            QCOMPARE(ui.inputDeviceLabel->text(), QString("Input Device : take.wav"));
            QCOMPARE(ui.inputDeviceLabel->toolTip(), path);
            QCOMPARE(ui.sampleRateLabel->text(), QString("Sample Rate : %1").arg(rate));
        } else {
            QCOMPARE(dialogs.lastText(), QString("Unsupported file format"));
            QCOMPARE(ui.inputDeviceLabel->text(), QString("Input Device : before"));
        }
        dialogs.answer(QString());
        QVERIFY(QMetaObject::invokeMethod(m_screen, "FileSelect", Q_RETURN_ARG(bool, chosen)));
        QVERIFY(!chosen);
        TuningState::TuningSampleRate = 48000;
    }

    // The cut-off typed into the selector: above half the sample rate or below
    // 4 kHz the operator is told and the selector goes back; else it is taken.
    void cutoffMessages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("stored");
        // Cut-offs are typed in kHz and stored in Hz. Half of 48000 is 24000, so 30 is too high
        // and the selector returns to 15, the stored 15000.
        QTest::newRow("above half") << "30" << true << "invalid entry " << "15" << 15000.0f;
        QTest::newRow("below 4 kHz") << "3" << true << "minimum cutoff Freq 4KHz" << "15" << 15000.0f;
        QTest::newRow("taken") << "12" << true << "" << "12" << 12000.0f;
        // With the screen closed the slot gives no message, leaves the typed text standing and
        // stores nothing.
        QTest::newRow("screen closed") << "30" << false << "" << "30" << 15000.0f;
    }
    void cutoffMessages()
    {
        QFETCH(QString, typed);
        QFETCH(bool, open);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(float, stored);
        Channels().TuningSampleRate = "48000";
        Channels().TuningScreenOpen = open;
        (*m_block)[247] = 15000;
        QComboBox *combo = ui.lowPassFilterCombo;
        // setEditText has an effect only on an editable combo box.
        combo->setEditable(true);
        combo->clear();
        combo->addItems({"12", "15", "20", "24"});
        combo->setCurrentIndex(1);
        // This changes the text alone; the current entry stays "15", so the selector holds a typed
        // value that has not been picked from the list.
        combo->setEditText(typed);
        ScriptedDialogs dialogs;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "CheckPrempahsisBandWidth"));
        QCOMPARE(dialogs.lastText(), message);
        if (!message.isEmpty())
            QCOMPARE(dialogs.requests().last().title, QString("Veda Vazov Iduririv"));
        QCOMPARE(combo->currentText(), shown);
        QCOMPARE(m_block->value(247), stored);
        // The channel area is shared by the whole program, so the rate and the open flag set above
        // must not reach later tests.
        ResetChannelArea();
    }

    // The lock page names the step it is opened for.
    void profileLock()
    {
        ScriptedDialogs dialogs;
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnProfileLock", Q_ARG(int, 2)));
        QCOMPARE(dialogs.count(), 1);
        QDialog *page = dialogs.requests().first().dialog;
        QVERIFY(page);
        QCOMPARE(page->windowTitle(), QString("Lock Profile"));
        QCOMPARE(page->findChild<QPushButton *>()->text(), QString("Lock"));
        // The property runs against the argument's order: 2 opens the page for locking with Mode
        // 0, and 0 opens it for unlocking with Mode 1.
        QCOMPARE(page->property("Mode").toInt(), 0);
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnProfileLock", Q_ARG(int, 0)));
        // The count stays at 1 because the second call reuses the page already open and only
        // changes its title and mode.
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(page->isVisible());
        QCOMPARE(page->windowTitle(), QString("Unlock Profile"));
        QCOMPARE(page->property("Mode").toInt(), 1);
        QTest::mouseClick(page->findChild<QPushButton *>(), Qt::LeftButton);
        QVERIFY(!page->isVisible());
    }

    // The click-removal switch acts on the teep thumb and its track, the
    // thermometer under the cover frame: on enables both and takes the cover away,
    // off disables them and puts it back. Neither becomes visible, and the
    // vertical slider that shares the track's object name is left alone.
    void clickRemoval()
    {
        QWidget *thumb = ui.teepThumb, *track = ui.form.teepThermo, *cover = ui.teepCoverFrame;
        QSlider *slider = ui.form.teepSlider;
        // Track and slider carry the same object name, so a search by that name alone could find
        // the wrong widget. The test reaches both through the form's members instead.
        QCOMPARE(track->objectName(), QString("teepSlider"));
        QCOMPARE(cover->geometry(), QRect(25, 590, 150, 15));
        // The geometry checks confirm the premise: the cover hides the whole track and part of the
        // thumb, and does not touch the slider.
        QVERIFY(cover->geometry().contains(track->geometry()));
        QVERIFY(cover->geometry().intersects(thumb->geometry()));
        QVERIFY(!cover->geometry().intersects(slider->geometry()));
        QVERIFY(cover->isVisibleTo(ui.form.frame_6));
        // On, off and on again, with 7 to show that any value other than 0 counts as on.
        for (int on : {1, 0, 7}) {
            // The slider is set opposite to what the track should become, so a slot that acted on
            // it by mistake would be noticed.
            slider->setEnabled(on == 0);   // whatever it was, it stays
            QVERIFY(QMetaObject::invokeMethod(m_screen, "ApplyClickRemoval", Q_ARG(int, on)));
            QCOMPARE(thumb->isEnabled(), on != 0);
            QCOMPARE(track->isEnabled(), on != 0);
            QCOMPARE(cover->isHidden(), on != 0);
            QVERIFY(thumb->isHidden() && track->isHidden());
            QCOMPARE(slider->isEnabled(), on == 0);
        }
        // Leaves the switch off, with the cover back in place, for the tests that follow.
        QVERIFY(QMetaObject::invokeMethod(m_screen, "ApplyClickRemoval", Q_ARG(int, 0)));
        slider->setEnabled(true);
    }

    // Without autoplay the application's ending signals end the program; with it
    // they lead to the restart step, which does nothing.
    void autoPlay()
    {
        const char *endings[] = {SIGNAL(aboutToQuit()), SIGNAL(destroyed(QObject*)), SIGNAL(lastWindowClosed())};
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnAutoPlaySelection", Q_ARG(int, 0)));
        // disconnect returns true only if there was a connection to remove, so it doubles as the
        // check that the slot was connected.
        for (const char *signal : endings)
            QVERIFY(QObject::disconnect(qApp, signal, m_screen, SLOT(ExitApplication())));
        // The loop above has just removed the connections. They are made anew so that the switch
        // to autoplay has something to take away.
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnAutoPlaySelection", Q_ARG(int, 0)));
        QVERIFY(QMetaObject::invokeMethod(m_screen, "OnAutoPlaySelection", Q_ARG(int, 1)));
        for (const char *signal : endings) {
            // Here a false result is wanted: no connection to the exit step may be left. The line
            // after it also removes the restart connections, so the test ends with neither slot
            // tied to these signals.
            QVERIFY(!QObject::disconnect(qApp, signal, m_screen, SLOT(ExitApplication())));
            QVERIFY(QObject::disconnect(qApp, signal, m_screen, SLOT(RestartApplication())));
        }
    }
    // Every slot of the screen's dynamics, band, view, meter, playback and panel
    // families, and those it keeps empty, is there to be reached by its signature.
    void screenSlots()
    {
        // The strings must be in Qt's normalised form, without spaces after commas, because
        // indexOfMethod compares them as text. Renaming a slot or changing its parameter types
        // makes its entry here fail.
        const char *signatures[] = {
            "LoadChannelProfile()",
            "DisplayChannels()",
            "CancelProfilePasswordFrame()",
            "CloseProfilePasswordFrame()",
            "SetCompressionProcessingLevels()",
            "DisplayAudioLevel()",
            "ShowSelectedItemHelp()",
            "ShowHelp()",
            "ShowAboutUs()",
            "PlayZIV()",
            "Stop()",
            "SetAudioPosition()",
            "ReadRestartInformation()",
            "SaveRestartInformation()",
            "RestartApplication()",
            "IncreaseBandValue()",
            "DecreaseBandValue()",
            "IncreaseEnvBandValue()",
            "DecreaseEnvBandValue()",
            "ShowInputOutputLinearGraph()",
            "InitializeIOGraph()",
            "ShowIOGraph()",
            "ApplyClickRemoval(int)",
            "OnAutoPlaySelection(int)",
            "OnProfileLock(int)",
            "SetLimitingProcessingLevels()",
            "SetExpansionProcessingLevels()",
            "SetNoiseProcessingLevels()",
            "ChangeMSPParams()",
            "UpdateTime()",
            "ChangeSpeakerStatus()",
            "InitializeBuffers()",
            "InitializeSpectrogramParams()",
            "CloseHelp()",
            "CloseAboutUs()",
            "ShowDefaultMailClient()",
            "ShowWebPage()",
            "ShowContactUs()",
            "DismissSampleRatesScreen()",
            "DismissErrorScreen()",
            "CloseThirdScreen()",
            "IncreaseDialValue()",
            "DecreaseDialValue()",
            "DisplayNoWaveform()",
            "DisplayInputWaveform()",
            "DisplayOutputWaveform()",
            "DisplayInputSpectrum()",
            "DisplayOutputSpectrum()",
            "DisplayInputSpectogram()",
            "DisplayOutputSpectogram()",
            "DisplayOutputSpectrumFromBackend()",
            "DisplayVUMeter()",
            "ShowSelectedWaveformDown()",
            "ShowSelectedWaveformUp()",
            "DisplayWaitCondition()",
            "MonitorTechnology()",
            "ByPassTechnology()",
            "ChangeVolume()",
            "BlockSignalsForWidgets(bool)",
            "CheckPrempahsisBandWidthVaildity()",
            "CheckPrempahsisBandWidth()",
            "ChangeNoiseParamsFromGUI()",
            "ChangeNoiseParams()",
            "ChangeLowpassFilteringOptions()",
            "EnableMonitoring(bool)",
            "Pause()",
            "ResetAfterPlay()",
            "OutputFileSelect()",
            "ValidateFileName()",
            "FileSelect()",
            "PlaySound()",
            "NoSound()",
            "DigitalInput(bool)",
            "LineInput(bool)",
            "ExitApplication()",
            "ShowAdvancedDRC()",
            "HideAdvancedDRC()",
            "IncreaseDelayValue()",
            "DecreaseDelayValue()",
            "ChangeFrequenciesDisplay()",
            "ChangeBandFrom10to24()",
            "EnableInputEqualiserNumber()",
            "OnGenreSelection()",
            "MapOPtoOtherBandThreshHold(float,float,float,int)",
            "MapOPtoOtherBandThreshHoldFloat(float,float,float,int)",
            "MapOPtoOtherThreshHolds(float,float,float*,float*,float*,float*,int)",
            "UpdateSelectiveDRCBands(int)",
            "UpdateDRCUsingCurrentOP(int)",
            "ResetEqualiser()",
            "EqualiserCoupling()",
            "LockBands()",
            "LockChildBands()",
            "DisableOPBands()",
            "EnableAllAttackBands()",
            "EnableAllReleaseBands()",
            "EnableAllLimitingBands()",
            "EnableAllExpansionBands()",
            "EnableAllNoiseBands()",
            "EnableAllBands()",
            "DisableAllOPBands()",
            "ChangeDLFRParams()",
            "SetChannelChecked(int)",
            "DisplayRecording()",
            "SetDRCOPSlidersValue()",
            "SetDRCExpansionThresholdSlidersValue()",
            "SetDRCCompressionThresholdSlidersValue()",
            "SetDRCLimitingThresholdSlidersValue()",
            "SetDRCNoiseThresholdSlidersValue()",
            "SetDRCReleaseTimeSlidersValue()",
            "SetDRCAttackTimeSlidersValue()",
            "SetProcessingLimitingSlidersValue()",
            "SetProcessingCompressionSlidersValue()",
            "SetProcessingExpansionSlidersValue()",
            "SetProcessingNoiseSlidersValue()",
            "SetClippingParameters()",
            "UnMuteSlider()",
            "MuteDRCSliders()",
            "UnMuteDRCSliders()",
            "MuteSlider()",
            "ShowSlidersValue()",
            "SetProcessingLevels(int,int)",
            "SetTransitionFrequency(int,int)",
            "SetDialDefaultValue()",
            "ShowSetDefaultfrequencyDialog()",
            "SetDefaultfrequencies()",
            "CancelSettingfrequencies()",
            "IncreaseBand1Value()",
            "DecreaseBand1Value()",
            "IncreaseBand2Value()",
            "DecreaseBand2Value()",
            "SetStereoTargetDisabled()",
        };
        // Missing names are collected first, so one run lists them all instead of stopping at the
        // first.
        QStringList missing;
        for (const char *signature : signatures)
            if (m_screen->metaObject()->indexOfMethod(signature) < 0)
                missing << signature;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }
};

// Creates the application object the widgets need and runs the private slots in the order they are
// declared, which is why state left by one test can reach the next. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstBandSwitches)
#include "tst_band_switches.moc"
