#pragma once
#include "../contacts/PhonebookKit.h"

#include "ChatArea.h"
#include "ChatPage.h"
#include "ContactRowWidgets.h"
#include "FileTransferDialog.h"
#include "ShownText.h"
#include "TransferWorkers.h"

#include <QCheckBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

// A signed-in main window with the chat area's view of it: the tabs, their
// pages, and the operator's ways into a chat and a file offer.
struct ChatBench : PhonebookBench {
    // A sign-in to "Local Login" listens for peer texts: on a port of this test's own.
    ChatBench() { qputenv("ORVI_PEER_PORT", QByteArray::number(TestEnv::freePort())); }

    // Signs in with fixed-IP contacts (name, address) beside the demo's four server contacts.
    bool signInWith(const QList<QPair<QString, QString>> &fixedIp = {}, const QString &server = "Demo Server")
    {
        for (const auto &c : fixedIp)
            bench->demo.respond(("59$" + c.first + "$" + c.second + "$9141$Loopback").toLatin1());
        return signIn(server) && WaitForStep([this, n = fixedIp.size()] { return w->PhonebookContacts.size() >= n; });
    }

    static QTableWidget *tabStrip() { return g_MainForm.chatsTable; }
    static QStackedWidget *pages() { return g_MainForm.chatAreaStackedWidget; }
    static int tabCount() { return tabStrip()->columnCount(); }
    static QToolButton *tab(int column) { return ChatArea::TabAt(column); }
    static ChatInfo info(int column) { return ChatArea::InfoOf(tab(column)); }
    static ChatPage *page(int column) { return ChatArea::PageOf(tab(column)); }
    static ChatPage *currentPage() { return qobject_cast<ChatPage *>(pages()->currentWidget()); }

    const PhonebookRowWidgets &rowOf(const QString &name) const { return w->PhonebookRows.at(row(name)); }

    // The operator clicks the chat button of the contact's row.
    void chatWith(const QString &name) const { QTest::mouseClick(rowOf(name).chatButton, Qt::LeftButton); }
    // The operator toggles a row's check box (its indicator is all there is to hit).
    static void toggle(QCheckBox *box) { QTest::keyClick(box, Qt::Key_Space); }
    void tickChat(const QString &name) const { toggle(rowOf(name).chatCheckBox); }
    // The operator clicks a chat's tab, or the close button of the current chat.
    static void selectTab(int column) { QTest::mouseClick(tab(column), Qt::LeftButton); }
    static void closeCurrentChat() { QTest::mouseClick(g_MainForm.currentChatMinTb, Qt::LeftButton); }

    // The participants shown as tiles on a page, in row order.
    static QStringList tileNames(ChatPage *p)
    {
        QStringList names;
        for (int r = 0; p && r < p->ParticipantsTable->rowCount(); ++r) {
            if (QWidget *tile = p->ParticipantsTable->cellWidget(r, 0))
                names << tile->property("ParticipantName").toString();
        }
        return names;
    }
    // The drop button whose tool tip names the participant.
    static QToolButton *dropButtonOf(ChatPage *p, const QString &participant)
    {
        for (QToolButton *b : p->findChildren<QToolButton *>("DropParticipantButton")) {
            if (ShownText(b->toolTip()) == participant)
                return b;
        }
        return nullptr;
    }

    // Every tab sits in its column with the matching "Index" and its own page at
    // the same position of the page stack, and the counters agree with the tabs.
    static bool consistent()
    {
        const int n = tabCount();
        // The form's own empty pages stay behind the chats' pages.
        int chatPages = 0;
        for (int i = 0; i < pages()->count(); ++i)
            chatPages += qobject_cast<ChatPage *>(pages()->widget(i)) ? 1 : 0;
        if (ChatArea::OpenChatCount != n || chatPages != n)
            return false;
        if (n == 0)
            return ChatArea::CurrentChatIndex == -1;
        if (ChatArea::CurrentChatIndex < 0 || ChatArea::CurrentChatIndex >= n)
            return false;
        for (int c = 0; c < n; ++c) {
            if (!tab(c) || tab(c)->property("Index").toString() != QString::number(c) || !page(c)
                || pages()->indexOf(page(c)) != c)
                return false;
        }
        return true;
    }

    // Real drag-and-drop events carrying these URLs onto a widget.
    static void dropUrls(QWidget *target, const QList<QUrl> &urls)
    {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }

    // The offers open now: recipient and file of each worker, in opening order.
    static QStringList offers()
    {
        QStringList out;
        for (FileTransferDialog *d : OutgoingTransferDialogs) {
            const SendFileThread *worker = d->findChild<SendFileThread *>();
            out << (worker ? worker->Recipient : QString("?")) + " <- " + d->FileLabel->text();
        }
        return out;
    }
    static void cancelAllOffers()
    {
        const QList<FileTransferDialog *> open = OutgoingTransferDialogs;
        qDeleteAll(open);
    }

    ~ChatBench()
    {
        cancelAllOffers();
        ChatArea::Reset();
    }
};
