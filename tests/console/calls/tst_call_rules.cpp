/*
 * Feeds plain values to the CallRules functions and compares what they return, without a window, a
 * sign-in or an engine. The selection check is the involved one: two helpers turn short "|"
 * separated texts into conference records and call lines, which go into a SelectionContext
 * together with a presence function. The other tests pass a string or byte array straight through.
 * Expected results sit in the _data slots, so a new case is usually just one more row.
 */
#include <QtTest>

#include "CallRules.h"

// The call code's pure rules: the selection check against running calls, the
// place-call replies and targets, identity forms and the end-of-call notice.
class TstCallRules : public QObject
{
    Q_OBJECT

    // "hosted|name|id,id" -> a record with backend indexes 0, 1, ...
    static ConfCallParticipant record(const QString &text)
    {
        // value() gives an empty string for a missing field, so a short text still yields a
        // record. "hosted|0|alice,bob" becomes a hosted record named "0" with identities alice and
        // bob and backend indexes "0" and "1"; a first field other than "hosted" makes it a
        // conference hosted elsewhere.
        const QStringList f = text.split('|');
        ConfCallParticipant r;
        r.Hosted = f.value(0) == "hosted";
        r.Name = f.value(1);
        r.Identities = f.value(2).split(',', Qt::SkipEmptyParts);
        // Identities, BackendIndexes and States run in parallel, so each identity needs one entry
        // in the other two lists.
        for (int i = 0; i < r.Identities.size(); ++i) {
            r.BackendIndexes << QString::number(i);
            r.States << "Trying";
        }
        return r;
    }
    // "conf|name|backend" or "single|profile|backend"
    static CallLineView line(const QString &text)
    {
        const QStringList f = text.split('|');
        CallLineView l;
        l.HasTab = l.HasName = true;
        // The conditional below picks the field to be written: "conf|0|7" sets ConferenceIndex to
        // "0", while "single|bob@srv|2" sets ProfileID. The other field keeps its default.
        l.ConferenceTab = f.value(0) == "conf" ? 1 : 0;
        (l.ConferenceTab ? l.ConferenceIndex : l.ProfileID) = f.value(1);
        l.BackendIndex = f.value(2).toInt();
        return l;
    }

private slots:
    // As the rows use them, the results are: 0 for a running call found and listed in matches, 1
    // for nothing in the way, 2 for somebody in a conference hosted elsewhere, 3 for a hosted
    // conference that does not fit the selection, and 4 for somebody offline.
    void selectionCheck_data()
    {
        QTest::addColumn<QStringList>("selected");   // phonebook identities
        QTest::addColumn<QStringList>("online");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("matches");    // "identity#backend"
        QTest::addColumn<int>("recordsLeft");
        const QStringList all = {"alice", "bob", "carol", "10.0.0.5"};
        QTest::newRow("empty selection") << QStringList() << all << QStringList() << QStringList() << 1 << QStringList() << 0;
        // Bob is offline and Alice has a running line. The offline result comes first and the
        // match list stays empty.
        QTest::newRow("offline wins over a running call")
            << QStringList{"alice@srv", "bob@srv"} << QStringList{"alice"} << QStringList() << QStringList{"single|alice@srv|4"}
            << 4 << QStringList() << 0;
        // With a line count of zero the leftover record is dropped and not matched, so Alice
        // counts as free and no record remains.
        QTest::newRow("no line left: stale records go")
            << QStringList{"alice@srv"} << all << QStringList{"hosted|0|alice@srv"} << QStringList() << 1 << QStringList() << 0;
        // The record says "alice" and the selection "alice@srv", so user parts are compared. The 7
        // comes from the line whose conference index equals the record's name "0", not from the
        // record's own backend index.
        QTest::newRow("only participant of a hosted conference")
            << QStringList{"alice@srv"} << all << QStringList{"hosted|0|alice"} << QStringList{"single|bob@srv|2", "conf|0|7"}
            << 0 << QStringList{"alice#7"} << 1;
        QTest::newRow("one of two in a hosted conference")
            << QStringList{"alice@srv"} << all << QStringList{"hosted|0|alice,bob"} << QStringList{"conf|0|7"} << 3
            << QStringList() << 1;
        QTest::newRow("in a conference hosted elsewhere")
            << QStringList{"alice@srv"} << all << QStringList{"guest|c9|alice@srv,bob@srv"} << QStringList{"conf|c9|3"} << 2
            << QStringList() << 1;
        // Alice alone would give 0, as in the earlier row; selecting Bob with her turns the same
        // conference into a 3.
        QTest::newRow("several, one the only participant of a hosted conference")
            << QStringList{"bob@srv", "alice@srv"} << all << QStringList{"hosted|0|alice@srv"} << QStringList{"conf|0|7"}
            << 3 << QStringList() << 1;
        // Differs from the row before in that no line carries conference "0": the match is still
        // reported, with -1 as its backend index, and the result is 0.
        QTest::newRow("conference without a line")
            << QStringList{"bob@srv", "alice@srv"} << all << QStringList{"hosted|0|alice@srv,carol@srv"}
            << QStringList{"single|dave@srv|1"} << 0 << QStringList{"alice#-1"} << 1;
        // The domain is ignored in the comparison, so bob@srv finds bob@elsewhere. A single line
        // is reported under its full profile, while conference matches carry the user part alone.
        QTest::newRow("in a single call line, other domain")
            << QStringList{"bob@srv"} << all << QStringList() << QStringList{"single|alice@srv|2", "single|bob@elsewhere|5"}
            << 0 << QStringList{"bob@elsewhere#5"} << 0;
        QTest::newRow("fixed-IP contact in a single line")
            << QStringList{"10.0.0.5"} << all << QStringList() << QStringList{"single|10.0.0.5|9"} << 0
            << QStringList{"10.0.0.5#9"} << 0;
        QTest::newRow("nobody in a call") << QStringList{"alice@srv", "bob@srv"} << all << QStringList()
                                          << QStringList{"single|carol@srv|1"} << 1 << QStringList() << 0;
    }
    void selectionCheck()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, online);
        QFETCH(QStringList, records);
        QFETCH(QStringList, lines);
        QFETCH(int, result);
        QFETCH(QStringList, matches);
        QFETCH(int, recordsLeft);

        CallRules::SelectionContext context;
        // The online list holds bare names while the selection holds "alice@srv", so the check has
        // to ask for presence by user part.
        context.presence = [online](const QString &id) { return online.contains(id) ? 1 : 0; };
        context.callLineCount = lines.size();
        QList<ConfCallParticipant> kept;
        for (const QString &r : records)
            kept << record(r);
        // The check works on this list in place, which is how the number of records left can be
        // compared afterwards.
        context.records = &kept;
        for (const QString &l : lines)
            context.lines << line(l);
        context.suffix = "@srv";
        QList<ChatSessionInfo> selection;
        for (const QString &id : selected) {
            context.phonebookIdentities << id;
            // The first number is the contact's row in phonebookIdentities, so the identity is
            // appended before the index is taken: the first contact gets 0.
            selection.append({int(context.phonebookIdentities.size() - 1), false, true, id});
        }
        // The list starts with a leftover entry, which must be gone afterwards even in rows that
        // expect no matches.
        QList<RunningCallMatch> found{{"stale", 1}};
        QCOMPARE(CallRules::CheckSelectionAgainstCalls(selection, &found, context), result);
        QStringList got;
        for (const RunningCallMatch &m : found)
            got << m.Identity + "#" + QString::number(m.BackendIndex);
        QCOMPARE(got, matches);
        QCOMPARE(kept.size(), recordsLeft);
        // Without a list to fill the answer is 1 for each row, including those that gave 2, 3 or 4
        // just before.
        QCOMPARE(CallRules::CheckSelectionAgainstCalls(selection, nullptr, context), 1);
    }

    void placeCallReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("offline") << QByteArray("Participant Offline") << "Participant Offline!!!";
        QTest::newRow("server login") << QByteArray("Participant in server login")
                                      << "Participant is switching to local login. Please Retry.";
        // The text has 19 characters and is followed by three zero bytes, hence the explicit
        // length of 22; without it the array would end at the first zero. The padding must not
        // spoil the match.
        QTest::newRow("offline, zero padded") << QByteArray("Participant Offline\0\0\0", 22) << "Participant Offline!!!";
        QTest::newRow("success") << QByteArray("Call Success") << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("unknown") << QByteArray("Busy here") << "";
        // The reply has to match as a whole: with more text behind it, it is treated as unknown
        // and shows nothing.
        QTest::newRow("offline with more") << QByteArray("Participant Offline now") << "";
        QTest::newRow("cut at the cap") << QByteArray(1000, 'x') << "";
    }
    void placeCallReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, shown);
        QCOMPARE(CallRules::PlaceCallReplyText(reply), shown);
        // Refusal and message go together, so an empty or unknown reply does not count as a
        // refusal.
        QCOMPARE(CallRules::PlaceCallRefused(reply), !shown.isEmpty());
    }

    void dialTargets()
    {
        // An empty result means the target is accepted. Colons and "@" are allowed; an empty
        // target and one containing "$" are turned down with a message.
        QVERIFY(CallRules::DialTargetError("alice@10.0.0.1").isEmpty());
        QVERIFY(CallRules::DialTargetError("10.0.0.5:9141:Loopback").isEmpty());
        QVERIFY(!CallRules::DialTargetError("").isEmpty());
        QCOMPARE(CallRules::DialTargetError("al$ice"), QString("The contact must not contain \"$\"."));
    }

    void identityForms_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bare") << "alice" << "alice" << "alice@srv" << "alice";
        QTest::newRow("with the suffix") << "alice@srv" << "alice" << "alice@srv" << "alice";
        QTest::newRow("other domain") << "alice@other" << "alice" << "alice@other" << "alice@other";
        // An address is stored like any other name without "@": the suffix is appended, and it is
        // taken off again for display.
        QTest::newRow("address") << "10.0.0.5" << "10.0.0.5" << "10.0.0.5@srv" << "10.0.0.5";
        // The text already contains "@", so nothing is appended for storage; the user part and the
        // displayed form are both empty.
        QTest::newRow("begins with @") << "@srv" << "" << "@srv" << "";
        // The suffix is removed at the very end of the text alone, so "@srv5" is left as it is.
        QTest::newRow("longer domain") << "alice@srv5" << "alice" << "alice@srv5" << "alice@srv5";
        // The user part ends at the first "@", whereas the displayed form loses just the last
        // "@srv".
        QTest::newRow("suffix inside") << "alice@srv.x@srv" << "alice" << "alice@srv.x@srv" << "alice@srv.x";
    }
    void identityForms()
    {
        QFETCH(QString, identity);
        QFETCH(QString, user);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(CallRules::UserPart(identity), user);
        QCOMPARE(CallRules::StoredForm(identity, "@srv"), stored);
        QCOMPARE(CallRules::DisplayForm(identity, "@srv"), shown);
    }

    void textsOfLinesAndTiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("afterColon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tileName");
        // The line caption takes the first four characters and always adds two dots, even to "Al".
        // The tile name is cut at six and gets dots only when something was cut, so "Andrea" stays
        // whole.
        QTest::newRow("long name") << "Anonymous" << "Anonymous" << "Anon.." << "Anonym..";
        QTest::newRow("six letters") << "Andrea" << "Andrea" << "Andr.." << "Andrea";
        QTest::newRow("short") << "Al" << "Al" << "Al.." << "Al";
        // Only the field between the first two colons is returned; a text without a colon comes
        // back unchanged, and "abc:" gives an empty one.
        QTest::newRow("colon fields") << "a:b:c" << "b" << "a:b:.." << "a:b:c";
        QTest::newRow("ends with colon") << "abc:" << "" << "abc:.." << "abc:";
    }
    void textsOfLinesAndTiles()
    {
        QFETCH(QString, text);
        QFETCH(QString, afterColon);
        QFETCH(QString, caption);
        QFETCH(QString, tileName);
        QCOMPARE(CallRules::TextAfterColon(text), afterColon);
        QCOMPARE(CallRules::LineCaption(text), caption);
        QCOMPARE(CallRules::TileName(text), tileName);
    }

    void callEndNotices_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("conference");
        QTest::addColumn<bool>("trusted");
        // A notice has two or three fields separated by "*", the third naming a conference. The
        // last column tells whether the address inside the notice equals the one it arrived from.
        QTest::newRow("single, from its sender") << "CALL_END*10.0.0.5" << "10.0.0.5" << true << false << true;
        QTest::newRow("conference, from its sender") << "CALL_END*10.0.0.5*c1" << "10.0.0.5" << true << true << true;
        QTest::newRow("naming another console") << "CALL_END*10.0.0.6" << "10.0.0.5" << true << false << false;
        // This parses, since the second field may be any text that is not empty, but a name never
        // equals the sending address.
        QTest::newRow("naming a SIP identity") << "CALL_END*alice" << "10.0.0.5" << true << false << false;
        QTest::newRow("empty sender") << "CALL_END**c1" << "10.0.0.5" << false << false << false;
        QTest::newRow("four fields") << "CALL_END*10.0.0.5*c1*x" << "10.0.0.5" << false << false << false;
        QTest::newRow("other kind") << "FR*10.0.0.5" << "10.0.0.5" << false << false << false;
        QTest::newRow("kind alone") << "CALL_END" << "10.0.0.5" << false << false << false;
    }
    void callEndNotices()
    {
        QFETCH(QString, text);
        QFETCH(QString, from);
        QFETCH(bool, parsed);
        QFETCH(bool, conference);
        QFETCH(bool, trusted);
        const std::optional<CallRules::CallEndNotice> n = CallRules::ParseCallEndNotice(text);
        QCOMPARE(bool(n), parsed);
        // Rows that do not parse end here, because the optional holds no notice to read.
        if (!n)
            return;
        QCOMPARE(n->HasConference, conference);
        QCOMPARE(CallRules::NoticeFromNamedSender(*n, from), trusted);
    }
};

// None of these tests needs sign-in or set-up, so the slots can run singly and in any order.
QTEST_MAIN(TstCallRules)
#include "tst_call_rules.moc"
