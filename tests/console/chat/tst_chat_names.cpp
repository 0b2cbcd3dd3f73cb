#include <QtTest>

#include "ChatKit.h"
#include "ShownText.h"

#include <QLabel>
#include <QTextBrowser>

// Names in a chat come from the engine (other users' names and ids, the
// operator's own name): the tab, the tiles and the header of a message show
// them as written, tags and all.
class TstChatNames : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    void namesShownAsWritten()
    {
        const QString alice = "<b>Alice</b> Archer<!--";
        ChatBench cb;
        QByteArray data = cb.bench->demo.loginData();
        for (const QByteArray &part : {QByteArray("$Demo$Operator$"), QByteArray("alice$Alice$Archer$")})
            QVERIFY(data.contains(part));
        data.replace("$Demo$Operator$", "$<i>Demo</i>$Operator<!--$");
        data.replace("alice$Alice$Archer$", "<u>alice</u>$<b>Alice</b>$Archer<!--$");
        cb.engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(cb.signInWith());
        cb.chatWith(alice);
        ChatPage *page = ChatBench::currentPage();
        QVERIFY(page);

        const QString tabTip = ShownText(ChatBench::tab(0)->toolTip());
        QVERIFY2(tabTip.endsWith(" <u>alice</u> "), qPrintable(tabTip));
        QWidget *tile = page->ParticipantsTable->cellWidget(0, 0);
        QVERIFY(tile);
        QStringList names, tips;
        for (QLabel *label : tile->findChildren<QLabel *>()) {
            if (label->pixmap(Qt::ReturnByValue).isNull())
                names << ShownText(label);
            tips << ShownText(label->toolTip());
        }
        QCOMPARE(names, QStringList{"<b>Al.."});
        QCOMPARE(tips, (QStringList{alice, alice}));
        QCOMPARE(ShownText(ChatBench::dropButtonOf(page, "<u>alice</u>")->toolTip()), QString("<u>alice</u>"));

        QTest::keyClicks(page->InputBox, "hello");
        QTest::keyClick(page->InputBox, Qt::Key_Return);
        const QString conversation = page->MessageView->toPlainText().simplified();
        QVERIFY2(conversation.contains("<i>Demo</i> Operator<!-- says"), qPrintable(conversation));
        QVERIFY2(conversation.contains("hello"), qPrintable(conversation));
    }
};

QTEST_MAIN(TstChatNames)
#include "tst_chat_names.moc"
