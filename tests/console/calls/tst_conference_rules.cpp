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
        QByteArray trailing = Host + "$";
        QByteArray short40 = Host.left(Host.lastIndexOf('$'));
        QByteArray level = Host;
        level.replace("$7$1$", "$seven$1$");
        QByteArray index = Host;
        index.replace("$3*7$", "$3*x$");
        QTest::newRow("42 fields") << trailing << "42 fields, not 41";
        QTest::newRow("40 fields") << short40 << "40 fields, not 41";
        QTest::newRow("level not a number") << level << "field 7 (input volume) is not a number: \"seven\"";
        QTest::newRow("participant not a number") << index << "field 3 (participants) holds \"x\"";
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
        QTest::newRow("empty field") << "" << QList<int>{0} << false;
        QTest::newRow("out of range kept") << "99*-4" << QList<int>{99, -4} << false;
        QTest::newRow("nine capped to eight") << "0*1*2*3*4*5*6*7*8" << QList<int>{0, 1, 2, 3, 4, 5, 6, 7} << true;
    }
    void emptyAndLargeFields()
    {
        QFETCH(QString, indices);
        QFETCH(QList<int>, list);
        QFETCH(bool, noted);
        QStringList fields = QString::fromLatin1(Host).split('$');
        fields[3] = indices;
        fields[1].clear();   // an empty number counts as 0
        QString note;
        const std::optional<CallStateRecord> r = ConferenceRules::ParseCallState(fields, nullptr, &note);
        QVERIFY(r);
        QCOMPARE(r->pageMode, 0);
        QCOMPARE(r->contactIndices, list);
        QCOMPARE(!note.isEmpty(), noted);
    }

    void participantList_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("contact");
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("contact leaves") << QList<int>{2, 5, 7} << 5 << false << 0 << QList<int>{2, 7};
        QTest::newRow("contact not shown") << QList<int>{2, 7} << 5 << false << 0 << QList<int>{2, 7};
        QTest::newRow("contact joins") << QList<int>{2} << 5 << true << 0 << QList<int>{2, 5};
        QTest::newRow("contact already shown") << QList<int>{2, 5} << 5 << true << 0 << QList<int>{2, 5};
        QTest::newRow("first outsider") << QList<int>{2} << -1 << true << 0 << QList<int>{2, -1};
        QTest::newRow("second outsider") << QList<int>{-1, 2} << -1 << true << 0 << QList<int>{-1, 2, -2};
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
        QTest::newRow("two members")
            << ab << QStringList{"Connected", "Hold"} << QStringList{"Trying", "Trying"}
            << QStringList{"J?U?X?STATUS$*@C1$*@me@srv#%#Connected$*@bob@srv#%#Hold",
                           "J?U?X?STATUS$*@C1$*@ann@srv#%#Connected$*@me@srv#%#Hold"};
        QTest::newRow("fixed-IP member") << QStringList{"10.0.0.5"} << QStringList{"Connected"} << QStringList{"Trying"}
                                         << QStringList{"J?U?X?STATUS$*@C1$*@me#%#Connected"};
        QTest::newRow("unchanged") << ab << QStringList{"Hold", "Hold"} << QStringList{"Hold", "Hold"} << QStringList();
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

const QByteArray TstConferenceRules::Host =
    "Save$1$0$3*7$Line In$1$0$7$1$$0$0$0$0$Speakers$2$0$4$0$0$0$0$$0$0$0$0$0$3$5$High$1$0$0$0$$0$0$0$1$"
    "a+65+b+Connected+c+d*JUX*x+AAC64+Hold*JUX*p+q+r+s";

QTEST_MAIN(TstConferenceRules)
#include "tst_conference_rules.moc"
