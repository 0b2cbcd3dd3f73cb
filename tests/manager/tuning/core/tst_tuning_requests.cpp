// The tuning screen's processing requests: their bytes written out by hand, and
// the exchange with the stand-in processing program over loopback.

#include "ProcessingStandin.h"
#include "StationMessage.h"
#include "TestEnv.h"
#include "Timings.h"
#include "TuningRequests.h"

#include <QtTest>

Q_DECLARE_METATYPE(ProcessingStandin::Answer)
Q_DECLARE_METATYPE(TuningRequests::Outcome::Kind)

namespace {

// Eight different bytes, so a swapped or reversed byte order shows up in the comparison: least
// significant first, they are 08 07 06 05 04 03 02 01.
const quint64 ChannelId = 0x0102030405060708ull;

// Header by hand: flags, code, "ST-1" padded to 16, the id least significant
// byte first, the big-endian length.
QByteArray header(quint8 code, const QByteArray &length)
{
    // The parts add up to 1 + 1 + 4 + 12 + 8 + 4 = 30 bytes. The zero padding is appended by count
    // because a plain string literal would end at its first zero byte. The length counts the
    // payload alone, without these 30 bytes.
    return QByteArray(1, '\0') + char(code) + QByteArray("ST-1") + QByteArray(12, '\0')
           + QByteArray::fromHex("0807060504030201") + QByteArray::fromHex(length);
}

// Pads a name with zeros to the fixed 64-byte field. The name must not be longer than 64 bytes,
// since nothing here cuts it.
QByteArray name64(const QByteArray &name)
{
    return name + QByteArray(64 - name.size(), '\0');
}

// Goes through the builder under test with the station and channel that header() writes by hand,
// so the two results can be compared directly.
QByteArray build(quint8 code, const QByteArray &payload = QByteArray())
{
    return PreprocRequest::Build(code, "ST-1", ChannelId, payload);
}

}

class TstTuningRequests : public QObject
{
    Q_OBJECT

    TestEnv env;

private slots:
    // A processing program that answers is waited for a minute, however busy
    // the machine; a silent one runs out a short wait.
    void init()
    {
        // Runs before each data row, so the 600 ms that the silent row sets does not carry over
        // into later rows or tests.
        Timings::set(Timings::StationReceive, 60000);
        Timings::set(Timings::ConnectAttempt, 300);
    }

    void requestBytes_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        float values[1024] = {};
        values[0] = 1.0f;
        values[1023] = 0.5f;
        // All 1024 floats in little-endian order: 1.0 in 4 bytes, 1022 zeros in 4088 bytes, 0.5 in
        // 4 bytes, 4096 in all. Setting the first and last entries shows that the whole block is
        // sent and in order.
        const QByteArray valueBytes = QByteArray::fromHex("0000803f") + QByteArray(4088, '\0')
                                      + QByteArray::fromHex("0000003f");
        // Length 0x41 is 65: the 64-byte name and one closing byte, 1 for a custom profile and 0
        // for a preset.
        QTest::newRow("select custom") << build(1, TuningRequests::SelectPayload("Custom-10-Talk", true))
                                       << header(1, "00000041") + name64("Custom-10-Talk") + char(1);
        QTest::newRow("select preset") << build(1, TuningRequests::SelectPayload("Preset", false))
                                       << header(1, "00000041") + name64("Preset") + char(0);
        QTest::newRow("empty select") << build(1) << header(1, "00000000");
        QTest::newRow("input settings") << build(9) << header(9, "00000000");
        // Length 0x1048 is 4168: 8 bytes of file time, 64 of name, 4096 of values. The time goes
        // most significant byte first, unlike the channel id in the header, which goes least
        // significant first.
        QTest::newRow("saved")
            << build(7, TuningRequests::SavedPayload(0x01d9aabbccddeeffull, "Custom-24-Music", values))
            << header(7, "00001048") + QByteArray::fromHex("01d9aabbccddeeff") + name64("Custom-24-Music")
                   + valueBytes;
        // Length 0x48 is 72: the 8-byte time and the 64-byte name, with no values after them. The
        // time has a 1 in its high half and a 2 in its low half, so exchanged halves would be
        // noticed.
        QTest::newRow("removed") << build(8, TuningRequests::RemovedPayload(0x0000000100000002ull, "Custom-10-Old"))
                                 << header(8, "00000048") + QByteArray::fromHex("0000000100000002")
                                        + name64("Custom-10-Old");
    }
    void requestBytes()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Compared as hex so that a mismatch prints readable digits instead of zero and control
        // bytes.
        QCOMPARE(built.toHex(), expected.toHex());
    }

    void requestSizes()
    {
        float values[1024] = {};
        // Each size is the 30-byte header plus the payload: 30 + 65 = 95, 30 + 4168 = 4198, 30 +
        // 72 = 102. A one-letter name gives the same sizes as a long one because the field is
        // fixed.
        QCOMPARE(build(1, TuningRequests::SelectPayload("x", false)).size(), 95);
        QCOMPARE(build(1).size(), 30);
        QCOMPARE(build(9).size(), 30);
        QCOMPARE(build(7, TuningRequests::SavedPayload(0, "x", values)).size(), 4198);
        QCOMPARE(build(8, TuningRequests::RemovedPayload(0, "x")).size(), 102);
    }

    void fileTimeCountsFrom1601()
    {
        const QString path = env.root() + "/t.jux";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const QDateTime at = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(at, QFileDevice::FileModificationTime));
        f.close();
        // The result counts 100 ns steps: 116444736000000000 of them lie between 1601 and 1970,
        // and 1700000000 seconds add 17000000000000000. A file that does not exist gives 0.
        QCOMPARE(TuningRequests::FileTimeOf(path), 116444736000000000ull + 17000000000000000ull);
        QCOMPARE(TuningRequests::FileTimeOf(env.root() + "/missing.jux"), 0ull);
    }

    void inputSettingsReply_data()
    {
        QTest::addColumn<bool>("older");   // the 8-byte layout
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("present");
        QTest::addColumn<float>("preEmphasis");
        QTest::addColumn<float>("volume");
        QTest::addColumn<float>("prescaleDb");
        // The floats are little-endian: 0000803f is 1.0, 00004040 is 3.0 and 0000f041 is 30.0. A
        // prescale code of 30 reads as 0 dB and a code of 0 as -10 dB, which is why the short
        // replies below expect -10.
        QTest::newRow("whole") << false << QByteArray::fromHex("0000803f" "00004040" "0000f041") << true << 1.0f << 3.0f
                               << 0.0f;
        QTest::newRow("longer: 12 bytes taken")
            << false << QByteArray::fromHex("00000040" "00000000" "00000000" "0000803f") << true << 2.0f << 0.0f << -10.0f;
        QTest::newRow("short: the rest reads 0") << false << QByteArray::fromHex("0000c03f") << true << 1.5f << 0.0f
                                                 << -10.0f;
        QTest::newRow("none") << false << QByteArray() << false << 0.0f << 0.0f << 0.0f;
        // The older reply: pre-emphasis, then the prescale code at 4; no volume.
        QTest::newRow("8-byte layout") << true << QByteArray::fromHex("0000803f" "0000f041" "00004040") << true << 1.0f << 0.0f
                                       << 0.0f;
        QTest::newRow("8-byte layout, short") << true << QByteArray::fromHex("00000040") << true << 2.0f << 0.0f << -10.0f;
    }
    void inputSettingsReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, present);
        QFETCH(bool, older);
        const auto r = older ? TuningRequests::DecodeShortInputSettings(reply) : TuningRequests::DecodeInputSettings(reply);
        QCOMPARE(r.has_value(), present);
        // An empty reply decodes to no value, so there are no fields to compare and the zeros in
        // that row are placeholders.
        if (!r)
            return;
        QTEST(r->preEmphasis, "preEmphasis");
        QTEST(r->volume, "volume");
        QTEST(r->PrescaleDb(), "prescaleDb");
    }

    void exchangeWithTheStandin_data()
    {
        QTest::addColumn<ProcessingStandin::Answer>("answer");
        QTest::addColumn<quint16>("refusal");
        QTest::addColumn<QByteArray>("ack");   // written as it is in place of the answer; empty: none
        QTest::addColumn<TuningRequests::Outcome::Kind>("kind");
        QTest::addColumn<QString>("text");
        using A = ProcessingStandin::Answer;
        using K = TuningRequests::Outcome;
        QTest::newRow("accepted") << A::Accept << quint16(0) << QByteArray() << K::Accepted << QString();
        QTest::newRow("not found") << A::Refuse << quint16(6) << QByteArray() << K::Refused << QString("Profile not found");
        // A refusal code other than 6 here has no text of its own: code 5 must still come back as
        // Refused, with an empty failure text.
        QTest::newRow("other refusal") << A::Refuse << quint16(5) << QByteArray() << K::Refused << QString();
        QTest::newRow("silent") << A::Silent << quint16(0) << QByteArray() << K::NoAcknowledgement
                                << QString("The processing program did not acknowledge the request.");
        QTest::newRow("closed") << A::Close << quint16(0) << QByteArray() << K::NoAcknowledgement
                                << QString("The processing program did not acknowledge the request.");
        // Kinds 00 and 11 are taken, though they carry the code of "not found".
        const QByteArray notExamined(25, '\x55');
        // The acknowledgement is 1 + 25 + 6 = 32 bytes. The kind is in the top two bits of the
        // first byte (00 is 00, c0 is 11) and the code is in the last two bytes. The filler of 55
        // makes a decoder that reads the bytes between them give a different result.
        QTest::newRow("kind 00 with code 6") << A::Accept << quint16(0)
                                             << QByteArray::fromHex("00") + notExamined + QByteArray::fromHex("000000000006")
                                             << K::Accepted << QString();
        QTest::newRow("kind 11 with code 6") << A::Accept << quint16(0)
                                             << QByteArray::fromHex("c0") + notExamined + QByteArray::fromHex("000000000006")
                                             << K::Accepted << QString();
    }
    void exchangeWithTheStandin()
    {
        QFETCH(ProcessingStandin::Answer, answer);
        QFETCH(quint16, refusal);
        QFETCH(QByteArray, ack);
        ProcessingStandin standin;
        QVERIFY(standin.start(0, QHostAddress::LocalHost));
        standin.setAnswer(1, answer, refusal);
        standin.setAcknowledgement(1, ack);
        // This row has to run into the timeout, so the minute set by init() is cut to 600 ms. The
        // other rows keep the long wait.
        if (answer == ProcessingStandin::Answer::Silent)
            Timings::set(Timings::StationReceive, 600);
        const TuningRequests::Outcome o =
            TuningRequests::Exchange("127.0.0.1", standin.port(), "ST-1", ChannelId, TuningRequests::Select,
                                     TuningRequests::SelectPayload("Custom-10-Talk", true));
        QTEST(o.kind, "kind");
        // The code is compared for a refusal alone; other outcomes are judged by their kind and
        // text.
        if (o.kind == TuningRequests::Outcome::Refused)
            QCOMPARE(o.code, refusal);
        QTEST(TuningRequests::FailureText(o), "text");
        QTRY_COMPARE(standin.log().size(), 1);
        const ProcessingStandin::LogEntry e = standin.log().first();
        QCOMPARE(e.channelId, ChannelId);
        QCOMPARE(e.frame.toHex(), (header(1, "00000041") + name64("Custom-10-Talk") + char(1)).toHex());
        QVERIFY2(e.decoded.contains("channel=72623859790382856\nlength=65\nprofile=\"Custom-10-Talk\"\ncustom=1"),
                 qPrintable(e.decoded));
    }

    void inputSettingsOverLoopback()
    {
        ProcessingStandin standin;
        QVERIFY(standin.start(0, QHostAddress::LocalHost));
        // Twenty bytes announced: only the twelve of the settings are read, from a
        // program that leaves the connection open, at once: in half the wait for
        // a reply.
        standin.setReply(9, QByteArray::fromHex("0000803f" "00004040" "0000f041") + QByteArray(8, '\x7f'));
        QElapsedTimer clock;
        clock.start();
        const TuningRequests::Outcome o =
            TuningRequests::Exchange("127.0.0.1", standin.port(), "ST-1", ChannelId, TuningRequests::InputSettings);
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(o.accepted());
        // These 24 hex digits are the first 12 bytes; any of the trailing 7f bytes in the reply
        // would make the comparison fail.
        QCOMPARE(o.reply.toHex(), QByteArray("0000803f000040400000f041"));
        QCOMPARE(standin.log().value(0).frame, header(9, "00000000"));
    }

    void saveAndRemovalLoggedDecoded()
    {
        ProcessingStandin standin;
        QVERIFY(standin.start(0, QHostAddress::LocalHost));
        float values[1024] = {};
        values[70] = 1.0f;
        values[95] = 0.25f;
        QVERIFY(TuningRequests::Exchange("127.0.0.1", standin.port(), "ST-1", ChannelId, TuningRequests::ProfileSaved,
                                         TuningRequests::SavedPayload(0x0000000500000006ull, "Custom-10-A", values))
                    .accepted());
        QVERIFY(TuningRequests::Exchange("127.0.0.1", standin.port(), "ST-1", ChannelId,
                                         TuningRequests::ProfileRemoved,
                                         TuningRequests::RemovedPayload(7, "Custom-10-B"))
                    .accepted());
        QTRY_COMPARE(standin.log().size(), 2);
        // The time 0x0000000500000006 is logged as its two 32-bit halves, 5 and 6. Of the 1024
        // values just the two that are not zero are listed, as index:value. The start of the entry
        // is left out of the comparison by matching its end.
        QVERIFY2(standin.log()[0].decoded.endsWith(
                     "length=4168\ntimeHigh=5\ntimeLow=6\nprofile=\"Custom-10-A\"\nparameters=70:1,95:0.25"),
                 qPrintable(standin.log()[0].decoded));
        QVERIFY2(standin.log()[1].decoded.endsWith("length=72\ntimeHigh=0\ntimeLow=7\nprofile=\"Custom-10-B\""),
                 qPrintable(standin.log()[1].decoded));
    }

    void noListenerIsNotConnected()
    {
        // Nothing is started on this port, so the connection is refused and no request is sent.
        // The 111 in the expected text is the Linux number for a refused connection, so the text
        // depends on the platform.
        const quint16 port = TestEnv::freePort();
        const TuningRequests::Outcome o =
            TuningRequests::Exchange("127.0.0.1", port, "ST-1", ChannelId, TuningRequests::InputSettings);
        QCOMPARE(o.kind, TuningRequests::Outcome::NotConnected);
        // The system's number of the refused connection follows the text.
        QCOMPARE(TuningRequests::FailureText(o), QString("Unable to connect to preproc111"));
    }
};

// Runs with a core application and no GUI: the tests need Qt's event handling but no display.
QTEST_GUILESS_MAIN(TstTuningRequests)
#include "tst_tuning_requests.moc"
