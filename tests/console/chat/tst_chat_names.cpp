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

    // A member's ID that holds "&" makes no key of the drop button on its tile:
    // Alt and the letter after it, typed in the input box, drop nobody. The
    // button itself still drops that member.
    void anIdMakesNoKey()
    {
        ChatBench cb;
        QByteArray data = cb.bench->demo.loginData();
        QVERIFY(data.contains("alice$Alice$Archer$"));
        data.replace("alice$Alice$Archer$", "bo&b$Alice$Archer$");
        cb.engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(cb.signInWith());
        cb.chatWith("Alice Archer");
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        cb.tickChat("Carol Cole");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        ChatPage *page = ChatBench::currentPage();
        QCOMPARE(ChatBench::tileNames(page), (QStringList{"bo&b", "carol"}));

        cb.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(cb.w));
        page->InputBox->setFocus();
        QToolButton *drop = ChatBench::dropButtonOf(page, "bo&b");
        QVERIFY(drop);
        // A key a button takes presses it down at once (the click follows when it
        // comes up again).
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
            QTest::keyClick(page->InputBox, Qt::Key_B, modifiers);
            QVERIFY(!drop->isDown());
        }
        QCOMPARE(ChatBench::tileNames(page), (QStringList{"bo&b", "carol"}));
        QCOMPARE(ChatBench::info(0).Participants.mid(1), (QStringList{"bo&b", "carol"}));

        QTest::mouseClick(ChatBench::dropButtonOf(page, "bo&b"), Qt::LeftButton);
        QTRY_COMPARE(ChatBench::tileNames(page), QStringList{"carol"});
        QCOMPARE(ChatBench::info(0).Participants.mid(1), QStringList{"carol"});
    }
};

QTEST_MAIN(TstChatNames)
#include "tst_chat_names.moc"
