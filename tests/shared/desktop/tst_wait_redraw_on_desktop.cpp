// A question answered just before a blocking wait, on a desktop with a window
// manager and no compositor (Xvfb and openbox): during the wait the screen where
// the question stood shows the window beneath it again, not the question,
// whether the GUI thread waits for an exchange beside it or in a wait of its
// own. The answer is the X server's click; the screen is read from the server.

#include "BlockingWait.h"
#include "CMsgBox.h"
#include "DesktopSession.h"
#include "ScreenDuringWait.h"
#include "WaitSign.h"
#include "WayOut.h"
#include "XDevices.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A window with something to see everywhere a question may cover it.
class Beneath : public QWidget
{
public:
    Beneath()
    {
        setWindowTitle("Beneath");
        auto *grid = new QGridLayout(this);
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 6; ++column)
                grid->addWidget(new QLabel(QStringLiteral("Row %1 · %2").arg(row).arg(column), this), row, column);
    }
};

}

class TstWaitRedrawOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstWaitRedrawOnDesktop(bool desktop) : m_desktop(desktop) {}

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

    void answeredQuestionLeavesNothingDuringTheWait_data()
    {
        QTest::addColumn<bool>("ownWait");
        QTest::newRow("an exchange beside the window") << false;
        QTest::newRow("a wait of the window's own") << true;
    }
    void answeredQuestionLeavesNothingDuringTheWait()
    {
        QFETCH(bool, ownWait);
        Beneath window;
        window.setGeometry(40, 60, 900, 600);
        window.show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &window));

        std::atomic<bool> goOn{false};
        std::unique_ptr<ScreenDuringWait> look;
        InsideWait answer([] { return qobject_cast<CMsgBox *>(QApplication::activeModalWidget()) != nullptr; },
                          [&] {
                              auto *box = qobject_cast<CMsgBox *>(QApplication::activeModalWidget());
                              // A step that fails closes the question unanswered.
                              auto unanswered = qScopeGuard([box] { box->done(0); });
                              box->move(window.geometry().center() - box->rect().center());
                              DESKTOP_VERIFY(ShownAsPlaced(*m_x, box));
                              const QRect client = m_x->onScreen(window.winId());
                              const QRect area = m_x->withFrame(box->winId()) & client;
                              QVERIFY(!area.isEmpty());
                              const QImage expected = window.grab(area.translated(-client.topLeft())).toImage();
                              look = std::make_unique<ScreenDuringWait>(area, expected, nullptr, [&goOn] { goOn = true; });
                              DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, box->firstButton()));
                              unanswered.dismiss();
                          });
        CMsgBox question("Yes_No", "Go on?");
        QVERIFY(answer.finished());
        QCOMPARE(question.result, 1);
        // Bounded: a look that never ends does not hold the test.
        if (ownWait) {
            BlockingWait::Until(
                [&goOn](int ms) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    return bool(goOn);
                },
                2 * DesktopStepMs);
        } else {
            WaitSign::runBlocking([&goOn] {
                for (int i = 0; i < 2 * DesktopStepMs && !goOn; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        const QString seen = look->result();
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    }
};

DESKTOP_TEST_MAIN(TstWaitRedrawOnDesktop)
#include "tst_wait_redraw_on_desktop.moc"
