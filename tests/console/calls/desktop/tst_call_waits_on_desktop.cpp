// The console's call buttons while the engine does not answer (stopped, as by
// kill -STOP), on a desktop with a window manager (Xvfb and openbox): what the
// operator clicks while the window waits for the engine does nothing, neither
// during the wait nor once the engine has answered; the engine gets the
// command of the first click only. Clicks are the X server's own.

#include "../CallKit.h"

#include "DesktopSession.h"
#include "InputDuringWait.h"
#include "XDevices.h"

#include <QApplication>
#include <QPushButton>

class TstCallWaitsOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstCallWaitsOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    std::unique_ptr<CallBench> cb;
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
    void init() { cb = std::make_unique<CallBench>(); }
    void cleanup()
    {
        cb.reset();
        ChatArea::Reset();
    }

    // The disconnect button during a call, or a row's call button with no call,
    // clicked once more while the engine holds the first click's command: one
    // command reaches the engine, and no question follows.
    void clicksDuringTheEnginesWaitDoNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("disconnect during a call") << "disconnect" << QByteArray("31");
        QTest::newRow("a row's call") << "row call" << QByteArray("12");
    }
    void clicksDuringTheEnginesWaitDoNothing()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, code);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(cb->followEngineCall());
        if (button == "disconnect")
            QVERIFY(cb->callAliceConnected());
        MainScreen *w = cb->w;
        w->show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        AfterTheWait after;
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &after));

        QWidget *pressed = button == "disconnect" ? static_cast<QWidget *>(g_MainForm.disconnectTb)
                                                  : static_cast<QWidget *>(cb->rowOf("Alice Archer").callButton);
        const QPoint again = m_pointer->onScreen(pressed, pressed->rect().center());
        // The engine takes the row's call and reports none, so no wait follows
        // the first: a call that came up would have its page built under a wait
        // of its own (the phonebook's load), and a click given during the first
        // wait that the window got to only then would be dropped by that wait,
        // whether the first wait let it through or not.
        if (button == "row call")
            cb->engine().script("12", EngineStandin::Response::accept("Call Success"));
        cb->engine().clearLog();
        cb->engine().setPaused(true);
        InputDuringWait input({[&](XPointer &pointer, XKeyboard &) { pointer.click(again); },
                               [&] { cb->engine().setPaused(false); },
                               m_pointer->onScreen(&after, after.rect().center())});
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, pressed));
        DESKTOP_VERIFY(ClickCameAfter(input, after));

        QCOMPARE(cb->sent(code).size(), 1);
        QCOMPARE(dialogs.texts(), QStringList());
        w->hide();
    }
};

DESKTOP_TEST_MAIN(TstCallWaitsOnDesktop)
#include "tst_call_waits_on_desktop.moc"
