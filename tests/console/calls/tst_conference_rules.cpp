/*
 * Calls four ConferenceRules functions with plain values and compares what they return, so no
 * window or running engine takes part. The parsing tests all start from one constant description,
 * Host, which they split at "$" and, for the edge cases, alter in a local copy before passing it
 * on. The other tests feed literal lists from their tables. Qt Test pairs a slot with the slot of
 * the same name ending in _data and runs it once per row, fetching columns by name, so column
 * names and types must match on both sides.
 */
#include <QtTest>

#include "ConferenceRules.h"

using ConferenceRules::CallStateRecord;

// The engine's call description, the participant list of a rebuilt conference
// page and the members' status texts, against texts written out by hand.
class TstConferenceRules : public QObject
{
    Q_OBJECT

    // A description as the engine writes it: 41 "$"-fields.
    static const QByteArray Host;

private slots:
    void callDescriptionFields()
    {
        // Handed over by pointer, so that a refused description prints its reason when the check
        // below fails. That check also returns from the test, which keeps the later lines from
        // reading an empty optional.
        QString error;
        const std::optional<CallStateRecord> r =
            ConferenceRules::ParseCallState(QString::fromLatin1(Host).split('$'), &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->caption, QString("Save"));
        QCOMPARE(r->pageMode, 1);
        QCOMPARE(r->contactIndices, (QList<int>{3, 7}));
        QCOMPARE(r->inputDeviceName, QString("Line In"));
        QCOMPARE(r->inputDeviceIndex, 1);
        QCOMPARE(r->inputVolume, 7);
        QVERIFY(r->inputMuted);
        QCOMPARE(r->outputDeviceName, QString("Speakers"));
        QCOMPARE(r->outputDeviceIndex, 2);
        QCOMPARE(r->outputVolume, 4);
        QVERIFY(!r->outputMuted);
        QCOMPARE(r->outgoingCodec, 3);
        QCOMPARE(r->incomingCodec, 5);
        QCOMPARE(r->jitterTolerance, QString("High"));
        QVERIFY(r->inputAgc);
        QVERIFY(!r->outputAgc);
        QVERIFY(r->recording);
        // The last field splits at "*JUX*" into participants and each of those at "+" into parts.
        // Six parts, as in a+65+b+Connected+c+d, give a state from the fourth and no codec; three
        // parts, as in x+AAC64+Hold, give codec and state.
        QCOMPARE(r->participants.size(), 3);
        QVERIFY(r->participants[0].used && !r->participants[0].hasCodec);
        QCOMPARE(r->participants[0].state, QString("Connected"));
        QVERIFY(r->participants[1].used && r->participants[1].hasCodec);
        QCOMPARE(r->participants[1].codec, QString("AAC64"));
        QCOMPARE(r->participants[1].state, QString("Hold"));
        QVERIFY(!r->participants[2].used);   // four parts: skipped, its place kept
    }

    void refusedDescriptions_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        // One "$" more adds an empty 42nd field, so even an empty surplus field must be refused.
        QByteArray trailing = Host + "$";
        // Cutting at the last "$" removes the whole participants field and leaves 40. This works
        // only while that field is the last one and holds no "$" itself.
        QByteArray short40 = Host.left(Host.lastIndexOf('$'));
        QTest::newRow("42 fields") << trailing << "42 fields, not 41";
        QTest::newRow("40 fields") << short40 << "40 fields, not 41";
        // Splitting an empty text still yields one empty field, hence 1 and not 0 in the message.
        QTest::newRow("empty") << QByteArray() << "1 fields, not 41";
    }
    void refusedDescriptions()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!ConferenceRules::ParseCallState(QString::fromLatin1(text).split('$'), &why));
        QCOMPARE(why, error);
    }

    void emptyAndLargeFields_data()
    {
        QTest::addColumn<QString>("indices");
        QTest::addColumn<QList<int>>("list");
        QTest::addColumn<bool>("noted");
        // An empty index field does not mean an empty list: it is read as one empty entry, which
        // counts as contact 0.
        QTest::newRow("empty field") << "" << QList<int>{0} << false;
        QTest::newRow("out of range kept") << "99*-4" << QList<int>{99, -4} << false;
        // Nine indices lose the last one, 8, and this is the one row where the parser must leave a
        // note; the call still succeeds.
        QTest::newRow("nine capped to eight") << "0*1*2*3*4*5*6*7*8" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << true;
        QTest::newRow("word counts as 0") << "3*x" << QList<int>{3, 0} << false;
        QTest::newRow("number with a tail counts as 0") << "3*7x" << QList<int>{3, 0} << false;
        QTest::newRow("number beyond an int counts as 0") << "3*99999999999" << QList<int>{3, 0} << false;
    }
    void emptyAndLargeFields()
    {
        QFETCH(QString, indices);
        QFETCH(QList<int>, list);
        QFETCH(bool, noted);
        QStringList fields = QString::fromLatin1(Host).split('$');
        // Field 3 holds the "*"-separated contact indices, 3*7 in Host.
        fields[3] = indices;
        fields[1].clear();   // an empty number counts as 0
        QString note;
        const std::optional<CallStateRecord> r = ConferenceRules::ParseCallState(fields, nullptr, &note);
        QVERIFY(r);
        QCOMPARE(r->pageMode, 0);
        QCOMPARE(r->contactIndices, list);
        QCOMPARE(!note.isEmpty(), noted);
    }

    // A numeric field that is not a number counts as 0, the others keep their values.
    void numbersThatAreNone_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("word for the input volume") << 7 << "seven";
        QTest::newRow("word for the recording") << 39 << "yes";
        QTest::newRow("sign alone for a codec") << 28 << "-";
        // The fraction is not cut down to 1: text that is not wholly an integer gives 0.
        QTest::newRow("decimal point in a device index") << 5 << "1.5";
    }
    void numbersThatAreNone()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QStringList fields = QString::fromLatin1(Host).split('$');
        fields[field] = text;
        const std::optional<CallStateRecord> r = ConferenceRules::ParseCallState(fields);
        QVERIFY(r);
        const QList<int> got{r->inputDeviceIndex, r->inputVolume, r->outgoingCodec, int(r->recording)};
        // The values Host gives for fields 5, 7, 28 and 39, in the order of got. The row's field
        // is looked up in that same order and its place set to 0: field 28 is third, so 1, 7, 3, 1
        // becomes 1, 7, 0, 1. A new row for another field needs an entry in all three lists, since
        // indexOf would otherwise return -1 as the index.
        QList<int> want{1, 7, 3, 1};
        want[QList<int>{5, 7, 28, 39}.indexOf(field)] = 0;
        QCOMPARE(got, want);
        QCOMPARE(r->contactIndices, (QList<int>{3, 7}));
    }

    // The line the engine's call is shown on: the current line when it holds one
    // of the call's participants, else the first that does, else none.
    void mirrorLine_data()
    {
        QTest::addColumn<QList<int>>("call");
        QTest::addColumn<QList<QList<int>>>("lines");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("line");
        QTest::newRow("no line") << QList<int>{1} << QList<QList<int>>{} << -1 << -1;
        QTest::newRow("the current line") << QList<int>{1} << QList<QList<int>>{{0}, {1}} << 1 << 1;
        QTest::newRow("a held line") << QList<int>{0} << QList<QList<int>>{{0}, {1}} << 1 << 0;
        // Both lines hold contact 2, so a plain search from the front would give 0; the current
        // line has to be tried first.
        QTest::newRow("current preferred") << QList<int>{2} << QList<QList<int>>{{2}, {1, 2}} << 1 << 1;
        QTest::newRow("conference sharing one") << QList<int>{1, 0} << QList<QList<int>>{{3}, {1}} << 0 << 1;
        QTest::newRow("caller outside the phonebook") << QList<int>{-1} << QList<QList<int>>{{-1}} << 0 << 0;
        QTest::newRow("another call") << QList<int>{3} << QList<QList<int>>{{0}, {1}} << 1 << -1;
        QTest::newRow("a line without page") << QList<int>{0} << QList<QList<int>>{{}} << 0 << -1;
    }
    void mirrorLine()
    {
        QFETCH(QList<int>, call);
        QFETCH(QList<QList<int>>, lines);
        QFETCH(int, current);
        QFETCH(int, line);
        QCOMPARE(ConferenceRules::MirrorLine(call, lines, current), line);
    }

    void participantList_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("contact");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("after");
        // Position is 0 although contact 5 stands at 1: a phonebook contact is found by its index,
        // and position counts only for outsiders.
        QTest::newRow("contact leaves") << QList<int>{2, 5, 7} << 5 << false << 0 << QList<int>{2, 7};
        QTest::newRow("contact not shown") << QList<int>{2, 7} << 5 << false << 0 << QList<int>{2, 7};
        QTest::newRow("contact joins") << QList<int>{2} << 5 << true << 0 << QList<int>{2, 5};
        QTest::newRow("contact already shown") << QList<int>{2, 5} << 5 << true << 0 << QList<int>{2, 5};
        QTest::newRow("first outsider") << QList<int>{2} << -1 << true << 0 << QList<int>{2, -1};
        // Outsiders have negative numbers counted down from -1, so with -1 taken the newcomer
        // passed as -1 is listed as -2.
        QTest::newRow("second outsider") << QList<int>{-1, 2} << -1 << true << 0 << QList<int>{-1, 2, -2};
        // The entry at position 0 goes and the remaining -2 is renumbered to -1, which keeps the
        // outsiders' numbers without a gap.
        QTest::newRow("outsider -1 leaves") << QList<int>{-1, -2} << -1 << false << 0 << QList<int>{-1};
        QTest::newRow("outsider -2 leaves") << QList<int>{-1, -2} << -1 << false << 1 << QList<int>{-1};
        QTest::newRow("position outside") << QList<int>{-1, 4} << -1 << false << 5 << QList<int>{-1, 4};
    }
    void participantList()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, contact);
        QFETCH(bool, add);
        QFETCH(int, position);
        QFETCH(QList<int>, after);
        QCOMPARE(ConferenceRules::ChangeParticipants(before, contact, add, position), after);
    }

    void statusTexts_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QStringList>("was");
        QTest::addColumn<QStringList>("texts");
        const QStringList ab{"ann@srv", "bob@srv"};
        // One text per member, in the order of ids. In a member's own text its id is replaced by
        // the host's, still with that member's state: ann's reads me@srv Connected, then bob@srv
        // Hold.
        QTest::newRow("two members")
            << ab << QStringList{"Connected", "Hold"} << QStringList{"Trying", "Trying"}
            << QStringList{"J?U?X?STATUS$*@C1$*@me@srv#%#Connected$*@bob@srv#%#Hold",
                           "J?U?X?STATUS$*@C1$*@ann@srv#%#Connected$*@me@srv#%#Hold"};
        // For a member given as a bare address the host appears as "me", the last argument,
        // instead of "me@srv".
        QTest::newRow("fixed-IP member") << QStringList{"10.0.0.5"} << QStringList{"Connected"} << QStringList{"Trying"}
                                         << QStringList{"J?U?X?STATUS$*@C1$*@me#%#Connected"};
        QTest::newRow("unchanged") << ab << QStringList{"Hold", "Hold"} << QStringList{"Hold", "Hold"} << QStringList();
        // Two ids against one state cannot be paired, so the result is empty, just as when no
        // state has changed.
        QTest::newRow("length differs") << ab << QStringList{"Hold"} << QStringList{"Trying"} << QStringList();
    }
    void statusTexts()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, now);
        QFETCH(QStringList, was);
        QFETCH(QStringList, texts);
        QCOMPARE(ConferenceRules::StatusTexts("C1", ids, now, was, "me@srv", "me"), texts);
    }
};

// Fields count from 0, and the tests address them by that number, so inserting or dropping one
// shifts 3, 5, 7, 28 and 39. The second literal is field 40, the participants.
const QByteArray TstConferenceRules::Host =
    "Save$1$0$3*7$Line In$1$0$7$1$$0$0$0$0$Speakers$2$0$4$0$0$0$0$$0$0$0$0$0$3$5$High$1$0$0$0$$0$0$0$1$"
    "a+65+b+Connected+c+d*JUX*x+AAC64+Hold*JUX*p+q+r+s";

QTEST_MAIN(TstConferenceRules)
#include "tst_conference_rules.moc"
