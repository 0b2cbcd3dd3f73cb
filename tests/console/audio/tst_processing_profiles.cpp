/*
 * Drives the console's processing panel through a test bench and compares what ends up in the
 * profile table, the page state and the profile files. Most tests fill records in the table first,
 * open the panel with bench.inPanel, click or drag controls there, and inspect the results once it
 * has closed. The expected file bytes are built by FileOf independently of the panel, so a round
 * trip is checked byte for byte. The table and the two files are shared by all tests, which is why
 * init resets the bench and deletes both files before each one.
 */
#include "ProcessingTestKit.h"
#include "TestEnv.h"

#include "Paths.h"

#include <QComboBox>
#include <QDial>
#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {
// Builds the bytes of a profile file: a 4-byte little-endian count, then one block of
// ProfileRecordBytes per record. The count is a separate argument so that a test can make it
// disagree with the data, as FileOf({r, r}, 3) does.
QByteArray FileOf(const QVector<ProfileRecord> &records, qint32 count)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(count, bytes.data());
    for (const ProfileRecord &r : records) {
        QByteArray record(ProfileRecordBytes, '\0');
        for (int id = 0; id < ProfileParameters; ++id) {
            quint32 bits;
            // The float is moved as raw bits and swapped as an integer, so unusual patterns such
            // as those from Packed reach the file unaltered.
            std::memcpy(&bits, &r.Parameters[id], 4);
            qToLittleEndian(bits, record.data() + 4 * id);
        }
        // The whole name field is copied, including whatever follows a terminator, so names
        // without a NUL are handled and stray bytes would show up in a comparison.
        std::memcpy(record.data() + 4 * ProfileParameters, r.Name, ProfileNameBytes);
        bytes += record;
    }
    return bytes;
}

// Makes a float out of four bytes, b0 being the lowest. Packed(5, 3, 100, 100) has the bits
// 0x64640305; its numeric value means nothing here, only its bytes do.
float Packed(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    const quint32 w = quint32(b0) | quint32(b1) << 8 | quint32(b2) << 16 | quint32(b3) << 24;
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

// A file that cannot be opened gives "<missing>", so a comparison can tell it from a file that
// exists but is empty.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets a control the way the operator does.
void Operate(QWidget *control, int value)
{
    // A click toggles the box, so it is only sent when the box is not yet in the wanted state.
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        if (box->isChecked() != bool(value))
            Click(box);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setCurrentIndex(value);
    } else if (auto *slider = qobject_cast<QAbstractSlider *>(control)) {
        // Dials take this branch too, since QDial is a QAbstractSlider. A null pointer or any
        // other kind of widget falls through and nothing is operated.
        Drag(slider, value);
    }
}

// Counterpart of Operate: returns the number that Operate would be given to reach the present
// state. The last cast is unchecked, so the control must be a check box, a combo box or a slider.
int StateOf(QWidget *control)
{
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentIndex();
    return static_cast<QAbstractSlider *>(control)->value();
}
}

// The console's profile table and its files, and how the panel's controls load
// from and store into a record by parameter id.
class TstProcessingProfiles : public QObject
{
    Q_OBJECT
    TestEnv env;
    ProcessingBench bench;
    QString newFile;

    ProfileTable &table() { return bench.w->Profiles; }

private slots:
    void initTestCase() { bench.build(); }
    void cleanupTestCase() { bench.release(); }
    // The current directory is set before the removals because CustomProfiles.jux is named
    // relative to it. With both files gone, a newFile found later was written by the running test.
    void init()
    {
        bench.reset();
        QDir::setCurrent(env.root());
        newFile = Paths::tempFolder() + "NewCustomProfiles.jux";
        QFile::remove(newFile);
        QFile::remove("CustomProfiles.jux");
    }

    void packedId16_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("converted");
        // The second byte is the whole part and the first byte the digits after the point, with
        // the sign turned: 5 and 3 give -3.5, 25 and 3 give -3.25.
        QTest::newRow("5, 3") << Packed(5, 3, 100, 100) << -3.5f;
        QTest::newRow("25, 3") << Packed(25, 3, 100, 100) << -3.25f;
        QTest::newRow("0, 12") << Packed(0, 12, 100, 100) << -12.0f;
        // Both upper bytes must be 100 for a value to count as packed; otherwise the result is 0.
        // The ordinary 1.5f has 192 and 63 there.
        QTest::newRow("one marker byte only") << Packed(5, 3, 99, 100) << 0.0f;
        QTest::newRow("an ordinary value") << 1.5f << 0.0f;
    }
    void packedId16()
    {
        QFETCH(float, stored);
        QFETCH(float, converted);
        QCOMPARE(ConvertPackedId16(stored), converted);
    }

    // Load Default reads the factory file and writes it out again unchanged.
    void factoryFileRoundTrip()
    {
        QVector<ProfileRecord> records = {ProcessingBench::Record("Custom-24-Speech", {{71, 0.53f}, {16, 7.25f}}),
                                          ProcessingBench::Record("Custom-10-Music", {{2, 0.375f}}),
                                          ProcessingBench::Record("no NUL in its name")};
        // Fills the name field to its last byte, so code that treats the name as a terminated
        // string would not reproduce the record.
        std::memset(records[2].Name, 'z', ProfileNameBytes);
        records[2].Parameters[1023] = -1.0f;
        const QByteArray factory = FileOf(records, 3);
        QFile f("CustomProfiles.jux");
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(factory) == factory.size());
        f.close();
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            // The answer is queued before the click because the question is asked, and has to be
            // answered, while the click is being handled. 1 means YES.
            dialogs.answer(1);
            Click(p->qLoadDefaultProfileBtn);
        });
        QCOMPARE(dialogs.texts().at(1), QString("All the Profile changes will be lost. Do you want to Continue?"));
        QCOMPARE(table().ProfileCount, 3);
        QCOMPARE(Read(newFile), factory);
    }

    // Each row breaks one rule of the file format, from a count shorter than its 4 bytes to a
    // count that does not match the records after it.
    void brokenFactoryFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        const ProfileRecord r = ProcessingBench::Record("A-B-C", {{70, 1.0f}});
        const QByteArray one = FileOf({r}, 1);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("count only, cut short") << one.left(3);
        QTest::newRow("not a whole record") << one.left(4 + 100);
        QTest::newRow("fewer records than counted") << FileOf({r, r}, 3);
        QTest::newRow("bytes beyond the records") << one + "x";
        // Count and data agree here, so the only ground for refusing the file is the size of the
        // table.
        QTest::newRow("more records than the table holds") << FileOf(QVector<ProfileRecord>(10, r), 10);
        QTest::newRow("a negative count") << FileOf({}, -1);
    }
    void brokenFactoryFilesChangeNothing()
    {
        QFETCH(QByteArray, file);
        QFile f("CustomProfiles.jux");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        table().Records[0] = ProcessingBench::Record("Old-Profile-Kept", {{3, 0.5f}});
        table().ProfileCount = 1;
        // Taken before the panel opens, as the picture of the table that must survive the refused
        // load.
        const QByteArray before = FileOf({table().Records[0]}, 1);
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            dialogs.answer(1);
            Click(p->qLoadDefaultProfileBtn);
        });
        // Only the start of the message is compared; the reason after the colon is left open
        // because the rows fail in different ways.
        QVERIFY2(dialogs.lastText().startsWith("The profile file CustomProfiles.jux cannot be used: "),
                 qPrintable(dialogs.lastText()));
        QCOMPARE(table().ProfileCount, 1);
        QCOMPARE(ProfileName(table().Records[0]), QString("Old-Profile-Kept"));
        // A refused file does not stop the writing: newFile is still produced, and holds the table
        // that was kept.
        QCOMPARE(Read(newFile), before);
    }

    void loadDefaultWithoutAFactoryFile()
    {
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qLoadDefaultProfileBtn);   // answered NO
            QVERIFY(!QFile::exists(newFile));
            dialogs.answer(1);
            Click(p->qLoadDefaultProfileBtn);   // YES, but there is no file: nothing shown
        });
        // One text is recorded ahead of the first question, as at(1) in factoryFileRoundTrip
        // shows, so two questions make three. A message about the absent file would make it four.
        QCOMPARE(dialogs.count(), 3);
        // The empty array means that newFile exists with no bytes at all, not even a count; had it
        // not been created, Read would return "<missing>".
        QCOMPARE(Read(newFile), QByteArray());
    }

    void loadDefaultReloadsTheCallsProfile()
    {
        table().Records[0] = ProcessingBench::Record("A-B-First", {{3, 0.1f}});
        table().Records[1] = ProcessingBench::Record("A-B-Second", {{3, 0.2f}});
        const QByteArray factory = FileOf({ProcessingBench::Record("F-X-First", {{3, 0.7f}}),
                                           ProcessingBench::Record("F-X-Second", {{3, 0.9f}})},
                                          2);
        QFile f("CustomProfiles.jux");
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(factory) == factory.size());
        f.close();
        // Chosen before the panel opens, so the dial starts from the second record: 0.2 shows as
        // 20. After the load the same position must show the factory's 0.9 as 90, not the first
        // record's 70.
        bench.page->ProfileIndex = 1;
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            QCOMPARE(p->qWanrDial->value(), 20);
            dialogs.answer(1);
            Click(p->qLoadDefaultProfileBtn);
            QCOMPARE(p->qWanrDial->value(), 90);
            QCOMPARE(p->qDrcProfileNameCB->currentText(), QString("Second"));   // the names stay
        });
    }

    // Plain sliders and dials store position / 100, check boxes 0 or 1, and the speed box its
    // index. Numbered controls have consecutive ids: equaliser band 4 is 78, so band 11 is 85.
    void controlsTiedToTheirIds_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("state");   // position, check state or index
        QTest::addColumn<float>("stored");
        QTest::newRow("loudness off") << "qLoudControlCb" << 70 << 0 << 0.0f;
        QTest::newRow("release time at 53") << "qRelTimelSlider" << 71 << 53 << 0.53f;
        QTest::newRow("attack time") << "qAtkTimeSlider" << 100 << 59 << 0.59f;
        QTest::newRow("target") << "qTargetSlider" << 72 << 29 << 0.29f;
        QTest::newRow("gain") << "qGainSlider" << 73 << 100 << 1.0f;
        QTest::newRow("noise") << "qNoiseSlider" << 74 << 1 << 0.01f;
        QTest::newRow("equaliser on") << "qEqualizerCheckBox" << 75 << 1 << 1.0f;
        QTest::newRow("pre-gain") << "qEquSlider1" << 95 << 60 << 0.6f;
        QTest::newRow("equaliser band 4") << "qEquSlider4" << 78 << 83 << 0.83f;
        QTest::newRow("equaliser band 11") << "qEquSlider11" << 85 << 7 << 0.07f;
        QTest::newRow("DRC on") << "qDrcDialCB" << 64 << 1 << 1.0f;
        QTest::newRow("DRC dial") << "qDrcDial" << 2 << 45 << 0.45f;
        QTest::newRow("DRC band 3") << "qDrcSlider3" << 34 << 58 << 0.58f;
        QTest::newRow("WANR on") << "qWanrDialCB" << 61 << 1 << 1.0f;
        QTest::newRow("WANR dial") << "qWanrDial" << 3 << 35 << 0.35f;
        QTest::newRow("stereo on") << "qStereoProcessCB" << 88 << 1 << 1.0f;
        QTest::newRow("stereo") << "qStereoSlider" << 89 << 14 << 0.14f;
        QTest::newRow("master floating lock") << "qMasterFloatLockCb" << 173 << 1 << 1.0f;
        QTest::newRow("master lock") << "qOpLockCb" << 174 << 1 << 1.0f;
        QTest::newRow("speed Fast") << "qSpeedCB" << 175 << 1 << 1.0f;
        QTest::newRow("coupling of band 2") << "qCouplingLockCB2" << 190 << 1 << 1.0f;
        QTest::newRow("floating lock of band 6") << "qFloatLockCB6" << 206 << 1 << 1.0f;
        // The band times use scales of their own: 1 + 50 * 0.02 gives 2.0 for the attack, and 10 +
        // 50 * 0.9 gives 55 for the release.
        QTest::newRow("attack of band 5") << "qAttackSlider5" << 155 << 50 << 2.0f;
        QTest::newRow("release of band 1") << "qReleaseSlider1" << 161 << 50 << 55.0f;
    }
    // Apply stores what the operator set; opening the panel again shows it.
    void controlsTiedToTheirIds()
    {
        QFETCH(QString, control);
        QFETCH(int, id);
        QFETCH(int, state);
        QFETCH(float, stored);
        // Loudness has to start switched on, because Apply leaves ids 71, 72 and 100 alone while
        // it is off and their rows would then fail. It also gives the "loudness off" row something
        // to change.
        table().Records[0] = ProcessingBench::Record("Custom-24-Speech", {{70, 1.0f}});
        table().ProfileCount = 1;
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qExtendedDrcTb);
            Operate(p->findChild<QWidget *>(control), state);
            Click(p->qApplyBtn);
        });
        const float *v = table().Records[0].Parameters;
        QCOMPARE(v[id], stored);
        // Id 93 receives the index of the record in the table, 0 here;
        // applyStoresOnlyIntoAChosenRecord sees 2 for the third record.
        QCOMPARE(v[93], 0.0f);
        // Apply puts these fixed values into the record whichever control the row has moved.
        for (const auto &[constant, value] : {std::pair{62, 1.0f}, {63, 0.0f}, {91, 0.0f}, {92, 1.0f}})
            QCOMPARE(v[constant], value);
        QCOMPARE(Read(newFile), FileOf({table().Records[0]}, 1));

        // The second opening has to rebuild the control from the record, which proves the loading
        // direction for the same id.
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            QCOMPARE(StateOf(p->findChild<QWidget *>(control)), state);
        });
    }

    void storedValuesAsTheyLoad_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("dialMemory");   // the page's DrcDialValue afterwards
        // A switch is on from 1.0 upwards with no rounding, hence 0.99 is off although it is
        // nearly 1.
        QTest::newRow("loudness 0.99: off") << 70 << 0.99f << "qLoudControlCb" << 0 << 0;
        QTest::newRow("loudness 1.5: on") << 70 << 1.5f << "qLoudControlCb" << 1 << 0;
        QTest::newRow("DRC band 0.375") << 33 << 0.375f << "qDrcSlider2" << 37 << 0;
        QTest::newRow("dial 0.5") << 2 << 0.5f << "qDrcDial" << 50 << 50;
        // 0.375 is 37.5 on the scale and shows as 37, while the page remembers 35, the multiple of
        // 5 below it. The other dial row, 50, cannot tell the two apart.
        QTest::newRow("dial 0.375") << 2 << 0.375f << "qDrcDial" << 37 << 35;
        // 0.53 as a float lies slightly below 0.53, so multiplying by 100 and simply cutting off
        // the fraction would give 52. The control has to show 53.
        QTest::newRow("release time 0.53") << 71 << 0.53f << "qRelTimelSlider" << 53 << 0;
        // An index the combo box does not have falls back to its first entry.
        QTest::newRow("speed out of range") << 175 << 7.0f << "qSpeedCB" << 0 << 0;
        QTest::newRow("operating point of band 2") << 102 << 9000.0f << "qOpSlider2" << 50 << 0;
        QTest::newRow("noise threshold of band 6") << 146 << 12.0f << "qNoiseSlider6" << 40 << 0;
    }
    void storedValuesAsTheyLoad()
    {
        QFETCH(int, id);
        QFETCH(float, value);
        QFETCH(QString, control);
        QFETCH(int, state);
        QFETCH(int, dialMemory);
        table().Records[0] = ProcessingBench::Record("A-B-C", {{id, value}});
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            QCOMPARE(StateOf(p->findChild<QWidget *>(control)), state);
        });
        QCOMPARE(bench.page->DrcDialValue, dialMemory);
    }

    // The band state follows the record on load and goes back into it on Apply.
    void bandStateRoundTrip()
    {
        // Attack times lie in 1 to 3 s, on a slider of steps of 0.02; release
        // times in 10 to 100 ms, on steps of 0.9: neighbouring bands far more
        // than a step apart.
        QVector<std::pair<int, float>> values;
        // Gives each id a value of its own, so that a mix-up between bands or between groups is
        // noticed. The five plain groups hold id + 1, attack runs from 1.3 to 2.8 and release from
        // 20 to 85.
        for (int b = 0; b < 6; ++b) {
            for (int first : {101, 111, 121, 131, 141})
                values.append({first + b, float(first + b) + 1.0f});
            values.append({151 + b, 1.3f + 0.3f * float(b)});
            values.append({161 + b, 20.0f + 13.0f * float(b)});
        }
        ProfileRecord r = ProcessingBench::Record("A-B-C");
        for (const auto &[id, v] : values)
            r.Parameters[id] = v;
        r.Parameters[192] = 1.0f;   // band 4 coupled
        table().Records[0] = r;
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            QCOMPARE(p->qCouplingLockCB4->isChecked(), true);
            // Id 121 is the threshold of band 1 and was filled with 121 + 1, hence 122.
            QCOMPARE(p->qCompressionSlider1->toolTip(), ThresholdText(122.0f));
            Click(p->qApplyBtn);
        });
        // Bands count from 1 in control names but from 0 in this array, so band 4, id 192, is
        // element 3.
        QCOMPARE(bench.w->BandState.CoupleLockValues[3], 1.0f);
        for (const auto &[id, v] : values) {
            // Attack and release are stored as their sliders recompute them:
            // within a step of what was loaded (and some single-precision slack).
            const float stored = table().Records[0].Parameters[id];
            // The higher range is tested first because its ids also satisfy the check for 151. The
            // limits of 1.0 and 0.025 just exceed one slider step and stay far below the gaps of
            // 13 and 0.3 between bands, so a swapped band still fails.
            if (id >= 161)
                QVERIFY2(qAbs(stored - v) < 1.0f, qPrintable(QStringLiteral("%1: %2").arg(id).arg(stored)));
            else if (id >= 151)
                QVERIFY2(qAbs(stored - v) < 0.025f, qPrintable(QStringLiteral("%1: %2").arg(id).arg(stored)));
            else
                QCOMPARE(stored, v);
        }
    }

    void applyStoresOnlyIntoAChosenRecord()
    {
        ScriptedDialogs dialogs;
        // Nothing listed: nothing to store into, nothing written.
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) { Click(p->qApplyBtn); });
        QVERIFY(!QFile::exists(newFile));

        // The second entry is record 2 when record 1 is not listed.
        table().Records[0] = ProcessingBench::Record("A-B-One");
        // This name lacks the dashed form of its neighbours and gets no entry in the list, which
        // makes list positions and record indices differ from here on.
        table().Records[1] = ProcessingBench::Record("unlisted", {{3, 0.25f}});
        table().Records[2] = ProcessingBench::Record("A-B-Two", {{3, 0.75f}});
        table().ProfileCount = 3;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            p->qDrcProfileNameCB->setCurrentIndex(1);
            QCOMPARE(p->qWanrDial->value(), 75);
            Drag(p->qWanrDial, 40);
            Click(p->qApplyBtn);
        });
        // ProfileIndex holds the position in the list, 1, whereas id 93 below holds the index of
        // the record, 2.
        QCOMPARE(bench.page->ProfileIndex, 1);
        QCOMPARE(table().Records[2].Parameters[3], 0.4f);
        QCOMPARE(table().Records[2].Parameters[93], 2.0f);
        // Record 1 would have been overwritten if the list position were used directly as an index
        // into the table.
        QCOMPARE(table().Records[1].Parameters[3], 0.25f);
    }

    // Id 70 is not set, so the panel opens with loudness off. The slider is dragged to 90, yet
    // Apply must keep the stored 0.3 and not replace it with 0.9.
    void loudnessOffKeepsItsValues()
    {
        table().Records[0] = ProcessingBench::Record("A-B-C", {{71, 0.3f}, {72, 0.4f}, {100, 0.6f}});
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Drag(p->qRelTimelSlider, 90);
            Click(p->qApplyBtn);
        });
        const float *v = table().Records[0].Parameters;
        QCOMPARE(v[70], 0.0f);
        QCOMPARE(v[71], 0.3f);
        QCOMPARE(v[72], 0.4f);
        QCOMPARE(v[100], 0.6f);
    }

    // At the transmitter end id 16 is converted after the file is written, so
    // the file takes the converted value with the next Apply.
    void transmitterConvertsId16()
    {
        const float packed = Packed(5, 3, 100, 100);
        table().Records[0] = ProcessingBench::Record("A-B-C", {{16, packed}});
        table().ProfileCount = 1;
        bench.w->m_nStlTransmitter = 1;
        ScriptedDialogs dialogs;
        QByteArray first;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qApplyBtn);
            // The file has to be read between the two clicks, because the second Apply overwrites
            // it.
            first = Read(newFile);
            QCOMPARE(table().Records[0].Parameters[16], -3.5f);
            Click(p->qApplyBtn);
        });
        // Copied after both Applies and then given each value of id 16 in turn, so the two files
        // may differ in that one parameter only.
        ProfileRecord expected = table().Records[0];
        expected.Parameters[16] = packed;
        QCOMPARE(first, FileOf({expected}, 1));
        expected.Parameters[16] = -3.5f;
        QCOMPARE(Read(newFile), FileOf({expected}, 1));
    }
};

QTEST_MAIN(TstProcessingProfiles)
#include "tst_processing_profiles.moc"
