#include <QtTest>

#include "ChatKit.h"
#include "ScriptedDialogs.h"
#include "ShownTip.h"

#include "AcceptanceFrame.h"
#include "CallPage.h"
#include "CallRules.h"
#include "ViewState.h"
#include "WidgetStyles.h"

#include <QLabel>
#include <QPainter>

// The chat area of a signed-in console: a chat opened from a contact row, reused
// for the same members, its tabs selected and closed in any order, members
// added through the phonebook and dropped from their tiles, and the chat of a
// conference call.
class TstChatArea : public QObject
{
    Q_OBJECT

    // A tile drawn as it shows, with or without its name on top.
    static QImage Drawn(QWidget *tile, QWidget *name, bool withName)
    {
        QImage image(tile->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        tile->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        for (QWidget *part : tile->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (part->isVisible() && (withName || part != name))
                part->render(&p, part->pos(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The pixels of a tile's name: how many of its letters' pixels stand apart
    // from what the tile shows under them by a third of the range of lightness
    // at least, and how many there are.
    static std::pair<int, int> NameContrast(QWidget *tile, QWidget *name)
    {
        const QImage shown = Drawn(tile, name, true), under = Drawn(tile, name, false);
        const QRect area = name->geometry() & tile->rect();
        int apart = 0, letters = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const int change = qAbs(qGray(shown.pixel(x, y)) - qGray(under.pixel(x, y)));
                letters += change > 0 ? 1 : 0;
                apart += change >= 85 ? 1 : 0;
            }
        }
        return {apart, letters};
    }
    TestEnv env;
    std::unique_ptr<ChatBench> cb;

    // Chats opened from the rows' chat buttons, one per name, in order.
    void openChats(const QStringList &names)
    {
        for (const QString &name : names)
            cb->chatWith(name);
    }

private slots:
    void init()
    {
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith());
    }
    void cleanup() { cb.reset(); }

    // A row's chat button opens a chat of the operator and that contact and makes
    // it current; the same button again only marks the open chat.
    void chatButtonOpensOneChatPerMembers()
    {
        MainScreen *w = cb->w;
        const int narrow = w->width();
        cb->chatWith("Alice Archer");
        QCOMPARE(ChatBench::tabCount(), 1);
        QCOMPARE(ChatBench::info(0), (ChatInfo{"0", {"demo-user", "alice"}, true}));
        QCOMPARE(ChatBench::tab(0)->text(), QString("Chat 1"));
        QCOMPARE(ChatBench::tab(0)->toolTip(), QString("demo-user alice "));
        QCOMPARE(w->width(), narrow + 365);
        QVERIFY(g_MainForm.chatsTable->isVisible() && g_MainForm.chatAreaStackedWidget->isVisible());
        ChatPage *page = ChatBench::currentPage();
        QCOMPARE(page, ChatBench::page(0));
        QCOMPARE(ChatBench::tileNames(page), QStringList{"alice"});
        QVERIFY(page->AddParticipantButton && ChatBench::dropButtonOf(page, "alice"));
        QToolButton common;   // the console's one tool button look
        ApplyToolButtonStyle(&common);
        QCOMPARE(page->AddParticipantButton->styleSheet(), common.styleSheet());
        QCOMPARE(page->InputBox->property("SIPID").toString(), QString("-1"));
        QVERIFY(!cb->rowOf("Alice Archer").chatCheckBox->isChecked());

        cb->chatWith("Bob Baker");
        QCOMPARE(ChatBench::tabCount(), 2);
        QCOMPARE(w->width(), narrow + 365);   // only the first chat widens the window
        QCOMPARE(ChatArea::CurrentChatIndex, 1);

        cb->chatWith("Alice Archer");
        QCOMPARE(ChatBench::tabCount(), 2);
        QCOMPARE(ChatArea::CurrentChatIndex, 1);   // found, marked, not made current
        QCOMPARE(ChatBench::tab(0)->styleSheet(), QString::fromLatin1(ChatArea::SelectedTabLook));
        QCOMPARE(ChatBench::currentPage(), ChatBench::page(1));
        QCOMPARE(ChatArea::ConferenceChatRecords.size(), 2);
        QVERIFY(ChatBench::consistent());
    }

    // The members are compared as a set: picking Bob and then Alice finds the
    // chat of Alice and Bob; a chat of more members is another chat.
    void membersAreComparedAsASet()
    {
        cb->chatWith("Alice Archer");
        // Bob joins through the phonebook's add-to-chat mode.
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        QVERIFY(g_MainForm.addToChatApplyTb->isVisibleTo(cb->w));
        QVERIFY(cb->rowOf("Alice Archer").chatCheckBox->isChecked());
        QVERIFY(!cb->rowOf("Alice Archer").chatCheckBox->isEnabled());
        QVERIFY(cb->rowOf("Bob Baker").chatCheckBox->isEnabled());
        cb->tickChat("Bob Baker");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        QCOMPARE(ChatBench::info(0).Participants, (QStringList{"demo-user", "alice", "bob"}));
        QCOMPARE(ChatBench::tileNames(ChatBench::page(0)), (QStringList{"alice", "bob"}));
        QVERIFY(!g_MainForm.addToChatApplyTb->isVisibleTo(cb->w));
        QVERIFY(cb->rowOf("Bob Baker").chatCheckBox->isEnabled());   // the mode has ended

        // Bob and Alice ticked, then Actions > Chat: the open chat is found.
        cb->tickChat("Bob Baker");
        cb->tickChat("Alice Archer");
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "Chat"));
        QCOMPARE(ChatBench::tabCount(), 1);
        QVERIFY(!cb->rowOf("Bob Baker").chatCheckBox->isChecked());

        // Alice alone is another chat.
        cb->chatWith("Alice Archer");
        QCOMPARE(ChatBench::tabCount(), 2);
        QVERIFY(ChatBench::consistent());
    }

    // Closing tabs in any order keeps the count, the current index, the tab
    // numbers and the pages in step.
    void tabsCloseInAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("closes");   // the tab selected before each close; -1: none selected
        QTest::addColumn<QList<int>>("currents"); // CurrentChatIndex after each close
        QTest::addColumn<QStringList>("left");    // captions left at the end
        QTest::newRow("newest each time") << QList<int>{-1, -1, -1} << QList<int>{1, 0, -1} << QStringList{};
        QTest::newRow("middle of three selects its left") << QList<int>{1} << QList<int>{0} << QStringList{"Chat 1", "Chat 3"};
        QTest::newRow("first shows the new first") << QList<int>{0, 0} << QList<int>{0, 0} << QStringList{"Chat 3"};
        QTest::newRow("first, last, middle") << QList<int>{0, 1, 0} << QList<int>{0, 0, -1} << QStringList{};
    }
    void tabsCloseInAnyOrder()
    {
        QFETCH(QList<int>, closes);
        QFETCH(QList<int>, currents);
        QFETCH(QStringList, left);
        const int narrow = cb->w->width();
        openChats({"Alice Archer", "Bob Baker", "Carol Cole"});
        QCOMPARE(cb->w->width(), narrow + 365);
        QVERIFY(ChatBench::consistent());
        for (int i = 0; i < closes.size(); ++i) {
            if (closes[i] >= 0)
                ChatBench::selectTab(closes[i]);
            ChatBench::closeCurrentChat();
            QCOMPARE(ChatArea::CurrentChatIndex, currents[i]);
            QVERIFY2(ChatBench::consistent(), qPrintable(QString("after close %1").arg(i)));
            if (ChatBench::tabCount() > 0)
                QCOMPARE(ChatBench::currentPage(), ChatBench::page(ChatArea::CurrentChatIndex));
        }
        QStringList captions;
        for (int c = 0; c < ChatBench::tabCount(); ++c)
            captions << ChatBench::tab(c)->text();
        QCOMPARE(captions, left);
        if (left.isEmpty()) {
            QVERIFY(!g_MainForm.chatsTable->isVisibleTo(cb->w));
            QCOMPARE(cb->w->width(), (narrow + 365) / 2);
            QCOMPARE(ChatArea::ChatTabCounter, 0);
            // Closing with no chat open changes nothing.
            ChatBench::closeCurrentChat();
            QVERIFY(ChatBench::consistent());
        }
    }

    // Captions count on across closes and start again once every chat closed;
    // the first chat left after closing the first has the plain tab look.
    void captionsAndLooks()
    {
        openChats({"Alice Archer", "Bob Baker"});
        ChatBench::selectTab(0);
        QCOMPARE(ChatBench::tab(0)->styleSheet(), QString::fromLatin1(ChatArea::SelectedTabLook));
        QCOMPARE(ChatBench::tab(1)->styleSheet(), QString::fromLatin1(ChatArea::NormalTabLook));
        QCOMPARE(PhoneAreaView, 0);
        ChatBench::closeCurrentChat();
        QCOMPARE(ChatBench::tab(0)->styleSheet(), QString::fromLatin1(ChatArea::NormalTabLook));
        cb->chatWith("Carol Cole");
        QCOMPARE(ChatBench::tab(1)->text(), QString("Chat 3"));
        ChatBench::closeCurrentChat();
        ChatBench::closeCurrentChat();
        cb->chatWith("Dave Dunn");
        QCOMPARE(ChatBench::tab(0)->text(), QString("Chat 1"));
        // A press on the strip outside any tab selects chat 0.
        cb->chatWith("Alice Archer");
        g_MainForm.chatsTable->setColumnCount(3);   // an empty cell to press on
        QTest::mouseClick(g_MainForm.chatsTable->viewport(), Qt::LeftButton, {},
                          g_MainForm.chatsTable->visualRect(g_MainForm.chatsTable->model()->index(0, 2)).center());
        QCOMPARE(ChatArea::CurrentChatIndex, 0);
        QCOMPARE(ChatBench::currentPage(), ChatBench::page(0));
    }

    // Choosing a chat takes the current look off the call line's tab; closing a
    // chat forgets which tab had it.
    void callTabLosesItsMark()
    {
        MainScreen *w = cb->w;
        openChats({"Alice Archer", "Bob Baker"});
        QLabel lineTab;
        const auto mark = [&] {
            lineTab.setStyleSheet(QString::fromLatin1(CallRules::CurrentTabStyle));
            w->Calls.CurrentCallTab = &lineTab;
        };
        mark();
        ChatBench::selectTab(0);
        QCOMPARE(lineTab.styleSheet(), QString::fromLatin1(CallRules::OtherTabStyle));
        QCOMPARE(PhoneAreaView, 0);
        mark();
        ChatBench::closeCurrentChat();
        QVERIFY(!w->Calls.CurrentCallTab);
        mark();
        ChatBench::closeCurrentChat();   // the last one
        QVERIFY(!w->Calls.CurrentCallTab);
    }

    // Choosing a chat stops the chat header's blink and forgets the unread chat.
    void choosingAChatStopsTheBlink()
    {
        MainScreen *w = cb->w;
        openChats({"Alice Archer", "Bob Baker"});
        QVERIFY(w->SignalMessageTimer);
        w->SignalMessageTimer->start(60000);   // as if something had started it
        UnreadChatColumn = 1;
        ChatBench::selectTab(0);
        QVERIFY(!w->SignalMessageTimer->isActive());
        QCOMPARE(UnreadChatColumn, -1);
    }

    // Signing out with chats open gives the window back its width without them.
    void logoutNarrowsTheWindow()
    {
        MainScreen *w = cb->w;
        const int narrow = w->width();
        openChats({"Alice Archer", "Bob Baker"});
        QCOMPARE(w->width(), narrow + 365);
        QVERIFY(PhonebookBench::choose(w->qMenuORVI, "LogOut"));
        QTRY_COMPARE(LoginState.load(), 0);
        QCOMPARE(w->width(), narrow);
        QCOMPARE(ChatBench::tabCount(), 0);
        QVERIFY(!g_MainForm.chatsTable->isVisibleTo(w));
    }

    // A dropped member's tile goes and the record is rebuilt from the tiles;
    // dropping the last other member closes the chat.
    void droppingMembers()
    {
        cb->chatWith("Alice Archer");
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        cb->tickChat("Bob Baker");
        cb->tickChat("Carol Cole");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        ChatPage *page = ChatBench::page(0);
        QCOMPARE(ChatBench::tileNames(page), (QStringList{"alice", "bob", "carol"}));

        QTest::mouseClick(ChatBench::dropButtonOf(page, "alice"), Qt::LeftButton);
        QTRY_COMPARE(ChatBench::tileNames(page), (QStringList{"bob", "carol"}));
        QCOMPARE(ChatBench::info(0).Participants, (QStringList{"demo-user", "bob", "carol"}));
        QTest::mouseClick(ChatBench::dropButtonOf(page, "carol"), Qt::LeftButton);
        QTRY_COMPARE(ChatBench::tileNames(page), QStringList{"bob"});

        QPointer<ChatPage> closing(page);
        QTest::mouseClick(ChatBench::dropButtonOf(page, "bob"), Qt::LeftButton);
        QCOMPARE(ChatBench::tabCount(), 0);
        QTRY_VERIFY(!closing);
        QVERIFY(ChatBench::consistent());
    }

    // Membership changes stay in the chat they were made in, although every chat
    // has the chat ID "0".
    void addingChangesOnlyTheCurrentChat()
    {
        openChats({"Alice Archer", "Bob Baker"});
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        cb->tickChat("Carol Cole");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        QCOMPARE(ChatBench::info(1).Participants, (QStringList{"demo-user", "bob", "carol"}));
        QCOMPARE(ChatBench::info(0).Participants, (QStringList{"demo-user", "alice"}));
        QCOMPARE(ChatBench::tileNames(ChatBench::page(0)), QStringList{"alice"});
        QTest::mouseClick(ChatBench::dropButtonOf(ChatBench::page(1), "carol"), Qt::LeftButton);
        QCOMPARE(ChatBench::info(0).Participants, (QStringList{"demo-user", "alice"}));
    }

    // A tile shows the contact's picture and name, a name longer than six
    // characters cut to five and ".."; an ID the phonebook lacks is "Anonymous".
    void participantTiles()
    {
        // Only the first own (or empty) entry goes: an empty one before the own ID
        // leaves the own ID a tile.
        ChatPage page(cb->w, {"", "demo-user", "alice", "stranger"}, false);
        QCOMPARE(ChatBench::tileNames(&page), (QStringList{"demo-user", "alice", "stranger"}));
        QVERIFY(!page.AddParticipantButton);
        QVERIFY(page.findChildren<QToolButton *>("DropParticipantButton").isEmpty());
        QStringList shown, tips;
        for (int r = 0; r < page.ParticipantsTable->rowCount(); ++r) {
            const QList<QLabel *> labels = page.ParticipantsTable->cellWidget(r, 0)->findChildren<QLabel *>();
            shown << labels.last()->text();
            tips << labels.last()->toolTip();
        }
        QCOMPARE(shown, (QStringList{"Anony..", "Alice..", "Anony.."}));
        QCOMPARE(tips, (QStringList{"Anonymous", "Alice Archer", "Anonymous"}));
    }

    // The tips of a member's tile (its picture, its name, its drop button) show
    // the member's name or ID readably: the tile's own looks stay with the tile.
    void tileTipsReadable_data()
    {
        QTest::addColumn<int>("part");
        QTest::newRow("picture") << 0;
        QTest::newRow("name") << 1;
        QTest::newRow("drop button") << 2;
    }
    void tileTipsReadable()
    {
        QFETCH(int, part);
        cb->chatWith("Alice Archer");
        ChatPage *page = ChatBench::currentPage();
        const QList<QLabel *> labels = page->ParticipantsTable->cellWidget(0, 0)->findChildren<QLabel *>();
        QWidget *target = part < 2 ? static_cast<QWidget *>(labels.at(part)) : ChatBench::dropButtonOf(page, "alice");
        QTRY_VERIFY(target->isVisible());
        QWidget *tip = ShowTipOf(target);
        QVERIFY(tip);
        QCOMPARE(static_cast<QLabel *>(tip)->text(), part < 2 ? QString("Alice Archer") : QString("alice"));
        QVERIFY2(ReadablePixels(tip) >= 20, qPrintable(QString::number(ReadablePixels(tip))));
    }

    // Every member's tile shows the name readably on its dark band, the first
    // member's and those added with "+ Add to Chat" alike: the white letters of
    // the name stand apart from what the tile shows under them.
    void tileNamesReadable()
    {
        cb->chatWith("Alice Archer");
        ChatPage *page = ChatBench::currentPage();
        QTest::mouseClick(page->AddParticipantButton, Qt::LeftButton);
        cb->tickChat("Bob Baker");
        cb->tickChat("Carol Cole");
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        QCOMPARE(ChatBench::tileNames(page), (QStringList{"alice", "bob", "carol"}));
        QStringList unreadable;
        for (int r = 0; r < page->ParticipantsTable->rowCount(); ++r) {
            QWidget *tile = page->ParticipantsTable->cellWidget(r, 0);
            QTRY_VERIFY(tile->isVisible());
            auto *name = tile->findChildren<QLabel *>().last();
            const auto [apart, letters] = NameContrast(tile, name);
            if (letters < 20 || apart * 3 < letters)
                unreadable << QString("%1: %2 of %3").arg(name->text()).arg(apart).arg(letters);
        }
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join(", ")));
    }

    // Adding through the phonebook takes at most 31 others: beyond that every
    // tick goes and nobody is added.
    void addToChatLimit()
    {
        cb.reset();
        cb = std::make_unique<ChatBench>();
        QList<QPair<QString, QString>> studios;
        for (int i = 1; i <= 29; ++i)
            studios << qMakePair(QString("S%1").arg(i), QString("10.0.1.%1").arg(i));
        QVERIFY(cb->signInWith(studios));
        cb->chatWith("Alice Archer");
        QTest::mouseClick(ChatBench::currentPage()->AddParticipantButton, Qt::LeftButton);
        // Ticking stops at the chat's limit of 31 with a message.
        ScriptedDialogs dialogs;
        for (const PhonebookRowWidgets &row : cb->w->PhonebookRows) {
            if (row.chatCheckBox->isEnabled())
                ChatBench::toggle(row.chatCheckBox);
        }
        QCOMPARE(cb->w->PhonebookRows.size(), 33);
        QVERIFY2(dialogs.texts().contains("Can not add more than 31 participants in a chat."),
                 qPrintable(dialogs.texts().join(" | ")));
        int ticked = 0;
        for (const PhonebookRowWidgets &row : cb->w->PhonebookRows)
            ticked += row.chatCheckBox->isChecked() ? 1 : 0;
        QCOMPARE(ticked, 31);
        QTest::mouseClick(g_MainForm.addToChatApplyTb, Qt::LeftButton);
        // The chat's own member and the 31 ticked contacts, Alice among them once.
        const QStringList members = ChatBench::info(0).Participants;
        QCOMPARE(members.size(), 32);
        QCOMPARE(members.mid(0, 3), (QStringList{"demo-user", "alice", "bob"}));
        for (const PhonebookRowWidgets &row : cb->w->PhonebookRows)
            QVERIFY(!row.chatCheckBox->isChecked());
    }

    // A conference call with several chat contacts opens a chat of its people tied
    // to its page; the chat start that follows for the same contacts only marks it.
    void chatOfAConferenceCall()
    {
        MainScreen *w = cb->w;
        ScriptedDialogs dialogs;
        // Without a running call nothing opens.
        w->StartConferenceChatViaConfCall("-1");
        QCOMPARE(ChatBench::tabCount(), 0);
        cb->reportPresence("alice$1$0#bob$1$0#carol$1$0#dave$1$0");
        QTRY_VERIFY(LoginBench::presenceOf(w, "alice") == 1 && LoginBench::presenceOf(w, "bob") == 1);
        // The boxes as the selection modes leave them: enabled, then ticked (a
        // tick may tick a coupled box along).
        for (const char *name : {"Alice Archer", "Bob Baker"}) {
            for (QCheckBox *box : {cb->rowOf(name).callCheckBox, cb->rowOf(name).chatCheckBox}) {
                box->setEnabled(true);
                if (!box->isChecked())
                    ChatBench::toggle(box);
            }
        }
        for (const char *name : {"Alice Archer", "Bob Baker"})
            QVERIFY(cb->rowOf(name).callCheckBox->isChecked() && cb->rowOf(name).chatCheckBox->isChecked());
        QTest::mouseClick(g_MainForm.connectTb, Qt::LeftButton);

        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(w->Calls.CallLineCount, 1);
        auto *callPage = qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget());
        QVERIFY(callPage);
        QCOMPARE(ChatBench::tabCount(), 1);
        QCOMPARE(ChatBench::info(0), (ChatInfo{"0", {"demo-user", "alice", "bob"}, true}));
        QCOMPARE(callPage->property("ChatConferenceID").toString(), QString("0"));
        QCOMPARE(ChatBench::tab(0)->styleSheet(), QString::fromLatin1(ChatArea::SelectedTabLook));
        QCOMPARE(ChatBench::page(0)->InputBox->property("SIPID").toString(), QString("-1"));
        QVERIFY(ChatBench::consistent());
        for (const char *name : {"Alice Archer", "Bob Baker"})
            QVERIFY(!cb->rowOf(name).chatCheckBox->isChecked() && !cb->rowOf(name).callCheckBox->isChecked());
    }

    // The chat of a conference's people already open: the conference's chat
    // start only marks it and ties nothing to the page.
    void conferenceChatAlreadyOpen()
    {
        MainScreen *w = cb->w;
        ScriptedDialogs dialogs;
        // A call from Alice answered as host station: a conference with her record.
        AcceptanceFrame *frame = g_MainForm.pAcceptanceFrame;
        w->Calls.PendingIncomingKind = 1;
        w->Calls.PendingCallerIndex = cb->row("Alice Archer");
        frame->show();
        QTest::mouseClick(frame->HostStationChoice(), Qt::LeftButton);
        QTest::mouseClick(frame->AcceptButton(), Qt::LeftButton);
        QTRY_COMPARE(w->Calls.ConferenceRecords.size(), 1);
        auto *callPage = qobject_cast<CallPage *>(g_MainForm.phoneAreaStackWidget->currentWidget());
        QVERIFY(callPage);
        cb->chatWith("Alice Archer");
        QCOMPARE(ChatBench::tabCount(), 1);

        w->StartConferenceChatViaConfCall("-1");   // as the connect action runs it
        QCOMPARE(ChatBench::tabCount(), 1);
        QCOMPARE(ChatBench::tab(0)->styleSheet(), QString::fromLatin1(ChatArea::MarkedTabLook));
        QCOMPARE(callPage->property("ChatConferenceID").toInt(), -1);
        QCOMPARE(ChatBench::page(0)->InputBox->property("SIPID").toString(), QString("-1"));
    }
};

QTEST_MAIN(TstChatArea)
#include "tst_chat_area.moc"
