/*
 * Checks the reading, writing and patching of PCM WAV files and the conversion of their samples.
 * Most tests build a file as bytes in memory, store it through fixture() and hand the open file to
 * the function under test. ReadWavDataSize answers with one number that is either a data size or a
 * failure code from 1 to 7, so the reading tests also look at the format it filled in and at where
 * the file then stands. The header and patch tests follow a recording's life: a header with sizes
 * for no data, then the sizes put right at the end.
 */
#include <QtTest>

#include "AudioObjects.h"
#include "AudioTestKit.h"
#include "TestEnv.h"
#include "WavFormat.h"

#include <QBuffer>

using namespace Wav;

// The report file format: the chunk walk's result codes over a fixture set of
// valid and broken files, the header the recorder writes and the size patch.
class TstWavFiles : public QObject
{
    Q_OBJECT
    TestEnv env;

    // Fixtures share one path, so a test can hold just one at a time. A failed write gives an
    // empty path, which makes the caller's open() fail and so ends the test there.
    QString fixture(const QByteArray &bytes)
    {
        const QString path = env.root() + "/fixture.wav";
        return Write(path, bytes) ? path : QString();
    }

private slots:
    void readWavDataSize_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<quint32>("result");
        QTest::addColumn<int>("channels");   // format values read, where the walk reached "fmt "
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("first");      // the sample the file then stands at; -1 for a failure

        const QByteArray eight = Samples({1, 2, 3, 4});
        const QByteArray stereo = Fmt(1, 2, 44100, 16);
        QTest::newRow("plain") << Pcm16({1, 2, 3, 4}) << 8u << 2 << 44100 << 1;
        QTest::newRow("LIST between fmt and data")
            << Riff(stereo + Chunk("LIST", "INFOISFT") + Chunk("data", eight)) << 8u << 2 << 44100 << 1;
        QTest::newRow("odd chunk and its pad byte")
            << Riff(stereo + Chunk("junk", "abc") + Chunk("data", eight)) << 8u << 2 << 44100 << 1;
        QTest::newRow("chunk after data") << Riff(stereo + Chunk("data", eight) + Chunk("LIST", "xx")) << 8u << 2
                                          << 44100 << 1;
        QTest::newRow("fmt of 18 bytes") << Riff(Fmt(1, 2, 44100, 16, 2) + Chunk("data", eight)) << 8u << 2 << 44100 << 1;
        QTest::newRow("fmt of 40 bytes") << Riff(Fmt(1, 2, 44100, 16, 24) + Chunk("data", eight)) << 8u << 2
                                         << 44100 << 1;
        // Two mono samples are 4 bytes, the same number as the code for IMA ADPCM below. Only the
        // last column tells them apart: 5 is the sample read next, -1 would mean a failure.
        QTest::newRow("mono 48 kHz") << Pcm16({5, 6}, 1, 48000) << 4u << 1 << 48000 << 5;
        // The size 0 is a success here: the file still has to stand at the first sample, although
        // the header counts no data.
        QTest::newRow("never stopped: sizes of the first header")
            << Riff(stereo + Chunk("data", QByteArray(), 0) + eight, "WAVE", 36) << 0u << 2 << 44100 << 1;
        QTest::newRow("data size beyond the file: what the file holds")
            << Riff(stereo + Chunk("data", eight, 1000)) << 8u << 2 << 44100 << 1;
        QTest::newRow("empty file") << QByteArray() << 1u << 0 << 0 << -1;
        QTest::newRow("not RIFF") << ("RIFX" + Pcm16({1, 2}).mid(4)) << 1u << 0 << 0 << -1;
        QTest::newRow("text file") << QByteArray("hello, this is no audio at all") << 1u << 0 << 0 << -1;
        // The length is passed because the literal holds zero bytes, at which a plain C string
        // would end. Seven bytes stop one short of the end of the RIFF size.
        QTest::newRow("cut inside the RIFF header") << QByteArray("RIFF\x24\0\0", 7) << 1u << 0 << 0 << -1;
        // 16 bytes are the 12 of the RIFF header and a chunk's name without its size; the 28 of
        // the next row reach 8 bytes into the body of "fmt ", too few to fill in a format.
        QTest::newRow("cut inside a chunk header") << Pcm16({1, 2}).left(16) << 1u << 0 << 0 << -1;
        QTest::newRow("cut inside fmt") << Pcm16({1, 2}).left(28) << 1u << 0 << 0 << -1;
        QTest::newRow("AVI, not WAVE") << Riff(stereo + Chunk("data", eight), "AVI ") << 2u << 0 << 0 << -1;
        QTest::newRow("Microsoft ADPCM") << Riff(Fmt(2, 2, 44100, 4) + Chunk("data", eight)) << 3u << 2 << 44100 << -1;
        QTest::newRow("IMA ADPCM") << Riff(Fmt(0x11, 1, 22050, 4) + Chunk("data", eight)) << 4u << 1 << 22050 << -1;
        QTest::newRow("extensible") << Riff(Fmt(0xFFFE, 2, 44100, 16, 24) + Chunk("data", eight)) << 5u << 2
                                    << 44100 << -1;
        QTest::newRow("float samples") << Riff(Fmt(3, 2, 44100, 32) + Chunk("data", eight)) << 5u << 2 << 44100 << -1;
        QTest::newRow("PCM with no channels") << Riff(Fmt(1, 0, 44100, 16) + Chunk("data", eight)) << 5u << 0
                                              << 44100 << -1;
        QTest::newRow("8-bit PCM") << Riff(Fmt(1, 2, 44100, 8) + Chunk("data", eight)) << 5u << 2 << 44100 << -1;
        QTest::newRow("24-bit PCM") << Riff(Fmt(1, 2, 44100, 24) + Chunk("data", eight)) << 5u << 2 << 44100 << -1;
        QTest::newRow("fmt shorter than 16 bytes") << Riff(Chunk("fmt ", U16(1) + U16(2)) + Chunk("data", eight))
                                                   << 5u << 0 << 0 << -1;
        QTest::newRow("data before fmt") << Riff(Chunk("data", eight) + stereo) << 6u << 0 << 0 << -1;
        QTest::newRow("fmt without data") << Riff(stereo) << 7u << 2 << 44100 << -1;
        // A RIFF size of 4 covers just the word "WAVE", so the chunks behind it are not looked at
        // and the format stays 0.
        QTest::newRow("RIFF size 4") << Riff(stereo + Chunk("data", eight), "WAVE", 4) << 7u << 0 << 0 << -1;
        QTest::newRow("RIFF size beyond what the file holds")
            << Riff(stereo + Chunk("data", eight), "WAVE", 0xFFFFFFFF) << 1u << 2 << 44100 << -1;
        // In 32 bits, 0xFFFFFFF8 plus the 8 bytes of the chunk header is 0, so a walk would stay
        // on this chunk forever. With 0xFFFFFFF0 in the next row the sum is -8, a step backwards.
        QTest::newRow("chunk size that would wrap the walk")
            << Riff(stereo + Chunk("junk", "abcd", 0xFFFFFFF8) + Chunk("data", eight)) << 7u << 2 << 44100 << -1;
        QTest::newRow("chunk size that would turn the walk back")
            << Riff(stereo + Chunk("junk", "abcd", 0xFFFFFFF0) + Chunk("data", eight)) << 7u << 2 << 44100 << -1;
    }
    void readWavDataSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(quint32, result);
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, first);
        QFile f(fixture(file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        PCMWAVEFORMAT format;
        QCOMPARE(ReadWavDataSize(&f, &format), result);
        QCOMPARE(int(format.nChannels), channels);
        QCOMPARE(int(format.nSamplesPerSec), rate);
        // Reading two bytes proves the position as well: the file must stand at the first sample,
        // not at the chunk header.
        if (first >= 0)
            QCOMPARE(f.read(2), Samples({qint16(first)}));
        else
            QVERIFY(!WavResultText(int(result)).isEmpty());
    }

    // Reports past 2 GiB, up to the largest a recording makes, are walked whole
    // to their samples. The files are sparse: their silence takes no room.
    void longReportsAreWalkedWhole_data()
    {
        QTest::addColumn<qint64>("data");
        // One frame past 2 GiB no longer fits a signed 32-bit number.
        QTest::newRow("2 GiB and a frame") << qint64(0x80000004);
        // With the 44 header bytes the file is 4294967292 bytes long; one more frame of 4 bytes
        // would make it 2^32, which 32 bits cannot hold.
        QTest::newRow("the largest recording") << qint64(4294967248);
    }
    void longReportsAreWalkedWhole()
    {
        QFETCH(qint64, data);
        const QString path = fixture(Riff(Fmt(1, 2, 44100, 16) + "data" + U32(quint32(data)), "WAVE", 36 + data));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The file must really have this length, as a data size beyond the file's end is cut to
        // what the file holds.
        QVERIFY(f.resize(44 + data));
        PCMWAVEFORMAT format;
        QCOMPARE(ReadWavDataSize(&f, &format), quint32(data));
        QCOMPARE(f.pos(), qint64(44));
        QCOMPARE(int(format.nSamplesPerSec), 44100);
        f.remove();
    }

    // Whatever a file is cut to, or whichever byte of it is damaged, the walk ends
    // with a code or a data size the file holds.
    void damagedFilesEndTheWalk()
    {
        // The 18-byte "fmt " and the odd LIST of 7 bytes bring the extra format bytes and a pad
        // byte into the damage.
        const QByteArray whole = Riff(Fmt(1, 2, 44100, 16, 2) + Chunk("LIST", "INFOabc") + Chunk("data", Samples(Ramp(8))));
        QBuffer buffer;
        auto check = [&](const QByteArray &bytes) {
            // QBuffer ignores setData() while it is open; without the close, each check would walk
            // the first bytes again.
            buffer.close();
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            PCMWAVEFORMAT format;
            const quint32 r = ReadWavDataSize(&buffer, &format);
            return r <= 7 || r <= quint32(bytes.size());
        };
        for (int length = 0; length < whole.size(); ++length)
            QVERIFY2(check(whole.left(length)), qPrintable(QString::number(length)));
        // One byte is damaged at a time, from a fresh copy. In the top byte of a size, 0x80 and
        // 0xFF make it negative if taken as signed, and 0x7F makes it huge but positive.
        for (int at = 0; at < whole.size(); ++at)
            for (char value : {char(0), char(0xFF), char(0x80), char(0x7F)}) {
                QByteArray damaged = whole;
                damaged[at] = value;
                QVERIFY2(check(damaged), qPrintable(QString("%1=%2").arg(at).arg(int(value))));
            }
    }

    void headerOfARecording()
    {
        unsigned char header[44];
        FillWavHeader(header, 44100);
        // 36 is the 44-byte header less the 8 bytes up to and including the RIFF size; 176400 is
        // 44100 frames of 4 bytes each.
        const QByteArray expected = "RIFF" + U32(36) + "WAVE" + "fmt " + U32(16) + U16(1) + U16(2) + U32(44100)
                                    + U32(176400) + U16(4) + U16(16) + "data" + U32(0);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(header), 44), expected);
    }

    void sizesPatchedAtStop_data()
    {
        QTest::addColumn<int>("samples");
        QTest::newRow("empty recording") << 0;
        QTest::newRow("one frame") << 2;
        // Samples count both channels: 10 s × 44100 × 2.
        QTest::newRow("ten seconds at 44.1 kHz") << 882000;
    }
    void sizesPatchedAtStop()
    {
        QFETCH(int, samples);
        unsigned char header[44];
        FillWavHeader(header, 44100);
        const QString path = fixture(QByteArray(reinterpret_cast<char *>(header), 44) + QByteArray(samples * 2, 'x'));
        {
            // The block closes the file, so that the patch has reached the disk before it is read
            // back.
            QFile open(path);
            QVERIFY(open.open(QIODevice::ReadWrite));
            QVERIFY(PatchWavSizes(open));
        }
        const QByteArray file = Read(path);
        QCOMPARE(file.size(), 44 + 2 * samples);
        // For one frame the file has 48 bytes, so the sizes are 40 at offset 4 and 4 at offset 40.
        QCOMPARE(U32At(file, 4), quint32(file.size() - 8));
        QCOMPARE(U32At(file, 40), quint32(file.size() - 44));
        QCOMPARE(file.mid(44), QByteArray(samples * 2, 'x'));
    }

    // The file starts with the right word but ends before either size field; the patch must refuse
    // it without making it longer.
    void patchLeavesWhatIsNoRecording()
    {
        const QString path = fixture("RIFF");
        {
            QFile open(path);
            QVERIFY(open.open(QIODevice::ReadWrite));
            QVERIFY(!PatchWavSizes(open));
        }
        QCOMPARE(Read(path), QByteArray("RIFF"));
    }

    void sampleConversions_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("pcm");
        QTest::newRow("full scale") << 1.0f << 32767;
        QTest::newRow("negative full scale") << -1.0f << -32767;
        // 0.5 × 32767 is 16383.5 and halves round upwards, so 0.5 gives 16384 but -0.5 gives
        // -16383.
        QTest::newRow("half") << 0.5f << 16384;
        QTest::newRow("negative half") << -0.5f << -16383;
        QTest::newRow("silence") << 0.0f << 0;
        QTest::newRow("beyond full scale clips") << 1.5f << 32767;
        QTest::newRow("far below clips") << -7.0f << -32767;
        // NaN compares false with both limits, so clipping by comparison alone would let it
        // through.
        QTest::newRow("not a number is silence") << std::numeric_limits<float>::quiet_NaN() << 0;
    }
    void sampleConversions()
    {
        QFETCH(float, value);
        QFETCH(int, pcm);
        // Starts at 1, which no row expects, so that a conversion that writes nothing fails the
        // silence rows too.
        qint16 out = 1;
        FloatToPcm16(&value, 1, &out);
        QCOMPARE(int(out), pcm);
    }

    // The way back divides by 32768, not 32767, so -32768 becomes exactly -1.0. MonoToStereo
    // returns the 3 frames, not the 6 samples it writes; its output needs room for twice the
    // input.
    void pcmToFloatAndMonoToStereo()
    {
        const qint16 in[3] = {-32768, 16384, 7};
        float f[3];
        Pcm16ToFloat(in, 3, f);
        QCOMPARE(f[0], -1.0f);
        QCOMPARE(f[1], 0.5f);
        qint16 stereo[6];
        QCOMPARE(MonoToStereo(in, 3, stereo), 3);
        QCOMPARE(QVector<qint16>(stereo, stereo + 6), QVector<qint16>({-32768, -32768, 16384, 16384, 7, 7}));
    }
};

QTEST_MAIN(TstWavFiles)
#include "tst_wav_files.moc"
