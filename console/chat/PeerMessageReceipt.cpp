// The receiving side of console-to-console texts, and the receiving side of
// file offers, which this console does not have.

#include "PeerMessageReceipt.h"

#include "LanMessageChannel.h"
#include "LoggedInScreen.h"
#include "MainScreen.h"
#include "TcpMessageChannel.h"
#include "TransferWorkers.h"
#include "WorkerThreads.h"

#include <QMutexLocker>

CLanMessageQueue LanMessageQueue;

void CLanMessageQueue::Append(const QString &text)
{
    QMutexLocker lock(&m_lock);
    m_texts.append(text);
    while (m_texts.size() > Limit)
        m_texts.removeFirst();
}

QStringList CLanMessageQueue::Texts() const
{
    QMutexLocker lock(&m_lock);
    return m_texts;
}

// Runs while the console is signed in to "Local Login". Each pass takes one text
// from one peer (the channel caps its size and the time it may take) and keeps
// it; an empty text (a peer that sent nothing, a failed receive, the release by
// logout) is dropped. Logout and shutdown close the listening socket and ask the
// thread to stop, which ends a waiting receive at once.
void RecvIMThread::run()
{
    while (LoginState != 0 && !StopRequested()) {
        QString text;
        CLanMessageChannel::instance()->Receive(text);
        if (!text.isEmpty())
            LanMessageQueue.Append(text);
        if (!Pause(10))
            return;
    }
}

// The receiver of broadcast texts on the Options dialog's message port (the
// sender port, 32284 until the options are saved). Nothing starts it. Each pass
// takes one text from one peer, composes the broadcast it stands for and drops
// it; a stop ends a waiting receive through the channel's CloseSocket.
void TCPMsgReceiverThread::run()
{
    while (!StopRequested()) {
        int port = 32284;
        if (MainScreen *w = MainScreen::existingInstance()) {
            QMutexLocker lock(w->GetAdSenderLock());
            port = w->m_nAdSenderPort;
        }
        QString text;
        CTcpMessageChannel::instance()->Receive(text, port);
        if (text.startsWith(QLatin1String("sip:")))
            text = text.mid(text.indexOf(QLatin1Char(':')) + 1);
        if (const int close = text.indexOf(QLatin1Char('>')); close >= 0)
            text.truncate(close);
        const QString composed = PeerMessage::Marked(QStringLiteral("ADBRDCST"), {text});
        Q_UNUSED(composed)   // the broadcast is not passed on
        if (!Pause(10))
            return;
    }
}

// The console has no receiving side for offered files or media libraries:
// nothing starts these two.
void LibLANTransferThread::run() {}
void FileShareProcThread::run() {}

void SendFileThread::run() {}
