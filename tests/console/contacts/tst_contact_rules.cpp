#include <QtTest>

#include "ContactRules.h"

using namespace ContactRules;

// The phonebook's rules without widgets: addresses, keys, presence, the checks
// of a new fixed-IP contact and the texts built from a contact.
class TstContactRules : public QObject
{
    Q_OBJECT

    static friendsProfile contact(const QString &name, const QString &identity, const QString &port = "9141",
                                  const QString &iface = QString())
    {
        // Only these four fields are filled in. A case that leaves out the port gets 9141, so a
        // test about ports has to pass its own.
        friendsProfile c;
        c.Name = name;
        c.Identity = identity;
        c.Port = port;
        c.Interface = iface;
        return c;
    }

private slots:
    void ipv4Addresses_data()
    {
        // The columns must exist before the first row, and each row streams its values in column
        // order with exactly these types.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        QTest::newRow("plain") << "10.0.0.5" << true;
        QTest::newRow("highest first and middle") << "255.255.255.254" << true;
        QTest::newRow("middle zeros") << "1.0.0.1" << true;
        // The last number may be neither 0 nor 255, though 255 is fine in the first three places
        // and 0 in the middle ones.
        QTest::newRow("last 0") << "192.168.1.0" << false;
        QTest::newRow("last 255") << "192.168.1.255" << false;
        QTest::newRow("first 0") << "0.1.2.3" << false;
        QTest::newRow("octet above 255") << "10.256.0.5" << false;
        QTest::newRow("leading zero") << "10.01.0.5" << false;
        QTest::newRow("other separators") << "10x0x0x5" << false;
        QTest::newRow("digits only") << "1234567" << false;
        QTest::newRow("three numbers") << "10.0.5" << false;
        QTest::newRow("five numbers") << "10.0.0.0.5" << false;
        // The text is judged as it stands, not trimmed first.
        QTest::newRow("trailing blank") << "10.0.0.5 " << false;
        QTest::newRow("server id") << "alice@10.0.0.1" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ipv4Addresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(IsIPv4Address(text), address);
    }

    void keysAndMatching()
    {
        const friendsProfile server = contact("Alice", "alice@10.0.0.1");
        const friendsProfile studio = contact("Studio", "10.0.0.5", "9142", "Loopback");
        QCOMPARE(BareId(server.Identity), QString("alice"));
        QCOMPARE(BareId("bob"), QString("bob"));
        QCOMPARE(PhonebookEntryKey(server), QString("alice@10.0.0.1"));
        // A fixed-IP key joins address, port and interface with colons; a server contact's key is
        // its identity alone, without the port.
        QCOMPARE(PhonebookEntryKey(studio), QString("10.0.0.5:9142:Loopback"));
        // A server contact by identity alone; a fixed-IP contact by address and port.
        QVERIFY(Matches(server, "alice@10.0.0.1", "9999"));
        QVERIFY(Matches(studio, "10.0.0.5", "9142"));
        QVERIFY(!Matches(studio, "10.0.0.5", "9141"));
        const QList<friendsProfile> book{server, studio};
        // The result is a position in the book, so 0 is a hit and -1 means no duplicate. The other
        // port makes no difference for a server contact.
        QCOMPARE(DuplicateOf(book, contact("Alice again", "alice@10.0.0.1", "9150")), 0);
        // The stored contact has the interface "Loopback" and this one has none, yet they are
        // duplicates: name and interface don't count.
        QCOMPARE(DuplicateOf(book, contact("Studio 2", "10.0.0.5", "9142")), 1);
        QCOMPARE(DuplicateOf(book, contact("Studio B", "10.0.0.5", "9143")), -1);
    }

    void presenceLooks()
    {
        // The position in this list is the presence code, so the order matters.
        const QList<QStringList> expected = {
            {":/ORVI/Images/Invisible.png", "Invisible", "Offline"},
            {":/ORVI/Images/Online.png", "Online", "Online"},
            {":/ORVI/Images/Busy.png", "Busy", "Busy"},
            {":/ORVI/Images/OnCall.png", "On Call", "On Call"},
        };
        // Runs one step past both ends: -1 and 4 must look like code 0, offline.
        for (int code = -1; code <= 4; ++code) {
            const PresenceLook look = LookOf(code);
            const QStringList &want = expected.at(code >= 0 && code <= 3 ? code : 0);
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            QCOMPARE((QStringList{look.icon, look.ownToolTip, look.rowToolTip}), want);
            // A misspelt path or an image left out of the resources gives a null pixmap.
            QVERIFY(!QPixmap(look.icon).isNull());
        }
    }

    void presenceUpdates_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QVariantMap>("updates");
        const QStringList ids{"alice", "bob", "-1"};
        // The flat list is read in threes: id, presence, and a third value that doesn't affect the
        // result, here even "x".
        QTest::newRow("each triple once")
            << QStringList{"alice", "2", "0", "bob", "3", "x"} << QVariantMap{{"alice", 2}, {"bob", 3}};
        QTest::newRow("unknown contact skipped")
            << QStringList{"mallory", "1", "0", "bob", "1", "0"} << QVariantMap{{"bob", 1}};
        // Five strings make one whole triple; the two left over are dropped, so bob gets no
        // update.
        QTest::newRow("truncated tail ignored")
            << QStringList{"alice", "1", "0", "bob", "2"} << QVariantMap{{"alice", 1}};
        // A contact left out of the result keeps its presence. 7 is out of range, "busy" is no
        // number, and the empty text must not pass for 0, even for the known id "-1".
        QTest::newRow("bad digit keeps the presence")
            << QStringList{"alice", "7", "0", "bob", "busy", "0", "-1", "", "0"} << QVariantMap{};
        // "12" is refused as a whole, not cut to 1 or 2.
        QTest::newRow("two digits keep the presence")
            << QStringList{"alice", "12", "0", "bob", "2", "0"} << QVariantMap{{"bob", 2}};
        QTest::newRow("nothing reported") << QStringList{} << QVariantMap{};
    }
    void presenceUpdates()
    {
        QFETCH(QStringList, list);
        QFETCH(QVariantMap, updates);
        const QHash<QString, int> got = PresenceUpdates(list, {"alice", "bob", "-1"});
        // Copied into the type of the expected column so that both sides can be compared.
        QVariantMap gotMap;
        for (auto it = got.cbegin(); it != got.cend(); ++it)
            gotMap.insert(it.key(), it.value());
        QCOMPARE(gotMap, updates);
    }

    void fixedIpEntries_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("iface");
        QTest::addColumn<QString>("error");
        // An empty error means the entry is accepted. The name "Studio" is already taken in the
        // existing list, so names may repeat.
        QTest::newRow("accepted") << "10.0.0.6" << "9141" << "Studio" << "Loopback" << "";
        // Ports run from 9141 to 9156; 9140 and 9157 below are the first ones outside.
        QTest::newRow("highest port") << "10.0.0.5" << "9156" << "Studio" << "Loopback" << "";
        QTest::newRow("same address other port") << "10.0.0.5" << "9142" << "Studio" << "" << "";
        QTest::newRow("last byte 0") << "192.168.1.0" << "9141" << "Studio" << "" << "Invalid IP";
        QTest::newRow("first byte 0") << "0.1.2.3" << "9141" << "Studio" << "" << "Invalid IP";
        QTest::newRow("port below") << "10.0.0.6" << "9140" << "Studio" << "" << "Invalid Port";
        QTest::newRow("port above") << "10.0.0.6" << "9157" << "Studio" << "" << "Invalid Port";
        QTest::newRow("port empty") << "10.0.0.6" << "" << "Studio" << "" << "Invalid Port";
        // With both characters present the comma is reported, although the colon comes first in
        // the name.
        QTest::newRow("comma and colon") << "10.0.0.6" << "9141" << "a:b,c" << "" << ", not allowed in Name";
        QTest::newRow("colon") << "10.0.0.6" << "9141" << "a:b" << "" << ": not allowed in Name";
        QTest::newRow("empty name") << "10.0.0.6" << "9141" << "" << "" << "Name Can't be empty";
        QTest::newRow("dollar in name") << "10.0.0.6" << "9141" << "a$b" << "" << "Name must not contain \"$\".";
        QTest::newRow("hash in name") << "10.0.0.6" << "9141" << "a#b" << "" << "Name must not contain \"#\".";
        QTest::newRow("dollar in interface") << "10.0.0.6" << "9141" << "ab" << "x$y"
                                             << "Interface Name must not contain \"$\".";
        // Another name and interface don't help: address and port alone decide.
        QTest::newRow("existing address and port") << "10.0.0.5" << "9141" << "Other" << "Demo LAN"
                                                   << "Contact already exists";
    }
    void fixedIpEntries()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, name);
        QFETCH(QString, iface);
        QFETCH(QString, error);
        const QList<FixedIpContact> existing{{"Studio", "10.0.0.5", "9141", "Loopback"}};
        QCOMPARE(FixedIpEntryError(address, port, name, iface, existing), error);
    }

    void textsOfAContact_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("fixed IP") << "10.0.0.5" << "9141" << "@10.0.0.1"
                                  << "Remove Studio(10.0.0.5:9141) from contacts?" << "10.0.0.5:9141";
        QTest::newRow("server contact") << "bob@10.0.0.1" << "9141" << "@10.0.0.1"
                                        << "Remove Studio(bob) from contacts?" << "bob";
        // The question keeps a foreign server's address, while the tool tip stops at the "@"
        // whatever the server.
        QTest::newRow("contact of another server") << "bob@10.0.0.9" << "9141" << "@10.0.0.1"
                                                   << "Remove Studio(bob@10.0.0.9) from contacts?" << "bob";
        QTest::newRow("no server suffix") << "bob" << "9141" << "" << "Remove Studio(bob) from contacts?" << "bob";
        // The server's address is the start of another one: only the suffix at the end goes.
        QTest::newRow("longer address of another server")
            << "bob@10.0.0.15" << "9141" << "@10.0.0.1" << "Remove Studio(bob@10.0.0.15) from contacts?" << "bob";
        QTest::newRow("longer address, then the suffix")
            << "bob@10.0.0.15@10.0.0.1" << "9141" << "@10.0.0.1" << "Remove Studio(bob@10.0.0.15) from contacts?"
            << "bob";
    }
    void textsOfAContact()
    {
        QFETCH(QString, identity);
        QFETCH(QString, port);
        QFETCH(QString, suffix);
        QFETCH(QString, question);
        QFETCH(QString, toolTip);
        QCOMPARE(DeleteQuestion(contact("Studio", identity, port), suffix), question);
        QCOMPARE(ProfileToolTip(identity, port), toolTip);
    }

    void fullIdentities()
    {
        QCOMPARE(FullIdentity("bob", "@10.0.0.1"), QString("bob@10.0.0.1"));
        // An identity that already carries the suffix doesn't get it twice, and a plain IPv4
        // address gets none.
        QCOMPARE(FullIdentity("bob@10.0.0.1", "@10.0.0.1"), QString("bob@10.0.0.1"));
        QCOMPARE(FullIdentity("10.0.0.5", "@10.0.0.1"), QString("10.0.0.5"));
        QCOMPARE(FullIdentity("bob", ""), QString("bob"));
    }

    void fixedIpRecordOfAContact()
    {
        const QList<FixedIpContact> records{{"A", "10.0.0.5", "9141", ""}, {"B", "10.0.0.5", "9142", ""}};
        // Both records share the address, so only the port can lead to index 1.
        QCOMPARE(FixedIpIndexOf(records, contact("B", "10.0.0.5", "9142")), 1);
        QCOMPARE(FixedIpIndexOf(records, contact("C", "10.0.0.5", "9143")), -1);
        QCOMPARE(FixedIpIndexOf(records, contact("bob", "bob")), -1);
    }
};

// Supplies main() with the application object that the pixmaps in presenceLooks() need.
QTEST_MAIN(TstContactRules)
#include "tst_contact_rules.moc"
