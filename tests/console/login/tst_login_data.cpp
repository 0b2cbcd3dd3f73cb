/*
 * Pins how LoginData cuts login text into values, and which shortfalls make a text unusable and
 * which are mended. Separators nest: "$" parts fields, "#" parts items, "," parts the pieces of a
 * fixed-IP item and "%&" parts settings sections. A _data() slot lists the rows and the slot of
 * the same name runs once for each. Where a parser may return nothing, the test compares that
 * first and stops, because an empty result must not be dereferenced. CheckParts() judges the list
 * of parts as a whole, and the tests share no state.
 */
#include <QtTest>

#include "LoginData.h"

// Lets the enum travel through QVariant as a test column, which addColumn() and QFETCH need in
// wholeReply(). It has to stand at namespace scope, before the class that uses it.
Q_DECLARE_METATYPE(LoginData::Check)

// The readers of the sign-in reply and of the eight parts of the login data,
// each against texts written by hand.
class TstLoginData : public QObject
{
    Q_OBJECT

    static QString fields(int count, const QString &fill = "0")
    {
        // Joining puts a separator between fields, not after the last: fields(41) holds 40 "$" and
        // splits back into 41 fields.
        QStringList f;
        for (int i = 0; i < count; ++i)
            f << fill;
        return f.join('$');
    }

private slots:
    void signInReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("identity");   // first, last, station, local address, port
        QTest::addColumn<QStringList>("fixedIp");
        // Five fields are the minimum. A missing sixth field and an empty one both give an empty
        // list of fixed-IP items.
        QTest::newRow("five fields") << QByteArray("Ann$Lee$ST1$10.0.0.5$9141") << true
                                     << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "9141"} << QStringList();
        QTest::newRow("empty sixth field") << QByteArray("Ann$Lee$ST1$10.0.0.5$9141$") << true
                                           << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "9141"} << QStringList();
        // The "##" leaves an empty item in the list. ParseSignInReply() passes it on as it is;
        // ParseFixedIpItems() is the one that drops it.
        QTest::newRow("fixed-IP records, empty item kept")
            << QByteArray("A$B$S$1.2.3.4$9150$n1,10.0.0.7,9141,LAN##n2,10.0.0.8,9142,WLAN") << true
            << QStringList{"A", "B", "S", "1.2.3.4", "9150"}
            << QStringList{"n1,10.0.0.7,9141,LAN", "", "n2,10.0.0.8,9142,WLAN"};
        // Usability depends on the number of fields, not on their content: four separators make
        // five fields, four of them empty.
        QTest::newRow("empty fields stay empty") << QByteArray("$$$$0") << true
                                                 << QStringList{"", "", "", "", "0"} << QStringList();
        QTest::newRow("four fields") << QByteArray("Ann$Lee$ST1$10.0.0.5") << false << QStringList() << QStringList();
        // The port is a number as the engine gives it: no number, or one no port
        // can have, reads 0 (no port), and the rest stays usable.
        QTest::newRow("port not a number") << QByteArray("Ann$Lee$ST1$10.0.0.5$91x$n1,10.0.0.7,9141,LAN") << true
                                           << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "0"}
                                           << QStringList{"n1,10.0.0.7,9141,LAN"};
        // Cut to 16 bits, 70000 would turn into 4464, which looks like a real port. The range
        // check has to come before such a narrowing.
        QTest::newRow("port beyond 65535") << QByteArray("Ann$Lee$ST1$10.0.0.5$70000$n1,10.0.0.7,9141,LAN") << true
                                           << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "0"}
                                           << QStringList{"n1,10.0.0.7,9141,LAN"};
        // The highest port is still accepted; with the row above this fixes the upper limit.
        QTest::newRow("port 65535") << QByteArray("Ann$Lee$ST1$10.0.0.5$65535") << true
                                    << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "65535"} << QStringList();
        QTest::newRow("negative port") << QByteArray("Ann$Lee$ST1$10.0.0.5$-5060") << true
                                       << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "0"} << QStringList();
        // The number is 2^32 + 5060. A conversion that wrapped at 32 bits would give the plausible
        // port 5060, so overflow must count as no number.
        QTest::newRow("port beyond int") << QByteArray("Ann$Lee$ST1$10.0.0.5$4294972356") << true
                                         << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "0"} << QStringList();
        // The trailing "$" creates an empty fifth field, so the reply is usable with port 0.
        // Without that "$" it would be the four-field row and be refused.
        QTest::newRow("empty port") << QByteArray("Ann$Lee$ST1$10.0.0.5$") << true
                                    << QStringList{"Ann", "Lee", "ST1", "10.0.0.5", "0"} << QStringList();
        QTest::newRow("empty reply") << QByteArray() << false << QStringList() << QStringList();
    }
    void signInReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, usable);
        QFETCH(QStringList, identity);
        QFETCH(QStringList, fixedIp);
        const auto r = LoginData::ParseSignInReply(reply);
        // Compared before the early return, so a reply that is wrongly refused fails here and does
        // not slip past the remaining checks.
        QCOMPARE(bool(r), usable);
        if (!r)
            return;
        QCOMPARE((QStringList{r->firstName, r->lastName, r->stationId, r->localIp, QString::number(r->sipPort)}),
                 identity);
        QCOMPARE(r->fixedIpItems, fixedIp);
    }

    void fixedIpItems_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("contacts");   // "name|address|port|interface"
        QTest::newRow("two records around an empty item")
            << QStringList{"n1,10.0.0.7,9141,LAN", "", "n2,10.0.0.8,9142,WLAN"}
            << QStringList{"n1|10.0.0.7|9141|LAN", "n2|10.0.0.8|9142|WLAN"};
        // The trailing comma makes an empty fourth piece, which is enough. Without the comma there
        // are three pieces and the record is skipped, as in the next row.
        QTest::newRow("empty interface kept") << QStringList{"n1,10.0.0.7,9141,"} << QStringList{"n1|10.0.0.7|9141|"};
        // One short record costs only itself; the record after it is still read.
        QTest::newRow("record without its interface skipped")
            << QStringList{"n1,10.0.0.7,9141", "n2,10.0.0.8,9142,LAN"} << QStringList{"n2|10.0.0.8|9142|LAN"};
        QTest::newRow("extra parts ignored") << QStringList{"n1,10.0.0.7,9141,LAN,x"}
                                             << QStringList{"n1|10.0.0.7|9141|LAN"};
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    void fixedIpItems()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, contacts);
        QStringList got;
        // Joining the members into one text lets a single comparison cover the content, the number
        // and the order of the contacts.
        for (const FixedIpContact &c : LoginData::ParseFixedIpItems(items))
            got << QStringList{c.Name, c.Address, c.Port, c.Interface}.join('|');
        QCOMPARE(got, contacts);
    }

    // Eight fields are required, the port being the last of them. The ninth, with the fixed-IP
    // items, may be missing or empty.
    void identityPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QStringList>("identity");   // user, password, first, last, station, address, server, port
        QTest::addColumn<QStringList>("fixedIp");
        const QStringList ann{"ann", "pw", "Ann", "Lee", "ST1", "10.0.0.5", "Demo Server", "9141"};
        QTest::newRow("nine fields") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$9141$n1,10.0.0.7,9141,LAN" << true
                                     << ann << QStringList{"n1,10.0.0.7,9141,LAN"};
        QTest::newRow("empty fixed-IP field") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$9141$" << true << ann
                                              << QStringList();
        QTest::newRow("eight fields") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$9141" << true << ann
                                      << QStringList();
        // A missing port field makes the part unusable, while a port field that holds no valid
        // number gives 0 and leaves the part usable.
        QTest::newRow("seven fields") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server" << false << QStringList()
                                      << QStringList();
        QTest::newRow("port not a number") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$port$" << true
                                           << QStringList{"ann", "pw", "Ann", "Lee", "ST1", "10.0.0.5", "Demo Server", "0"}
                                           << QStringList();
        // 65536 is the first number past the limit. The fixed-IP field behind it must still be
        // read.
        QTest::newRow("port beyond 65535") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$65536$n1,10.0.0.7,9141,LAN"
                                           << true
                                           << QStringList{"ann", "pw", "Ann", "Lee", "ST1", "10.0.0.5", "Demo Server", "0"}
                                           << QStringList{"n1,10.0.0.7,9141,LAN"};
        QTest::newRow("negative port") << "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$-1$" << true
                                       << QStringList{"ann", "pw", "Ann", "Lee", "ST1", "10.0.0.5", "Demo Server", "0"}
                                       << QStringList();
        QTest::newRow("empty part") << "" << false << QStringList() << QStringList();
    }
    void identityPart()
    {
        QFETCH(QString, part);
        QFETCH(bool, usable);
        QFETCH(QStringList, identity);
        QFETCH(QStringList, fixedIp);
        const auto r = LoginData::ParseIdentityPart(part);
        QCOMPARE(bool(r), usable);
        if (!r)
            return;
        const LoginIdentityRecord &i = r->identity;
        QCOMPARE((QStringList{i.UserId, i.UserPassword, i.FirstName, i.LastName, i.StationId, i.LocalIp, i.ServerName,
                              QString::number(i.SipPort)}),
                 identity);
        // The items come back unparsed, as in the sign-in reply, so ParseFixedIpItems() can serve
        // both sources.
        QCOMPARE(r->fixedIpItems, fixedIp);
    }

    // The result is one flat list with four entries per contact, so contact n starts at entry 4 *
    // n: "bob" stands at 4. Padding short items and cutting long ones keeps that rule; without it,
    // one odd item would shift the contacts after it.
    void contactsPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("two contacts") << "alice$Alice$Archer$x#bob$Bob$Baker$"
                                      << QStringList{"alice", "Alice", "Archer", "x", "bob", "Bob", "Baker", ""};
        // The item goes as a whole, not just its empty first field, so no gap of four entries is
        // left.
        QTest::newRow("item without an id dropped, order kept")
            << "alice$Alice$Archer$#$Nobody$Here$#bob$Bob$Baker$"
            << QStringList{"alice", "Alice", "Archer", "", "bob", "Bob", "Baker", ""};
        QTest::newRow("short item padded") << "alice$Alice#bob$Bob$Baker$"
                                           << QStringList{"alice", "Alice", "", "", "bob", "Bob", "Baker", ""};
        QTest::newRow("long item cut") << "alice$Alice$Archer$x$extra#bob$Bob$Baker$"
                                       << QStringList{"alice", "Alice", "Archer", "x", "bob", "Bob", "Baker", ""};
        // Splitting an empty text still gives one empty item; having no id, it is dropped and the
        // list is empty.
        QTest::newRow("no contacts") << "" << QStringList();
    }
    void contactsPart()
    {
        QFETCH(QString, part);
        QFETCH(QStringList, items);
        QCOMPARE(LoginData::ParseContactsPart(part), items);
    }

    void deviceListPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("three devices") << "Mic (USB)#Line In#MULTICAST_IN"
                                       << QStringList{"Mic (USB)", "Line In", "MULTICAST_IN"};
        // Splitting this text gives five items, three of them empty. They are removed, so "Line
        // In" ends up at position 1, not 3.
        QTest::newRow("empty items dropped") << "#Mic##Line In#" << QStringList{"Mic", "Line In"};
        QTest::newRow("none") << "" << QStringList();
    }
    void deviceListPart()
    {
        QFETCH(QString, part);
        QFETCH(QStringList, names);
        QCOMPARE(LoginData::ParseDeviceListPart(part), names);
    }

    void codecPart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QStringList>("codecs");
        QTest::newRow("in index order") << "AAC256$AAC128$AAC64" << QStringList{"AAC256", "AAC128", "AAC64"};
        // Empty entries stay here, unlike in the device lists: a codec is found by its position,
        // and dropping one would move those after it.
        QTest::newRow("trailing separator gives an empty last entry") << "AAC256$AAC128$"
                                                                      << QStringList{"AAC256", "AAC128", ""};
    }
    void codecPart()
    {
        QFETCH(QString, part);
        QFETCH(QStringList, codecs);
        QCOMPARE(LoginData::ParseCodecPart(part), codecs);
    }

    // Exactly three sections are needed. A fourth is not cut off, as an extra contact field is,
    // but makes the whole part unusable.
    void settingsSections_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("usable");
        QTest::newRow("three sections") << "a$b%&alice$bob%&carol" << true;
        // Two separators make three sections, and empty ones count. wholeReply_data() uses this
        // text as its smallest valid settings part.
        QTest::newRow("three empty sections") << "%&%&" << true;
        QTest::newRow("two sections") << "a$b%&alice" << false;
        QTest::newRow("four sections") << "a%&b%&c%&d" << false;
        QTest::newRow("no separator") << "a$b" << false;
    }
    void settingsSections()
    {
        QFETCH(QString, part);
        QFETCH(bool, usable);
        const auto sections = LoginData::ParseSettingsSections(part);
        QCOMPARE(bool(sections), usable);
        // Only the number of sections is checked here; their content is not looked at.
        if (sections)
            QCOMPARE(sections->size(), 3);
    }

    void deviceStatePart_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QList<int>>("numbers");   // fields 5, 7, 8, 15, 17, 18, 28, 29
        QTest::addColumn<QStringList>("texts");    // fields 0 and 4
        // Starts from 41 fields of "0" and changes the ones the test reads, so the positions in
        // the column notes can be followed line by line.
        QStringList f = fields(41).split('$');
        f[0] = "Save*";
        f[4] = "Mic (USB)";
        f[5] = "1";
        f[7] = "8";
        f[8] = "1";
        f[15] = "2";
        f[17] = "6";
        f[18] = "0";
        f[28] = "3";
        f[29] = "4";
        QTest::newRow("41 fields") << f.join('$') << true << QList<int>{1, 8, 1, 2, 6, 0, 3, 4}
                                   << QStringList{"Save*", "Mic (USB)"};
        // The highest field read is number 29, counted from 0, so 30 fields are enough and the
        // other eleven are optional.
        QTest::newRow("exactly 30 fields") << f.mid(0, 30).join('$') << true << QList<int>{1, 8, 1, 2, 6, 0, 3, 4}
                                           << QStringList{"Save*", "Mic (USB)"};
        // What replaces a bad number depends on the field: an index becomes -1, since 0 would
        // select the first entry, while the volume "loud" becomes 0. The other fields keep their
        // values.
        QStringList bad = f;
        bad[5] = "x";
        bad[28] = "";
        bad[7] = "loud";
        QTest::newRow("indexes that are no numbers select nothing")
            << bad.join('$') << true << QList<int>{-1, 0, 1, 2, 6, 0, -1, 4} << QStringList{"Save*", "Mic (USB)"};
        // Cutting at 29 leaves fields 0 to 28, so field 29 is missing and the part is refused as a
        // whole; the fields that are present are not returned.
        QTest::newRow("29 fields") << f.mid(0, 29).join('$') << false << QList<int>() << QStringList();
        QTest::newRow("empty") << "" << false << QList<int>() << QStringList();
    }
    void deviceStatePart()
    {
        QFETCH(QString, part);
        QFETCH(bool, usable);
        QFETCH(QList<int>, numbers);
        QFETCH(QStringList, texts);
        const auto s = LoginData::ParseDeviceStatePart(part);
        QCOMPARE(bool(s), usable);
        if (!s)
            return;
        // Read in the order of the column note: fields 5, 7 and 8 are the input device, its volume
        // and mute, 15, 17 and 18 the same for on-air, and 28 and 29 the outgoing and incoming
        // codec. A field moved in the parser must be moved in the data rows too.
        QCOMPARE((QList<int>{s->inputDeviceIndex, s->inputVolume, s->inputMute, s->onAirDeviceIndex, s->onAirVolume,
                             s->onAirMute, s->outgoingCodecIndex, s->incomingCodecIndex}),
                 numbers);
        QCOMPARE((QStringList{s->saveCaption, s->inputDeviceName}), texts);
    }

    void wholeReply_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<LoginData::Check>("check");
        const QString identity = "ann$pw$Ann$Lee$ST1$10.0.0.5$Demo Server$9141$";
        // Position matters: the identity is part 0 and the device state part 7, and the rows below
        // damage a copy at these indexes.
        const QStringList good{identity, "", "mic", "spk", "AAC128", "%&%&", "", fields(41)};
        QTest::newRow("complete") << good << LoginData::Check::Complete;
        // An empty device state counts as complete here, although ParseDeviceStatePart() returns
        // nothing for it. A caller must therefore still test that result after a Complete.
        QStringList noState = good;
        noState[7].clear();
        QTest::newRow("empty device state") << noState << LoginData::Check::Complete;
        QTest::newRow("seven parts") << QStringList(good.mid(0, 7)) << LoginData::Check::WrongPartCount;
        QTest::newRow("nine parts") << QStringList(good + QStringList{"x"}) << LoginData::Check::WrongPartCount;
        // With an empty list there is no part 0 to look at, so CheckParts() has to compare the
        // count before it touches a part.
        QTest::newRow("nothing") << QStringList() << LoginData::Check::WrongPartCount;
        QStringList badIdentity = good;
        badIdentity[0] = "ann$pw";
        QTest::newRow("identity cut short") << badIdentity << LoginData::Check::BadIdentity;
        QStringList cut = good;
        // Twelve fields are neither empty nor the 30 that the parser needs, which is what
        // separates a truncated state from an absent one.
        cut[7] = fields(12);
        QTest::newRow("device state cut short") << cut << LoginData::Check::TruncatedDeviceState;
    }
    void wholeReply()
    {
        QFETCH(QStringList, parts);
        QFETCH(LoginData::Check, check);
        QCOMPARE(LoginData::CheckParts(parts), check);
    }
};

// The macro defines main(), so this test builds as a program of its own and cannot be linked
// together with another file that uses it.
QTEST_MAIN(TstLoginData)
#include "tst_login_data.moc"
