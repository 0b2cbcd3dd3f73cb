#include <QtTest>

#include "ChatKit.h"

#include <QMenu>
#include <QTextBrowser>
#include <QTimer>

// Messages typed into a chat and sent with Return or the enter button: shown in
// the conversation with the sender, the time, the chat font and colour and the
// smileys, and nothing else; the input boxes follow the chat font setting; the
// text boxes' menu offers "Send File".
class TstChatMessages : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<ChatBench> cb;

    static QTextEdit *input() { return ChatBench::currentPage()->InputBox; }
    static QTextBrowser *view() { return ChatBench::currentPage()->MessageView; }
    static void type(const QString &text) { QTest::keyClicks(input(), text); }
    static void pressReturn(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(input(), Qt::Key_Return, modifiers);
    }

    // Chooses the entry of the menu that pops up next, the way the keyboard does.
    static void chooseInNextPopup(const QString &text, bool *found)
    {
        QTimer::singleShot(0, [text, found] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction *a : menu->actions()) {
                if (a->text() == text) {
                    *found = true;
                    menu->setActiveAction(a);
                }
            }
            QTest::keyClick(menu, *found ? Qt::Key_Return : Qt::Key_Escape);
        });
    }

private slots:
    void init()
    {
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith());
        cb->chatWith("Alice Archer");
        QVERIFY(ChatBench::currentPage());
    }
    void cleanup() { cb.reset(); }

    void returnSendsTheTypedLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("shown");        // the conversation's text after the header
        QTest::addColumn<QStringList>("images");   // pictures in the conversation
        QTest::newRow("plain") << "good morning" << int(Qt::NoModifier) << "good morning" << QStringList{};
        QTest::newRow("Shift+Return sends too") << "take two" << int(Qt::ShiftModifier) << "take two" << QStringList{};
        QTest::newRow("trailing blanks go") << "  ready   " << int(Qt::NoModifier) << "  ready" << QStringList{};
        QTest::newRow("a typed tag stays text") << "<b>loud</b>" << int(Qt::NoModifier) << "<b>loud</b>" << QStringList{};
        QTest::newRow("smileys become pictures")
            << "on air :) ok :D" << int(Qt::NoModifier) << "on air \xef\xbf\xbc ok \xef\xbf\xbc"
            << QStringList{":/ORVI/Images/smileyface.png", ":/ORVI/Images/laughface.png"};
    }
    void returnSendsTheTypedLine()
    {
        QFETCH(QString, typed);
        QFETCH(int, modifiers);
        QFETCH(QString, shown);
        QFETCH(QStringList, images);
        type(typed);
        pressReturn(Qt::KeyboardModifiers(modifiers));
        const QString text = view()->toPlainText();
        // The grey header (sender, time at the right), then the text.
        const QRegularExpression message("^\\s*Demo Operator  says\\n\\d\\d:\\d\\d:\\d\\d\\n(.*)$",
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = message.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        QCOMPARE(m.captured(1), shown);
        const QString html = view()->toHtml();
        for (const QString &image : images)
            QVERIFY2(html.contains("src=\"" + image + "\""), qPrintable(html));
        QVERIFY(html.contains("MS Shell Dlg 2"));
        QVERIFY(input()->toPlainText().isEmpty());
        QVERIFY(!input()->toPlainText().contains('\n'));
        QVERIFY(ChatPageOpen);
    }

    // Earlier messages stay; the enter button sends like Return; blanks only
    // show nothing and stay in the box.
    void conversationGrows()
    {
        type("one");
        pressReturn();
        type("   ");
        pressReturn();
        QCOMPARE(input()->toPlainText(), QString("   "));
        input()->clear();
        type("two");
        QTest::mouseClick(ChatBench::currentPage()->findChild<QToolButton *>("EnterButton"), Qt::LeftButton);
        const QString text = view()->toPlainText();
        QCOMPARE(text.count("says"), 2);
        QVERIFY(text.indexOf("one") < text.indexOf("two"));
    }

    // A message to one participant ends in "[Private Message]"; the next one goes
    // to the whole chat again.
    void privateMessageMarker()
    {
        input()->setProperty("SIPID", "alice");   // as a private message is started
        type("psst");
        pressReturn();
        QVERIFY(view()->toPlainText().endsWith("psst [Private Message] "));
        QCOMPARE(input()->property("SIPID").toString(), QString("-1"));
        type("all");
        pressReturn();
        QVERIFY(view()->toPlainText().endsWith("all"));
    }

    // A changed chat font and colour reach every open chat's input box at once;
    // shown messages keep theirs.
    void chatFormatFollowsTheSettings()
    {
        type("before");
        pressReturn();
        cb->chatWith("Bob Baker");
        cb->w->m_strChatFont = "0*0*1*Courier*14*75";
        cb->w->m_strChatColor = "#aa0000";
        cb->w->ChangeChatFormat();   // as the settings save does
        for (int c = 0; c < 2; ++c) {
            QTextEdit *box = ChatBench::page(c)->InputBox;
            QCOMPARE(box->currentCharFormat().font().family(), QString("Courier"));
            QCOMPARE(box->currentCharFormat().font().pointSize(), 14);
            QVERIFY(box->currentCharFormat().font().italic());
            QCOMPARE(box->styleSheet(), QString("border:0px;background-color: #faf6ef;color:#aa0000;"));
        }
        QVERIFY(ChatBench::page(0)->MessageView->toHtml().contains("MS Shell Dlg 2"));
    }

    // The text boxes' own menu ends in "Send File"; under a server sign-in it
    // stops at the network check, before any file dialog.
    void contextMenuSendFile()
    {
        ScriptedDialogs dialogs;
        bool found = false;
        chooseInNextPopup("Send File", &found);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(input()->viewport(), &menu);
        QTRY_VERIFY(found);
        QCOMPARE(dialogs.texts(), QStringList{"N/W Error : File Transfer will not continue."});
    }
};

QTEST_MAIN(TstChatMessages)
#include "tst_chat_messages.moc"
