// The discovery datagram, read from bytes written by hand.

#include "DiscoveryDatagram.h"

#include <QTest>

// Feeds hand-written datagrams to DiscoveryDatagram::Parse and checks both outcomes: the fields of
// an accepted one and the error text of a refused one. Qt Test runs each "_data" slot to fill a
// table, then the slot of the same name once per row, so the rows are the cases and the two bodies
// stay generic. The well-formed rows share one layout: an identifier, sixteen instance fields and
// three counts, separated by "$". No state passes from one row to the next.
class TestDiscoveryDatagram : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void refusalNamesItsReason_data();
    void refusalNamesItsReason();
    void parse();
};

namespace {
// Each piece ends in its own "$", so the next field can be appended directly. A full datagram
// needs exactly 16 instance fields: a row with one status text of its own therefore takes
// empties(15).
QByteArray empties(int n)
{
    return QByteArray("EmptyStatus$").repeated(n);
}
// The number before the first comma is the instance number. In the row that uses these two texts
// it agrees with the field's place, 1 and 3, with one EmptyStatus between them.
const QByteArray kStatus1 = "1,,,2,orviHost01,Studio 1,,,,1,reporter01,,45,60,1,0,Studio 1,12;0;0;0;0;0;0;0;0;0;0;0,0";
const QByteArray kStatus3 = "3,,,0,orviHost03,Studio 3,,,,0,,,0,0,0,0,Studio 3,0;0;0;0;0;0;0;0;0;0;0;0,1";
}

void TestDiscoveryDatagram::parse_data()
{
    // Every row must stream its values in this column order and with these exact types.
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("positions");   // instance positions 1..16 with a status text
    const QList<int> none;
    QTest::newRow("no instances") << "ABC$" + empties(16) + "2$0$1" << true << QByteArray("ABC") << QList<int>{2, 0, 1}
                                  << none;
    // A run of separators counts as one, and those at either end add no field: this row still
    // yields 20 fields.
    QTest::newRow("separator runs, leading and trailing") << "$$ABC$$$" + empties(16) + "$2$$0$1$" << true
                                                          << QByteArray("ABC") << QList<int>{2, 0, 1} << none;
    QTest::newRow("status texts") << "st$" + kStatus1 + "$EmptyStatus$" + kStatus3 + "$" + empties(13) + "2$1$1"
                                  << true << QByteArray("st") << QList<int>{2, 1, 1} << QList<int>{1, 3};
    // Reading stops at the first character that does not fit: "2x" gives 2, " +1" gives 1 and
    // "abc" gives 0, so text without digits is a valid count.
    QTest::newRow("numbers read as atoi") << "ABC$" + empties(16) + "2x$ +1$abc" << true << QByteArray("ABC")
                                          << QList<int>{2, 1, 0} << none;
    QTest::newRow("identifier of 15") << "ABCDEFGHIJKLMNO$" + empties(16) + "0$0$1" << true
                                      << QByteArray("ABCDEFGHIJKLMNO") << QList<int>{0, 0, 1} << none;
    // "1," and 497 characters make 499, the longest text accepted; the refused row further down
    // has one more.
    QTest::newRow("status text of 499") << "A$1," + QByteArray(497, 'x') + "$" + empties(15) + "1$0$1" << true
                                        << QByteArray("A") << QList<int>{1, 0, 1} << QList<int>{1};
    // Refused rows still need a value in each column, but parse() returns before it compares them.
    const QByteArray no;
    QTest::newRow("identifier of 16") << "ABCDEFGHIJKLMNOP$" + empties(16) + "0$0$1" << false << no << none << none;
    QTest::newRow("a field missing") << "ABC$" + empties(16) + "2$0" << false << no << none << none;
    QTest::newRow("seventeen instances") << "ABC$" + empties(17) + "2$0$1" << false << no << none << none;
    QTest::newRow("count above 16") << "ABC$" + empties(16) + "17$0$1" << false << no << none << none;
    QTest::newRow("negative count") << "ABC$" + empties(16) + "1$-1$1" << false << no << none << none;
    // The next three rows cover both ends of the range 1..16 and a text that does not start with a
    // number.
    QTest::newRow("instance number 0") << "A$0,,,2$" + empties(15) + "1$0$1" << false << no << none << none;
    QTest::newRow("instance number 17") << "A$17,,,2$" + empties(15) + "1$0$1" << false << no << none << none;
    QTest::newRow("instance number not a number") << "A$x,,,2$" + empties(15) + "1$0$1" << false << no << none
                                                  << none;
    QTest::newRow("status text of 500") << "A$1," + QByteArray(498, 'x') + "$" + empties(15) + "1$0$1" << false << no
                                        << none << none;
    QTest::newRow("larger than 15000 bytes") << "A$1," + QByteArray(15000, 'x') + "$" + empties(15) + "1$0$1" << false
                                             << no << none << none;
    QTest::newRow("empty") << QByteArray() << false << no << none << none;
    // What would split a record of "Servers.ini", or take the channel
    // configuration's default file out of its folder.
    for (const QByteArray &id : {QByteArray("bad id"), QByteArray("tab\tid"), QByteArray("line\nid"),
                                 QByteArray("cr\rid"), QByteArray("ff\fid"), QByteArray("vt\vid"),
                                 QByteArray(" lead"), QByteArray("trail\t"), QByteArray("a/b"),
                                 QByteArray("../../../tmp/x"), QByteArray("/")})
        QTest::newRow(("identifier " + id.toPercentEncoding()).constData())
            << id + "$" + empties(16) + "0$0$1" << false << no << none << none;
    // What both hold as it is.
    for (const QByteArray &id : {QByteArray("st..1"), QByteArray(".."), QByteArray("."), QByteArray("a\\b"),
                                 QByteArray("nbsp\xa0id"), QByteArray("nel\x85id"), QByteArray("\x01\x7f")})
        QTest::newRow(("identifier " + id.toPercentEncoding()).constData())
            << id + "$" + empties(16) + "0$0$1" << true << id << QList<int>{0, 0, 1} << none;
    // Punctuation other than the slash is kept unchanged.
    QTest::newRow("identifier with dots and signs") << "st.1-a_b,c+d$" + empties(16) + "0$0$1" << true
                                                    << QByteArray("st.1-a_b,c+d") << QList<int>{0, 0, 1} << none;
    // The identifier is compared as raw bytes, so values above 0x7f must come through without any
    // text decoding.
    QTest::newRow("identifier of Latin-1 letters") << "Radio\xe9\xdf$" + empties(16) + "0$0$1" << true
                                                   << QByteArray("Radio\xe9\xdf") << QList<int>{0, 0, 1} << none;
}

void TestDiscoveryDatagram::parse()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, id);
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, positions);
    QString error;
    const std::optional<StationAnnouncement> a = DiscoveryDatagram::Parse(datagram, &error);
    QCOMPARE(a.has_value(), accepted);
    // A refused datagram leaves the optional empty, so the row has to end here, before anything
    // reads through it.
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(a->stationId, id);
    QCOMPARE((QList<int>{a->firstCount, a->secondCount, a->thirdCount}), counts);
    QList<int> filled;
    // Array index n holds position n + 1; for the "status texts" row indexes 0 and 2 are filled,
    // which gives 1 and 3.
    for (int n = 0; n < 16; ++n)
        if (!a->instanceStatus[size_t(n)].isEmpty())
            filled << n + 1;
    QCOMPARE(filled, positions);
    // The 499-byte row also fills position 1, but with other text, so the identifier picks out the
    // row built from kStatus1.
    if (positions.contains(1) && id == "st")
        QCOMPARE(a->instanceStatus[0], kStatus1);
}

// A refused announcement names what is wrong with it: the trace says so once
// for each sender and reason.
void TestDiscoveryDatagram::refusalNamesItsReason_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("reason");
    // 4 + 15000 + 1 + 15 * 12 + 5 = 15190 bytes. The status text is too long as well, so this row
    // also fixes that the total size is reported first.
    QTest::newRow("too large") << "A$1," + QByteArray(15000, 'x') + "$" + empties(15) + "1$0$1"
                               << "datagram of 15190 bytes, more than 15000";
    // One identifier, 16 instance fields and two counts make 19.
    QTest::newRow("a field missing") << "ABC$" + empties(16) + "2$0" << "19 fields instead of 20";
    QTest::newRow("identifier of 16") << "ABCDEFGHIJKLMNOP$" + empties(16) + "0$0$1"
                                      << "station identifier longer than 15 characters";
    // The explicit length is needed: built from the literal alone, the array would end at the zero
    // byte.
    QTest::newRow("identifier with a zero byte") << QByteArray("ab\0cd$", 6) + empties(16) + "0$0$1"
                                                 << "station identifier holds a zero byte";
    QTest::newRow("identifier with a tab") << "a\tb$" + empties(16) + "0$0$1" << "station identifier holds white space";
    QTest::newRow("identifier with a slash") << "a/b$" + empties(16) + "0$0$1" << "station identifier holds a slash";
    QTest::newRow("status text of 500") << "A$1," + QByteArray(498, 'x') + "$" + empties(15) + "1$0$1"
                                        << "status text of position 1 too long";
    QTest::newRow("status text with a zero byte") << "A$EmptyStatus$" + QByteArray("2,\0,x", 5) + "$" + empties(14) + "1$0$1"
                                                  << "status text of position 2 holds a zero byte";
    // The position in the message is the field's place in the datagram, 1, and not the number 17
    // that the text claims.
    QTest::newRow("instance number 17") << "A$17,,,2$" + empties(15) + "1$0$1"
                                        << "status text of position 1 has no instance number 1..16";
    QTest::newRow("count above 16") << "ABC$" + empties(16) + "17$0$1" << "instance count 17 outside 0..16";
}

void TestDiscoveryDatagram::refusalNamesItsReason()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!DiscoveryDatagram::Parse(datagram, &error));
    // The whole text is compared, so a change of wording in the parser must be made here too.
    QCOMPARE(error, reason);
}

QTEST_MAIN(TestDiscoveryDatagram)
#include "tst_discovery_datagram.moc"
