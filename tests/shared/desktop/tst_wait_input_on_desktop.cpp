// What the user does to a window while a blocking wait holds it (the GUI thread
// in an exchange with a peer that does not answer, or in a wait of its own, as
// a pause waits), on a desktop with a window
// manager (Xvfb and openbox): clicks, keys, a wheel turn, the window manager's
// close and a file another program drops on the window, given once the wait
// cursor shows, do nothing, neither during the wait nor once it is over (the
// dragging program is told the drop was refused); what is given after the wait
// acts as usual. All input is the X server's own.

#include "BlockingWait.h"
#include "DesktopSession.h"
#include "InputDuringWait.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WaitSign.h"
#include "XDevices.h"
#include "XDragSource.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

enum class Given { Clicks, Keys, Wheel, Close, Drop, DropOfADragTakenIn };
constexpr unsigned kReturn = 0xff0d, kLetterA = 0x61, kAlt = 0xffe9, kF4 = 0xffc1;

// A window whose Send (its button, or Return in its field) waits for a peer
// until the test lets it go on. It takes the files dropped on it beside its
// controls.
class Sender : public QWidget
{
public:
    Sender()
    {
        setWindowTitle("Sender");
        setAcceptDrops(true);
        field = new QLineEdit(this);
        send = new QPushButton("Send", this);
        send->setFocusPolicy(Qt::NoFocus);
        level = new QSpinBox(this);
        level->setFocusPolicy(Qt::NoFocus);
        level->setRange(0, 10);
        auto *row = new QHBoxLayout(this);
        row->addWidget(field);
        row->addWidget(send);
        row->addWidget(level);
        connect(send, &QPushButton::clicked, this, [this] { sendNow(); });
        connect(field, &QLineEdit::returnPressed, this, [this] { sendNow(); });
    }

    void sendNow()
    {
        ++sends;
        // Bounded: a test that never lets it go is not held.
        if (ownWait) {
            BlockingWait::Until(
                [this](int ms) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    return bool(peerGoesOn);
                },
                120000);
            return;
        }
        WaitSign::runBlocking([this] {
            for (int i = 0; i < 120000 && !peerGoesOn; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }

    QLineEdit *field;
    QPushButton *send;
    QSpinBox *level;
    int sends = 0;
    int drops = 0;
    int dragsIn = 0;   // the drags it took in and has not been told have left or dropped
    std::atomic<bool> peerGoesOn{false};
    // Waits itself (a pause, a lock) rather than for an exchange beside it.
    bool ownWait = false;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!event->mimeData()->hasFormat("text/uri-list"))
            return;
        ++dragsIn;
        event->acceptProposedAction();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override { --dragsIn; }
    void dropEvent(QDropEvent *event) override
    {
        ++drops;
        --dragsIn;
        event->acceptProposedAction();
    }
};

}

Q_DECLARE_METATYPE(Given)

class TstWaitInputOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstWaitInputOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
    }

    void inputDuringTheWaitDoesNothing_data()
    {
        QTest::addColumn<Given>("given");
        QTest::addColumn<bool>("ownWait");
        QTest::newRow("Send clicked twice") << Given::Clicks << false;
        QTest::newRow("a letter and Return typed") << Given::Keys << false;
        QTest::newRow("the wheel turned over a number") << Given::Wheel << false;
        QTest::newRow("Alt+F4") << Given::Close << false;
        QTest::newRow("a file dropped on the window") << Given::Drop << false;
        QTest::newRow("a file dragged in before the wait, dropped during it") << Given::DropOfADragTakenIn << false;
        // The GUI thread's own wait (as a pause waits) holds the input alike.
        QTest::newRow("a wait of the window's own, Send clicked twice") << Given::Clicks << true;
        QTest::newRow("a wait of the window's own, Alt+F4") << Given::Close << true;
    }
    void inputDuringTheWaitDoesNothing()
    {
        QFETCH(Given, given);
        QFETCH(bool, ownWait);
        Sender sender;
        sender.ownWait = ownWait;
        sender.setGeometry(40, 60, 420, 80);
        AfterTheWait after;
        sender.show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &after));
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &sender));
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, sender.field));
        QVERIFY(HasKeyboard(*m_x, &sender));
        QTRY_VERIFY(sender.field->hasFocus());

        const QPoint send = m_pointer->onScreen(sender.send, sender.send->rect().center());
        const QPoint level = m_pointer->onScreen(sender.level, sender.level->rect().center());
        // Beside the controls, within the layout's margin.
        const QPoint dropAt = m_pointer->onScreen(&sender, QPoint(3, 3));
        XDragSource dragger;
        QVERIFY(dragger.ok());
        InputDuringWait input({[&](XPointer &pointer, XKeyboard &keys) {
                                   switch (given) {
                                   case Given::Clicks:
                                       pointer.click(send);
                                       pointer.click(send);
                                       break;
                                   case Given::Keys:
                                       keys.tap(kLetterA);
                                       keys.tap(kReturn);
                                       break;
                                   case Given::Wheel:
                                       pointer.wheel(level, 2);
                                       break;
                                   case Given::Close:
                                       keys.chord(kAlt, kF4);
                                       break;
                                   case Given::Drop:
                                       dragger.drop(sender.winId(), dropAt);
                                       break;
                                   case Given::DropOfADragTakenIn:
                                       dragger.drop(sender.winId());
                                       break;
                                   }
                               },
                               [&] { sender.peerGoesOn = true; },
                               m_pointer->onScreen(&after, after.rect().center())});
        if (given == Given::DropOfADragTakenIn) {
            dragger.dragInto(sender.winId(), dropAt);
            QTRY_COMPARE_WITH_TIMEOUT(sender.dragsIn, 1, DesktopStepMs);
        }
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, sender.send));
        DESKTOP_VERIFY(ClickCameAfter(input, after));

        QCOMPARE(sender.sends, 1);
        QCOMPARE(sender.field->text(), QString());
        QCOMPARE(sender.level->value(), 0);
        QCOMPARE(sender.drops, 0);
        QVERIFY(sender.isVisible());
        if (given == Given::Drop || given == Given::DropOfADragTakenIn) {
            // Refused, the drag is over for the window too.
            QCOMPARE(sender.dragsIn, 0);
            QTRY_COMPARE_WITH_TIMEOUT(dragger.finished(), 0, DesktopStepMs);
            // Dropped again now, the file is taken.
            dragger.drop(sender.winId(), dropAt);
            QTRY_COMPARE_WITH_TIMEOUT(dragger.finished(), 1, DesktopStepMs);
            QCOMPARE(sender.drops, 1);
        }

        // The window takes input again: a letter typed into it now is there.
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, sender.field));
        QVERIFY(HasKeyboard(*m_x, &sender));
        QVERIFY(m_keys->tap(kLetterA));
        QTRY_COMPARE(sender.field->text(), QString("a"));
        QCOMPARE(sender.sends, 1);
    }
};

DESKTOP_TEST_MAIN(TstWaitInputOnDesktop)
#include "tst_wait_input_on_desktop.moc"
