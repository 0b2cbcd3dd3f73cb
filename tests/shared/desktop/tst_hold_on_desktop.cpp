// What a wait shows while it holds the user's input, on a desktop with a window
// manager (Xvfb and openbox). The waits are the programs' own: a small web fetch
// (version file, digest), a request through the hidden web view, a pause, a
// setup program running. Each shows meanwhile a window of one of the shapes the
// programs show during a wait: a message box and a question (CMsgBox, from a
// timer or a socket), a parentless window-modal progress dialog (a download), a
// form made before the wait and run during it (the call-type question). Two
// windows are held: a frameless main window, from which the wait was started,
// and a window beside it. The user clicks a held window first; the shown window
// still stands above both, has the focus and takes the click on its button, or
// Escape. Stacking order and active window are read from the X server; clicks
// and keys are the X server's own.

#include "CMsgBox.h"
#include "DesktopSession.h"
#include "DialogSeam.h"
#include "SetupDownload.h"
#include "TestEnv.h"
#include "Timings.h"
#include "UserInputHold.h"
#include "WayOut.h"
#include "WebBrowser.h"
#include "WebStandin.h"
#include "XDevices.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

enum class Wait { Fetch, WebRequest, Pause, Setup };
enum class Shape { MessageBox, Question, Progress, KeptForm };
constexpr unsigned kEscape = 0xff1b;

const char *waitName(Wait w)
{
    switch (w) {
    case Wait::Fetch: return "web fetch";
    case Wait::WebRequest: return "web request";
    case Wait::Pause: return "pause";
    case Wait::Setup: return "setup program";
    }
    return "";
}

const char *shapeName(Shape s)
{
    switch (s) {
    case Shape::MessageBox: return "message box";
    case Shape::Question: return "question";
    case Shape::Progress: return "progress dialog";
    case Shape::KeptForm: return "form kept for reuse";
    }
    return "";
}

// The button that answers each shape, as the user picks it.
QPushButton *answerButton(QWidget *shown, Shape shape)
{
    if (auto *box = qobject_cast<CMsgBox *>(shown))
        return shape == Shape::Question ? box->secondButton() : box->firstButton();
    return shown->findChild<QPushButton *>();
}

}

Q_DECLARE_METATYPE(Wait)
Q_DECLARE_METATYPE(Shape)

class TstHoldOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstHoldOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    WebStandin web;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;
    std::unique_ptr<QWidget> m_main, m_beside;

    // The setup program runs until the window shown during its run was answered.
    QString answeredMark() const { return env.root() + "/answered"; }

    // The wait, run until it ends; the window of `show` opens as soon as the wait
    // lets the program's events run, long before the wait could end.
    void runWait(Wait wait, const std::function<void()> &show)
    {
        QTimer::singleShot(0, show);
        switch (wait) {
        case Wait::Fetch: {
            QByteArray body;
            FetchSmall((web.baseUrl() + "/silent").toUtf8(), &body, 100);
            break;
        }
        case Wait::WebRequest:
            WebBrowser::NavigateAndWait(m_main.get(), QUrl(web.baseUrl() + "/silent"), 1000);
            break;
        case Wait::Pause:
            PauseFor(Timings::UpdateMessagePause);
            break;
        case Wait::Setup: {
            const QString script = env.root() + "/setup.sh";
            QFile::remove(answeredMark());
            QFile f(script);
            if (f.open(QIODevice::WriteOnly))
                f.write(QStringLiteral("#!/bin/sh\n"
                                       "# Runs until the window shown meanwhile was answered, for two minutes at most.\n"
                                       "for i in $(seq 2400); do [ -e '%1' ] && exit 0; sleep 0.05; done\n")
                            .arg(answeredMark())
                            .toUtf8());
            f.close();
            CurrentSetupRunner().Run(script, {});
            break;
        }
        }
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(web.start());
        WebStandin::Resource silent;
        silent.silent = true;
        web.serve("/silent", silent);
        Timings::set(Timings::WebTransfer, 1000);
        Timings::set(Timings::UpdateMessagePause, 1000);

        m_main = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_main->setWindowTitle("Main window");
        m_main->setGeometry(20, 20, 760, 560);
        m_beside = std::make_unique<QWidget>();
        m_beside->setWindowTitle("Beside");
        m_beside->setGeometry(1000, 80, 500, 400);
        m_beside->show();
        m_main->show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, m_main.get()));
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, m_beside.get()));
    }

    void shownWindowStaysWithinReach_data()
    {
        QTest::addColumn<Wait>("wait");
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<bool>("besideClicked");   // the window beside the main window, not the main window
        QTest::addColumn<bool>("escape");          // the way out is Escape, not the button
        for (Wait wait : {Wait::Fetch, Wait::WebRequest, Wait::Pause, Wait::Setup})
            for (Shape shape : {Shape::MessageBox, Shape::Question, Shape::Progress, Shape::KeptForm})
                QTest::addRow("%s, %s", waitName(wait), shapeName(shape)) << wait << shape << false << false;
        for (Shape shape : {Shape::MessageBox, Shape::Question, Shape::Progress, Shape::KeptForm})
            QTest::addRow("pause, %s, window beside clicked", shapeName(shape)) << Wait::Pause << shape << true
                                                                               << false;
        QTest::newRow("pause, progress dialog, Escape") << Wait::Pause << Shape::Progress << false << true;
        QTest::newRow("web fetch, progress dialog, window beside clicked, Escape")
            << Wait::Fetch << Shape::Progress << true << true;
    }
    void shownWindowStaysWithinReach()
    {
        QFETCH(Wait, wait);
        QFETCH(Shape, shape);
        QFETCH(bool, besideClicked);
        QFETCH(bool, escape);
        QWidget *main = m_main.get(), *beside = m_beside.get();
        // The user starts the wait from the main window.
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, main, QPoint(30, 30)));
        QVERIFY(HasKeyboard(*m_x, main));

        // Made before the wait, hidden, run during it.
        QDialog kept;
        kept.setWindowTitle("Kept form");
        auto *done = new QPushButton("Done", &kept);
        (new QVBoxLayout(&kept))->addWidget(done);
        QObject::connect(done, &QPushButton::clicked, &kept, &QDialog::accept);
        kept.setWindowModality(Qt::ApplicationModal);

        QPointer<QWidget> shown;
        bool answered = false;
        auto show = [&] {
            // No window is left open for long, whatever the test meets.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&shown] {
                if (shown)
                    shown->close();
            });
            watchdog.start(2 * DesktopStepMs);
            switch (shape) {
            case Shape::MessageBox: {
                CMsgBox box("Information", "Shown during the wait");
                answered = box.result == 0;
                break;
            }
            case Shape::Question: {
                CMsgBox box("Yes_No", "Shown during the wait?");
                answered = box.result == 2;
                break;
            }
            case Shape::Progress: {
                QProgressDialog d("Downloading", "&Abort", 0, 100);
                d.setWindowModality(Qt::WindowModal);
                d.setMinimumDuration(0);
                QEventLoop loop;
                QObject::connect(&d, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
                d.setValue(1);
                loop.exec();
                answered = d.wasCanceled();
                break;
            }
            case Shape::KeptForm:
                answered = DialogSeam::exec(&kept) == QDialog::Accepted;
                break;
            }
            if (!watchdog.isActive())
                answered = false;
            QFile answeredFile(answeredMark());
            (void)answeredFile.open(QIODevice::WriteOnly);
        };
        InsideWait during([&shown] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->isVisible() && (shown = modal);
        }, [&] {
            struct End {   // the wait ends, whatever fails here
                QPointer<QWidget> &w;
                ~End()
                {
                    if (w && w->isVisible())
                        w->close();
                }
            } end{shown};
            QVERIFY(UserInputHold::active());
            // The window manager has shown it in front, with the focus.
            QTRY_VERIFY_WITH_TIMEOUT(m_x->above(shown, main) && m_x->above(shown, beside), DesktopStepMs);
            QVERIFY(HasKeyboard(*m_x, shown));
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, shown));
            DESKTOP_VERIFY(ClickHeldWindow(*m_pointer, besideClicked ? beside : main, shown));
            // The window manager has done what the click asks of it (it may raise
            // and activate the held window): what follows is the program's answer,
            // which the window shown before the click would pass at once.
            QVERIFY(WindowManagerSettled(*m_x));
            QTRY_VERIFY2_WITH_TIMEOUT(m_x->above(shown, main) && m_x->above(shown, beside),
                                      "the shown window fell behind a held window", DesktopStepMs);
            QVERIFY2(HasKeyboard(*m_x, shown), "the shown window did not get the keyboard back");
            // Brought back, it stays: once the window manager has done what the
            // program asked, it is still in front.
            QVERIFY(WindowManagerSettled(*m_x));
            QVERIFY(m_x->above(shown, main) && m_x->above(shown, beside));
            QVERIFY(HasKeyboard(*m_x, shown));
            if (escape) {
                QVERIFY(m_keys->tap(kEscape));
            } else {
                QPushButton *button = answerButton(shown, shape);
                QVERIFY(button);
                DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, button));
            }
            QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), DesktopStepMs);
        });
        runWait(wait, show);
        QVERIFY2(during.started(), "no window was shown during the wait");
        QVERIFY(during.finished());
        QVERIFY2(answered, "the window was not answered by the user's way out");
        QVERIFY(!UserInputHold::active());
    }
};

DESKTOP_TEST_MAIN(TstHoldOnDesktop)

#include "tst_hold_on_desktop.moc"
