/*
 * Compares the plain text functions behind chats and file offers with literals written out by
 * hand, so a moved blank or a reordered style entry fails a test. Qt Test runs a slot once for
 * each row of its partner ending in _data, and the slot fetches the row's columns by name and
 * type. The slots share no state and open no window or sign-in, so they can run alone and in any
 * order.
 */
#include <QtTest>

#include "ChatMessage.h"
#include "ChatRecords.h"
#include "FileOffer.h"

// The texts chats and offers are made of, against forms written out by hand:
// the chat record's text form, a message's HTML, the chat font, the size texts.
class TstChatTexts : public QObject
{
    Q_OBJECT

private slots:
    // The text holds the conference flag, the chat ID and the participants, cut at "$*@"; the
    // participants are cut at each single blank.
    void chatRecordText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("conference");
        QTest::addColumn<QString>("chatId");
        QTest::addColumn<QStringList>("participants");
        QTest::addColumn<bool>("roundTrip");   // the text is what ToText makes of the record
        QTest::newRow("conference of two") << "1$*@0$*@studio1 field2" << true << "0" << QStringList{"studio1", "field2"} << true;
        QTest::newRow("not a conference") << "0$*@17$*@a" << false << "17" << QStringList{"a"} << true;
        // An empty third field still yields one empty participant, while a missing one, as in
        // "1$*@5", yields an empty list.
        QTest::newRow("no participants: one empty") << "1$*@0$*@" << true << "0" << QStringList{""} << true;
        QTest::newRow("two blanks: an empty one between") << "1$*@0$*@a  b" << true << "0" << QStringList{"a", "", "b"} << true;
        QTest::newRow("blank in an ID splits it") << "1$*@0$*@my id" << true << "0" << QStringList{"my", "id"} << true;
        // The flag is matched as exact text, so "true", " 1" and "01" all read as no conference.
        // Such a record is written back with "0" in front, which is why roundTrip is false here.
        QTest::newRow("word true is no conference") << "true$*@0$*@a" << false << "0" << QStringList{"a"} << false;
        QTest::newRow("leading blank is no conference") << " 1$*@0$*@a" << false << "0" << QStringList{"a"} << false;
        QTest::newRow("01 is no conference") << "01$*@0$*@a" << false << "0" << QStringList{"a"} << false;
        QTest::newRow("two fields") << "1$*@5" << true << "5" << QStringList{} << false;
        QTest::newRow("one field") << "1" << true << "" << QStringList{} << false;
        QTest::newRow("empty") << "" << false << "" << QStringList{} << false;
    }
    void chatRecordText()
    {
        QFETCH(QString, text);
        QFETCH(bool, conference);
        QFETCH(QString, chatId);
        QFETCH(QStringList, participants);
        QFETCH(bool, roundTrip);
        const ChatInfo info = ChatInfo::FromText(text);
        QCOMPARE(info.IsConference, conference);
        QCOMPARE(info.ChatId, chatId);
        QCOMPARE(info.Participants, participants);
        if (roundTrip)
            QCOMPARE(info.ToText(), text);
    }

    void recordsSurviveTheirTextForm()
    {
        for (const ChatInfo &r : {ChatInfo{"0", {"me", "alice@10.0.0.1", "10.0.0.7"}, true}, ChatInfo{"x", {"me"}, false}})
            QCOMPARE(ChatInfo::FromText(ChatInfo::ToText(r.ChatId, r.Participants, r.IsConference)), r);
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        const QString smile = "<img src=\":/ORVI/Images/smileyface.png\">";
        QTest::newRow("plain") << "hello" << "hello";
        QTest::newRow("only blanks") << "   " << "";
        // Blanks, line breaks and tabs are trimmed at the end alone, because leading blanks belong
        // to what was typed.
        QTest::newRow("trailing blanks and breaks go, leading stay") << "  hi \n\t " << "  hi";
        QTest::newRow("a tag shows as text") << "<b>x</b>" << "&lt;b&gt;x&lt;/b&gt;";
        QTest::newRow("smiley between letters") << "a:)b" << "a" + smile + "b";
        QTest::newRow("every smiley") << ":) :( :D :P :| :O"
                                      << smile + " <img src=\":/ORVI/Images/sadface.png\"> "
                                                 "<img src=\":/ORVI/Images/laughface.png\"> "
                                                 "<img src=\":/ORVI/Images/naughtyface.png\"> "
                                                 "<img src=\":/ORVI/Images/nosayface.png\"> "
                                                 "<img src=\":/ORVI/Images/wonderface.png\">";
        QTest::newRow("nose and blank stay text") << ":-) : )" << ":-) : )";
        QTest::newRow("lower case stays text") << ":d :p :o" << ":d :p :o";
        // Escaping has to run before the smileys are replaced; the other way round, the "<img"
        // tags just put in would be escaped and show as text.
        QTest::newRow("escaped before smileys") << ":>" << ":&gt;";
    }
    void shownText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(ChatMessage::ShownText(typed), shown);
    }

    // The font text has six fields parted by "*": three flags, the third being italic, then
    // family, point size and weight. The weight reaches the tag unchanged, 75 staying 75.
    void fontTag_data()
    {
        QTest::addColumn<QString>("fontText");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("tag");
        QTest::newRow("default") << "0*0*0*MS Shell Dlg 2*8*50" << "#000000"
                                 << "<FONT  style=\"font-family:MS Shell Dlg 2;font-size:8pt;font-weight:50;"
                                    "font-style: normal;color:#000000;\">";
        QTest::newRow("underlined, struck, italic, bold")
            << "1*1*1*Arial*12*75" << "red"
            << "<FONT  style=\"font-family:Arial;font-size:12pt;font-weight:75;font-style: italic;"
               "text-decoration: line-through;text-decoration: underline;color:red;\">";
        // Two fields instead of six discard the whole font text, so not even "Arial" or 12 is
        // kept. The colour is a separate argument and still applies.
        QTest::newRow("malformed gives the default") << "Arial*12" << "#123456"
                                                     << "<FONT  style=\"font-family:MS Shell Dlg 2;font-size:8pt;"
                                                        "font-weight:50;font-style: normal;color:#123456;\">";
    }
    void fontTag()
    {
        QFETCH(QString, fontText);
        QFETCH(QString, color);
        QFETCH(QString, tag);
        QCOMPARE(ChatMessage::FontTag(ChatMessage::FontOf(fontText), color), tag);
    }

    void messageBlock()
    {
        // The name is cut at the bracket but keeps the blank before it. Block adds " says" with
        // its own blank, hence the two blanks in "Ann  says".
        QCOMPARE(ChatMessage::SenderName("Demo Operator (DEMO-STATION)"), QString("Demo Operator "));
        QCOMPARE(ChatMessage::SenderName("(DEMO)"), QString(""));
        QCOMPARE(ChatMessage::SenderName("Solo"), QString("Solo"));
        // The marker brings its own FONT element, which closes inside the message's one, so the
        // red ends before the outer closing tag.
        QCOMPARE(ChatMessage::Block("Ann ", "09:05:01", "<FONT>", "hi", ChatMessage::PrivateMarker),
                 QString("<html><body><table  width='100%' border='0' bgcolor='#E1E1E1'><tr><td>Ann  says</td>"
                         "<td align='right'>09:05:01</td></tr></table><FONT>hi<FONT COLOR=red> [Private Message] "
                         "</FONT></FONT></body></html>"));
    }

    void sizeTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("scaled");
        QTest::addColumn<QString>("inBytes");
        // The casts are needed: a row's value must have exactly its column's type, and a bare 0
        // would be an int.
        QTest::newRow("0") << qint64(0) << "File Size : 0 bytes." << "File Size : 0 bytes.";
        QTest::newRow("500") << qint64(500) << "File Size : 500 bytes." << "File Size : 500 bytes.";
        QTest::newRow("1023") << qint64(1023) << "File Size : 1023 bytes." << "File Size : 1023 bytes.";
        QTest::newRow("1024") << qint64(1024) << "File Size : 1 KB." << "File Size : 1024 bytes.";
        QTest::newRow("1536") << qint64(1536) << "File Size : 1.5 KB." << "File Size : 1536 bytes.";
        // The unit is chosen before rounding: 1048575 is below 1048576 and stays in KB, and
        // 1023.999 at six significant digits becomes 1024.
        QTest::newRow("1048575") << qint64(1048575) << "File Size : 1024 KB." << "File Size : 1048575 bytes.";
        QTest::newRow("1048576") << qint64(1048576) << "File Size : 1 MB." << "File Size : 1048576 bytes.";
        QTest::newRow("5000000") << qint64(5000000) << "File Size : 4.76837 MB." << "File Size : 5000000 bytes.";
        QTest::newRow("3221225472") << qint64(3221225472) << "File Size : 3 GB." << "File Size : 3221225472 bytes.";
        // Needs 64 bits all the way through: cut to 32 bits, 5000000000 would become 705032704 and
        // show in MB.
        QTest::newRow("over 4 GB") << qint64(5000000000) << "File Size : 4.65661 GB." << "File Size : 5000000000 bytes.";
    }
    void sizeTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, scaled);
        QFETCH(QString, inBytes);
        QCOMPARE(FileOffer::ScaledSizeText(bytes), scaled);
        QCOMPARE(FileOffer::ByteSizeText(bytes), inBytes);
    }
};

QTEST_MAIN(TstChatTexts)
#include "tst_chat_texts.moc"
