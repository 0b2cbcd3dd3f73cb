/*
 * Feeds fixed texts to the SettingsList functions and to ParseNetworkInterfaceReply and compares
 * the results with expected values. Qt Test runs each private slot, and one with a partner ending
 * in _data runs once for every row that partner adds; QFETCH picks a row's cells by variable name,
 * so names and types must match the columns. The settings tests build on each other's subject:
 * ParseStored turns a text into a Stored, and HoldsSaved compares two of those. The class has no
 * data members, so a test can run alone or in another order.
 */
#include <QtTest>

#include "NetworkInterfaces.h"
#include "SettingsList.h"

// The pure readers and checks of the settings list and of the engine's interface
// list, against texts written by hand.
class TstSettingsList : public QObject
{
    Q_OBJECT

    static QString values(int count, const QString &each = "0")
    {
        // Joins count copies of each with '$', the separator between stored values: values(3)
        // gives "0$0$0". It stands outside the private slots, so Qt Test does not run it as a
        // test.
        QStringList v;
        for (int i = 0; i < count; ++i)
            v << each;
        return v.join('$');
    }

private slots:
    void keysStandAtTheirPositions()
    {
        // A label does not identify a position: two different positions below share "Jitter
        // Tolerance:". Positions run from 0 to 63, and 64, one past the end, gives an empty
        // string.
        QCOMPARE(SettingsList::Key(0), QString("Incoming Codec:"));
        QCOMPARE(SettingsList::Key(SettingsList::SavedJitterTolerance), QString("Jitter Tolerance:"));
        QCOMPARE(SettingsList::Key(SettingsList::JitterTolerance), QString("Jitter Tolerance:"));
        QCOMPARE(SettingsList::Key(SettingsList::UseRandomPorts), QString("STUN Status:"));
        QCOMPARE(SettingsList::Key(63), QString("Use Audio Strching:"));
        QCOMPARE(SettingsList::Key(64), QString());
    }

    void storedSettings_data()
    {
        // "%&" parts the text into values, auto-dial list and allowed callers, and '$' parts the
        // entries inside each. Reading succeeds only with exactly three sections and exactly 64
        // values; either count off by one refuses the whole text.
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QStringList>("autoDial");
        QTest::newRow("64 values, two lists") << values(64) + "%&alice$bob%&carol" << true << QStringList{"alice", "bob"};
        // An empty section reads as a list with one empty entry, not as an empty list. HoldsSaved
        // has to allow for this, as heldEmptyListsAreTheSavesEmptyLists checks.
        QTest::newRow("empty auto-dial section") << values(64) + "%&%&" << true << QStringList{""};
        QTest::newRow("63 values") << values(63) + "%&%&" << false << QStringList();
        QTest::newRow("65 values") << values(65) + "%&%&" << false << QStringList();
        QTest::newRow("two sections") << values(64) + "%&" << false << QStringList();
        QTest::newRow("four sections") << values(64) + "%&%&%&" << false << QStringList();
        QTest::newRow("empty") << QString() << false << QStringList();
    }
    void storedSettings()
    {
        QFETCH(QString, part);
        QFETCH(bool, read);
        QFETCH(QStringList, autoDial);
        const auto stored = SettingsList::ParseStored(part);
        QCOMPARE(bool(stored), read);
        // A refused text leaves nothing to look into, so the contents are compared only after a
        // successful read; the autoDial cell of the refused rows is just a filler.
        if (read) {
            QCOMPARE(stored->values.size(), 64);
            QCOMPARE(stored->autoDial, autoDial);
        }
    }

    // The settings an engine read back against those a Save sent: the values the
    // Options dialog sets and both lists decide; the own presence, the first
    // jitter tolerance and the multicast records, which other commands set, do not.
    void heldSettingsAgainstTheSave_data()
    {
        QTest::addColumn<int>("position");   // changed in what the engine holds; -1 none
        QTest::addColumn<QString>("autoDial");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<bool>("holds");
        QTest::newRow("the same") << -1 << "alice$bob" << "carol" << true;
        QTest::newRow("auto launch") << int(SettingsList::AutoLaunchStatus) << "alice$bob" << "carol" << false;
        QTest::newRow("first value") << 0 << "alice$bob" << "carol" << false;
        QTest::newRow("last value") << 63 << "alice$bob" << "carol" << false;
        QTest::newRow("RTCP port") << int(SettingsList::RTCPFixedPort) << "alice$bob" << "carol" << false;
        QTest::newRow("own presence") << int(SettingsList::CurrentStatus) << "alice$bob" << "carol" << true;
        QTest::newRow("first jitter tolerance") << int(SettingsList::SavedJitterTolerance) << "alice$bob" << "carol" << true;
        QTest::newRow("input multicast") << int(SettingsList::InputMulticastBD) << "alice$bob" << "carol" << true;
        QTest::newRow("output multicast") << int(SettingsList::OutputMulticastSR) << "alice$bob" << "carol" << true;
        // The same two names in another order count as a different list, so the order of auto-dial
        // entries is part of what was saved.
        QTest::newRow("auto-dial order") << -1 << "bob$alice" << "carol" << false;
        QTest::newRow("auto-dial short") << -1 << "alice" << "carol" << false;
        QTest::newRow("allowed callers other") << -1 << "alice$bob" << "dave" << false;
        QTest::newRow("allowed callers empty") << -1 << "alice$bob" << "" << false;
    }
    void heldSettingsAgainstTheSave()
    {
        QFETCH(int, position);
        QFETCH(QString, autoDial);
        QFETCH(QString, allowed);
        QFETCH(bool, holds);
        QStringList sentValues;
        // Every position gets a value of its own, "0" to "63", so a value that ended up at another
        // position would show as a difference. "changed" equals none of them.
        for (int i = 0; i < 64; ++i)
            sentValues << QString::number(i);
        const SettingsList::Stored sent{sentValues, {"alice", "bob"}, {"carol"}};
        QStringList heldValues = sentValues;
        if (position >= 0)
            heldValues[position] = "changed";
        // The held side goes through ParseStored, as a text read back would, while the sent side
        // is built directly. With position 0 changed the text begins "changed$1$2" and ends
        // "63%&alice$bob%&carol".
        const auto held = SettingsList::ParseStored(heldValues.join('$') + "%&" + autoDial + "%&" + allowed);
        // Must come before held is dereferenced: QVERIFY leaves the function when the text was
        // refused.
        QVERIFY(held);
        QCOMPARE(SettingsList::HoldsSaved(*held, sent), holds);
    }

    // Empty lists read back as one empty entry each, and are no other lists.
    void heldEmptyListsAreTheSavesEmptyLists()
    {
        const auto held = SettingsList::ParseStored(values(64) + "%&%&");
        QVERIFY(held);
        // The same 64 zeros that values(64) wrote into the text, so only the lists can make the
        // next two comparisons differ.
        QStringList zeros;
        for (int i = 0; i < 64; ++i)
            zeros << "0";
        QVERIFY(SettingsList::HoldsSaved(*held, {zeros, {}, {}}));
        QVERIFY(!SettingsList::HoldsSaved(*held, {zeros, {"alice"}, {}}));
        // mid(1) leaves 63 values. A shorter list must not pass merely because the values it does
        // have agree.
        QVERIFY(!SettingsList::HoldsSaved(*held, {zeros.mid(1), {}, {}}));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // The whole text has to be a number: "12ab" gives 0, not 12. A result of 0 can therefore
        // also mean that the text was unreadable.
        QTest::newRow("digits") << "16384" << 16384;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("letters") << "AAC128" << 0;
        QTest::newRow("digits then letters") << "12ab" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(SettingsList::Number(text), number);
    }

    void ports_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // IsDigits looks at the characters, not at the value: "0" and "99999" pass, while a sign,
        // a blank or an empty text does not. A caller that needs a range has to check it
        // separately.
        QTest::newRow("16384") << "16384" << true;
        QTest::newRow("leading zeros") << "00080" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("65535") << "65535" << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("65536") << "65536" << true;
        QTest::newRow("99999") << "99999" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "port" << false;
        QTest::newRow("sign") << "+80" << false;
        QTest::newRow("blank") << " 80" << false;
    }
    void ports()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(SettingsList::IsDigits(text), accepted);
    }

    void destinations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("broadcast") << "255.255.255.255" << true;
        QTest::newRow("zero in the middle") << "10.0.0.1" << true;
        QTest::newRow("first 0") << "0.1.1.1" << false;
        QTest::newRow("last 0") << "192.168.1.0" << false;
        QTest::newRow("above 255") << "256.1.1.1" << false;
        QTest::newRow("letters for dots") << "1a1b1c1" << true;
        QTest::newRow("leading zero") << "1.01.1.1" << false;
        QTest::newRow("three numbers") << "1.1.1" << false;
        QTest::newRow("five numbers") << "1.1.1.1.1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void destinations()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(SettingsList::IsDestinationAddress(text), accepted);
    }

    void chatFontText()
    {
        // One font object goes through all the steps, so each call must overwrite what the one
        // before it set. family() returns the name that was asked for, so the fonts need not be
        // installed.
        QFont font;
        QVERIFY(SettingsList::ApplyFontText("0*0*0*MS Shell Dlg 2*8*50", font));
        QCOMPARE(font.family(), QString("MS Shell Dlg 2"));
        QCOMPARE(font.pointSize(), 8);
        QCOMPARE(SettingsList::FontText(font), QString("0*0*0*MS Shell Dlg 2*8*50"));
        QVERIFY(SettingsList::ApplyFontText("1*1*1*Verdana*12*75", font));
        QVERIFY(font.underline() && font.strikeOut() && font.italic());
        QCOMPARE(SettingsList::FontText(font), QString("1*1*1*Verdana*12*75"));
        // Not six fields: the font stays as it was.
        QVERIFY(!SettingsList::ApplyFontText("0*0*Arial*9*50", font));
        QCOMPARE(font.family(), QString("Verdana"));
    }

    void interfaceReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("wellFormed");
        QTest::addColumn<QStringList>("ips");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("servers");
        QTest::newRow("two and two") << QByteArray("10.0.0.2:10.0.0.255:LAN$192.168.1.5:192.168.1.255:WLAN#@A$B")
                                     << true << QStringList{"10.0.0.2", "192.168.1.5"} << QStringList{"LAN", "WLAN"}
                                     << QStringList{"A", "B"};
        // An empty server between two others is kept, so "B" stays third in the list.
        QTest::newRow("empty server between") << QByteArray("1.1.1.1:1.1.1.255:eth0#@A$$B") << true
                                              << QStringList{"1.1.1.1"} << QStringList{"eth0"}
                                              << QStringList{"A", "", "B"};
        QTest::newRow("after a second #@") << QByteArray("1.1.1.1:b:n#@A#@junk:x:y") << true << QStringList{"1.1.1.1"}
                                           << QStringList{"n"} << QStringList{"A"};
        QTest::newRow("four fields") << QByteArray("1.1.1.1:b:n:extra#@A") << true << QStringList{"1.1.1.1"}
                                     << QStringList{"n"} << QStringList{"A"};
        QTest::newRow("empty interface part") << QByteArray("#@A") << true << QStringList() << QStringList()
                                              << QStringList{"A"};
        QTest::newRow("trailing $ and a short entry") << QByteArray("1.1.1.1:b:n$2.2.2.2:b$#@A") << true
                                                      << QStringList{"1.1.1.1"} << QStringList{"n"}
                                                      << QStringList{"A"};
        // Without "#@" the reply is not well formed and all lists stay empty, even though its
        // first entry would have been readable.
        QTest::newRow("no #@") << QByteArray("1.1.1.1:b:n$A") << false << QStringList() << QStringList()
                               << QStringList();
    }
    void interfaceReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, wellFormed);
        QFETCH(QStringList, ips);
        QFETCH(QStringList, names);
        QFETCH(QStringList, servers);
        const NetworkInterfaceReply r = ParseNetworkInterfaceReply(reply);
        QCOMPARE(r.wellFormed, wellFormed);
        QCOMPARE(r.ip, ips);
        QCOMPARE(r.name, names);
        // The lists run in parallel, one index per interface, so a dropped entry has to be missing
        // from each of them. For broadcast only the length is compared.
        QCOMPARE(r.broadcast.size(), r.ip.size());
        QCOMPARE(r.servers, servers);
    }
};

// Creates the application object before the tests run; chatFontText needs it, as a QFont cannot be
// made without a GUI application.
QTEST_MAIN(TstSettingsList)
#include "tst_settings_list.moc"
