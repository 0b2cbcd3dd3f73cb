#include <QtTest>

#include <QElapsedTimer>

#include "AudioBench.h"

#include <functional>

// The station's audio settings: the record's defaults and the list of keys and
// values of the login data that fills it.
class TstAudioSettings : public QObject
{
    Q_OBJECT
    TestEnv env;

    // A field of the record by name, as the rows below name it.
    static QVariant field(const AudioSettings &s, const QString &name)
    {
        // Built once, at the first call. Every getter wraps its result in a QVariant, so that one
        // "expected" column can hold texts, numbers and flags alike.
        static const QHash<QString, std::function<QVariant(const AudioSettings &)>> fields = {
            {"Input.DeviceText", [](const AudioSettings &a) { return QVariant(a.Input.DeviceText); }},
            {"Input.DeviceIndex", [](const AudioSettings &a) { return QVariant(a.Input.DeviceIndex); }},
            {"Input.Volume", [](const AudioSettings &a) { return QVariant(a.Input.Volume); }},
            {"Input.Mute", [](const AudioSettings &a) { return QVariant(a.Input.Mute); }},
            {"Talkback.Status", [](const AudioSettings &a) { return QVariant(a.Talkback.Status); }},
            {"OutgoingCodecIndex", [](const AudioSettings &a) { return QVariant(a.OutgoingCodecIndex); }},
            {"OnAir.DeviceText", [](const AudioSettings &a) { return QVariant(a.OnAir.DeviceText); }},
            {"OnAir.DelayOn", [](const AudioSettings &a) { return QVariant(a.OnAir.DelayOn); }},
            {"Monitoring.DeviceText", [](const AudioSettings &a) { return QVariant(a.Monitoring.DeviceText); }},
            {"MonitoringAgc", [](const AudioSettings &a) { return QVariant(a.MonitoringAgc); }},
        };
        // A name without an entry above yields an empty std::function, and calling that throws: a
        // row that names a new field needs its getter in the table first.
        return fields.value(name)(s);
    }

private slots:
    // The rows of list_data() lean on some of these values: volume 10, input mute 1 and monitoring
    // text "Off" are what they expect where an item must change nothing.
    void defaults()
    {
        const AudioSettings s;
        QCOMPARE(s.OutgoingCodecText, QString("AAC32"));
        QCOMPARE(s.IncomingCodecLabel, QString("AAC32"));
        QCOMPARE(s.NetworkLatencyText, QString("Least"));
        QCOMPARE(s.Input.Mute, 1);
        QCOMPARE(s.Input.Volume, 10);
        QCOMPARE(s.MixInput.Mute, 1);
        QCOMPARE(s.Talkback.PanDirection, 1);
        QCOMPARE(s.OnAir.Mute, 0);
        QCOMPARE(s.Monitoring.DeviceText, QString("Off"));
        QCOMPARE(s.Monitoring.Volume, 10);
    }

    void list_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("empty list changes nothing") << "" << "Monitoring.DeviceText" << QVariant("Off");
        QTest::newRow("three dollars are four empty items") << "$$$" << "Input.Volume" << QVariant(10);
        QTest::newRow("device text with blanks and brackets")
            << "Input Device Text:Line In (2- USB Audio)" << "Input.DeviceText" << QVariant("Line In (2- USB Audio)");
        // A text value is all that follows the first colon, so "hw:0,0" arrives whole. Numbers and
        // flags follow another rule, shown by the rows on third and fourth pieces.
        QTest::newRow("device text with a colon") << "Input Device Text:hw:0,0" << "Input.DeviceText"
                                                  << QVariant("hw:0,0");
        QTest::newRow("device text with two colons")
            << "On Air Device Text:alsa_output.pci-0000:00:1f.3:analog" << "OnAir.DeviceText"
            << QVariant("alsa_output.pci-0000:00:1f.3:analog");
        // The 0 tells this from a skipped item, which would leave the default 10: a known key with
        // an unreadable number is still applied.
        QTest::newRow("empty volume stores 0") << "Input Device Volume:" << "Input.Volume" << QVariant(0);
        QTest::newRow("volume of letters stores 0") << "Input Device Volume:loud" << "Input.Volume" << QVariant(0);
        // The list's numbers are taken as they come, with no clamping here or for the negative
        // index below.
        QTest::newRow("volume beyond the slider is stored") << "Input Device Volume:25" << "Input.Volume"
                                                            << QVariant(25);
        QTest::newRow("negative index is stored") << "Input Device Index:-4" << "Input.DeviceIndex" << QVariant(-4);
        QTest::newRow("flag 2 is off") << "Talkback Status:2" << "Talkback.Status" << QVariant(false);
        QTest::newRow("flag 1 is on") << "Talkback Status:1" << "Talkback.Status" << QVariant(true);
        QTest::newRow("flag of letters is off") << "Delay Check State:yes" << "OnAir.DelayOn" << QVariant(false);
        // Keys match exactly, letter case and blanks included; this item and the next count as
        // unknown, and the 10 stays.
        QTest::newRow("key in other letter case") << "input device volume:3" << "Input.Volume" << QVariant(10);
        QTest::newRow("blank before the colon") << "Input Device Volume :3" << "Input.Volume" << QVariant(10);
        QTest::newRow("item without a colon") << "Input Device Volume" << "Input.Volume" << QVariant(10);
        QTest::newRow("later of two items wins") << "Outgoing Codec Index:2$Outgoing Codec Index:5"
                                                 << "OutgoingCodecIndex" << QVariant(5);
        // Splits into "x", ":", "::", "Monitoring AGC:1", "Unknown Key:7" and an empty item; only
        // the fourth has an effect.
        QTest::newRow("junk around a good item") << "x$:$::$Monitoring AGC:1$Unknown Key:7$"
                                                 << "MonitoringAgc" << QVariant(true);
        QTest::newRow("mute of the input") << "Input Device Mute:0" << "Input.Mute" << QVariant(0);
        // Three pieces are "Input Device Volume", "5" and "x": the second is the value and the
        // third is ignored.
        QTest::newRow("number with a third piece") << "Input Device Volume:5:x" << "Input.Volume" << QVariant(5);
        QTest::newRow("number with an empty third piece") << "Outgoing Codec Index:3:" << "OutgoingCodecIndex"
                                                          << QVariant(3);
        QTest::newRow("number of four pieces is skipped") << "Input Device Volume:5:x:y" << "Input.Volume"
                                                          << QVariant(10);
        QTest::newRow("flag with a third piece") << "Talkback Status:1:x" << "Talkback.Status" << QVariant(true);
        QTest::newRow("mute of four pieces is skipped") << "Input Device Mute:0:1:2" << "Input.Mute"
                                                        << QVariant(1);
        // "Monitoring AGC:0::" has four pieces, the last two empty, so it is skipped and cannot
        // undo the 1 before it.
        QTest::newRow("flag of four pieces keeps an earlier item") << "Monitoring AGC:1$Monitoring AGC:0::"
                                                                   << "MonitoringAgc" << QVariant(true);
    }
    void list()
    {
        QFETCH(QString, list);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        AudioSettings s;
        ApplyAudioSettingsList(s, list);
        QCOMPARE(TstAudioSettings::field(s, field), expected);
    }

    // Keys absent from a later list keep what an earlier one set.
    void laterListKeepsMissingKeys()
    {
        AudioSettings s;
        ApplyAudioSettingsList(s, "Monitoring Device Text:hw:1,0$Input Device Volume:4");
        // The second call works on the same record and does not go back to defaults first: the
        // volume moves from 4 to 6, the text stays.
        ApplyAudioSettingsList(s, "Input Device Volume:6");
        QCOMPARE(s.Monitoring.DeviceText, QString("hw:1,0"));
        QCOMPARE(s.Input.Volume, 6);
    }

    // Each skipped item (no ":", a key the record does not have, a number of four
    // pieces) pauses the parse a millisecond; the items around it are still applied.
    void skippedItemsPause()
    {
        AudioSettings s;
        QStringList items{"Input Device Volume:3"};
        // Taken in turn, ten of each kind. The third kind carries volumes 2, 5, up to 29, so one
        // wrongly applied would overwrite the 3 checked below.
        const QStringList skipped{"Unknown Key %1:1", "no colon %1", "Input Device Volume:%1:1:1"};
        for (int i = 0; i < 30; ++i)
            items << skipped[i % 3].arg(i);
        items << "Talkback PAN Level:5";
        QElapsedTimer clock;
        clock.start();
        ApplyAudioSettingsList(s, items.join('$'));
        // Thirty skipped items at a millisecond each. Only a lower bound is checked, since a busy
        // machine may stretch every pause.
        QVERIFY(clock.elapsed() >= 30);
        QCOMPARE(s.Input.Volume, 3);
        QCOMPARE(s.Talkback.PanLevel, 5);
    }

    // The sign-in applies part 6 of the login data; the engine's call state then
    // sets the main input and output.
    void signInFillsTheRecord()
    {
        AudioBench bench;
        QVERIFY(bench.start());
        QStringList parts = QString::fromLatin1(bench.demo.loginData()).split("?*JUX*?");
        parts[6] = "Monitoring Device Text:alsa_output.usb:1$Monitoring Device Index:2$Talkback PAN Level:7"
                   "$Network Latency Text:Higher$On Air AGC:1$Input Device Volume:3$Monitoring Device Mute:1:x";
        // The reply must be in place before signIn(), which logs in and returns once the window
        // has settled.
        bench.engine.script("43", EngineStandin::Response::accept(parts.join("?*JUX*?").toLatin1()));
        QVERIFY(bench.signIn());
        const AudioSettings &s = bench.settings();
        QCOMPARE(s.Monitoring.DeviceText, QString("alsa_output.usb:1"));
        QCOMPARE(s.Monitoring.DeviceIndex, 2);
        QCOMPARE(s.Monitoring.Mute, 1);
        QCOMPARE(s.Talkback.PanLevel, 7);
        QCOMPARE(s.NetworkLatencyText, QString("Higher"));
        QVERIFY(s.OnAirAgc);
        QCOMPARE(s.Input.Volume, 8);   // the call state's level comes after the list
        LoginBench::reset();
    }
};

// Supplies the application object that the main window of the sign-in test needs; the other tests
// work on plain records.
QTEST_MAIN(TstAudioSettings)
#include "tst_audio_settings.moc"
