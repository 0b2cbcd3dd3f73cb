// An instance's buttons while its engine does not answer (stopped, as by kill
// -STOP), on a desktop with a window manager (Xvfb and openbox): what the
// engineer clicks while the window waits for the engine (another button of the
// row, the menu) does nothing, neither during the wait nor once the engine has
// answered; the engine gets the command of the first click only, and nothing
// before the command of a click given after the wait, nor anything in the
// seconds after. Clicks are the X server's own.

#include "DesktopSession.h"
#include "InputDuringWait.h"
#include "ManagerWindow.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationStandin.h"
#include "Timings.h"
#include "XDevices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

namespace {

// How long after the wait what it dropped could still reach the engine: well
// beyond every pause of the manager's window with a station open.
constexpr qint64 LateSendsMs = 5000;

QString stateOf(int row)
{
    QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(row, 3);
    return item ? item->text() : QString();
}

}

class TstInstanceWaitsOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstInstanceWaitsOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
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

    // " T " clicked, and while the stopped engine holds its tone command, " M "
    // of the same row or the manager's menu clicked: only the tone reaches the
    // engine once it goes on, and no menu is open then.
    void clicksDuringTheEnginesWaitDoNothing_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("M of the same instance") << "M";
        QTest::newRow("the menu") << "menu";
    }
    void clicksDuringTheEnginesWaitDoNothing()
    {
        QFETCH(QString, clicked);
        auto resetTimings = qScopeGuard([] { Timings::reset(); });
        // Far longer than the test holds the engine: the tone is answered.
        Timings::set(Timings::StationReceive, 30000);
        ManagerWindow m;
        auto station = m.openStation("127.0.0.2", 1);
        QVERIFY(station);
        QTRY_COMPARE(stateOf(0), QString("Online"));
        ServerDialog *w = m.window();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        AfterTheWait after;
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &after));

        QPushButton *tone = w->m_instanceRows[0].tone;
        QVERIFY(tone);
        QWidget *again = clicked == "M" ? static_cast<QWidget *>(w->m_instanceRows[0].message.data())
                                        : static_cast<QWidget *>(g_StartScreenUi.serversMenubar);
        QVERIFY(again);
        QPoint at = again->rect().center();
        if (clicked == "menu")
            at = g_StartScreenUi.serversMenubar->actionGeometry(g_StartScreenUi.serversMenubar->actions().value(0)).center();
        const QPoint againOnScreen = m_pointer->onScreen(again, at);
        EngineStandin *engine = station->engine(1);
        QVERIFY(engine);
        engine->clearLog();
        engine->setPaused(true);
        InputDuringWait input({[&](XPointer &pointer, XKeyboard &) { pointer.click(againOnScreen); },
                               [&] { engine->setPaused(false); },
                               m_pointer->onScreen(&after, after.rect().center())});
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, tone));
        DESKTOP_VERIFY(ClickCameAfter(input, after));
        QElapsedTimer sinceTheWait;
        sinceTheWait.start();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);

        // " T " clicked once more after the wait: the window takes clicks in the
        // order given and sends its commands one after the other, each once the
        // one before is over, so whatever the clicks during the wait set going,
        // at once or by way of the event loop, has reached the engine before this
        // tone. The list is looked at once it has come, not as soon as it holds
        // the first tone alone.
        const QList<QByteArray> tones{"50", "50"};
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, tone));
        QTRY_VERIFY2_WITH_TIMEOUT(engine->commands().count("50") == 2, "the tone after the wait never came",
                                  DesktopStepMs);
        QCOMPARE(engine->commands(), tones);
        // Nor does anything the clicks during the wait set going later (a timer,
        // input handed on once the wait is over): the list stays as it is until
        // well after the wait, and the first command beyond it fails the test
        // as it comes.
        const bool more = QTest::qWaitFor([&] { return engine->commands() != tones; },
                                          int(qMax<qint64>(0, LateSendsMs - sinceTheWait.elapsed())));
        QVERIFY2(!more, qPrintable(QStringLiteral("%1 ms after the wait the engine had %2")
                                       .arg(sinceTheWait.elapsed())
                                       .arg(QString::fromLatin1(engine->commands().join(' ')))));
    }
};

DESKTOP_TEST_MAIN(TstInstanceWaitsOnDesktop)
#include "tst_instance_waits_on_desktop.moc"
