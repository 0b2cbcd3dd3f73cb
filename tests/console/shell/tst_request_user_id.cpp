#include <QtTest>

#include "Config.h"
#include "ConsoleStart.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "RequestUserIdForm.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "UserInputHold.h"
#include "WebStandin.h"
#include "ui_MainWindow.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

// The request-user-ID form as the login page's link opens it from the main
// window, and its web request against the web stand-in.
class TstRequestUserId : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;
    // Shared by all tests in the class, so requests and prepared answers have to be cleared before
    // each one.
    WebStandin web;
    const QString formPath = "/phpnew/use/OrviNewUser/process.php";

    // Opens the form from the login page's link; `drive` acts on the window's
    // form while it runs.
    // The texts of the message boxes shown (the form's own modal run has none).
    static QStringList messages(const ScriptedDialogs &dialogs)
    {
        QStringList out;
        for (const QString &t : dialogs.texts())
            if (!t.isEmpty())
                out << t;
        return out;
    }

    // The login page's link, clicked as the user does.
    static void clickRequestLink()
    {
        QLabel *link = g_MainForm.idCreationLabel;
        // Eight pixels in from the left edge of the contents, at half height, so that the click
        // lands on the link's text and not on the empty part of the label.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->contentsRect().left() + 8, link->height() / 2));
    }

    template <class Drive>
    void openForm(ScriptedDialogs &dialogs, Drive drive)
    {
        // The hook runs for message boxes too, so it picks the form by object name. It must be set
        // before the link is activated, as the form runs within that signal.
        dialogs.onExec([drive](QDialog *d) {
            if (d->objectName() != "qRequestUserDialog")
                return;
            // Shown here so that a test can later tell from its visibility whether the form closed
            // itself.
            d->show();
            drive(g_MainForm.pRequestUserIdForm);
        });
        // The signal is emitted directly, so this works without the main window being on screen.
        emit g_MainForm.idCreationLabel->linkActivated("#");
    }

private slots:
    void initTestCase()
    {
        // The port is taken from the engine, so it has to be running before EnginePort is set.
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        StartStatusText = "Offline";
        QVERIFY(web.start());
    }
    void init()
    {
        web.clearRequests();
        web.clearResources();
        Config::setOverride("Web/ServiceHost", web.baseUrl());
        BuildMainWindow();
    }
    void cleanup()
    {
        MainScreen::ReleaseInstance();
        // Several tests change the web wait; without the reset their value would reach the next
        // test.
        Timings::reset();
    }

    void formAsBuilt()
    {
        ScriptedDialogs dialogs;
        // A failed check inside the lambda leaves only the lambda, and a hook that never ran would
        // check nothing. This flag makes the second case fail.
        bool ran = false;
        openForm(dialogs, [&](RequestUserIdForm *form) {
            ran = true;
            QDialog *d = form->qRequestUserDialog;
            QCOMPARE(d->objectName(), QString("qRequestUserDialog"));
            QCOMPARE(d->windowTitle(), QString("Request ORVI User ID"));
            QCOMPARE(d->size(), QSize(520, 268));
            QVERIFY(d->isModal());
            QCOMPARE(form->qNameErrLbl->text(), QString("Characters only"));
            QCOMPARE(form->qEmailErrLbl->text(), RequestUserIdForm::EmailExample());
            QCOMPARE(form->qPhoneErrLbl->text(), QString("Numbers only"));
            QCOMPARE(form->qHostIDErrLbl->text(), QString("Length between 4 and 33 \n(Characters and Numbers only)"));
            QCOMPARE(form->qReporterIDErrLbl->text(), form->qHostIDErrLbl->text());
            QCOMPARE(form->qInfoMsg->text(), QString("* Required Field"));
            QCOMPARE(form->qPackagesGroup->title(), QString("Personal Details"));
            QCOMPARE(form->qRequestIDButton->text(), QString("Request ID"));
            QCOMPARE(form->qCancelButton->text(), QString("Close"));
            QCOMPARE(form->qHostIDEdit->parentWidget(), form->qPackagesGroup);
            QCOMPARE(form->qHostIDErrLbl->geometry(), QRect(340, 100, 151, 31));
            // Tab order can only be followed in an active window, since focusWidget() is null
            // while the application has no focus.
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QCOMPARE(QApplication::focusWidget(), form->qNameEdit);
            QWidget *order[] = {form->qNameEdit, form->qEmailEdit, form->qPhoneEdit, form->qHostIDEdit,
                                form->qReporterIDEdit, form->qRequestIDButton, form->qCancelButton};
            // Seven widgets need six steps: the key goes to whatever has the focus, and entry i +
            // 1 must have it next.
            for (int i = 0; i + 1 < 7; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), order[i + 1]);
            }
        });
        QVERIFY(ran);
    }

    void submitSendsTheEntries()
    {
        const QStringList typed{"John Smith", "john@example.com", "5551234", "johnhost", "johnrep"};
        ScriptedDialogs dialogs;
        bool closed = false;
        openForm(dialogs, [&](RequestUserIdForm *form) {
            QLineEdit *edits[] = {form->qNameEdit, form->qEmailEdit, form->qPhoneEdit, form->qHostIDEdit,
                                  form->qReporterIDEdit};
            for (int i = 0; i < 5; ++i) {
                // Emptied first, so that a text already standing in the field is not mixed with
                // the typed one.
                edits[i]->clear();
                QTest::keyClicks(edits[i], typed[i]);
            }
            QTest::mouseClick(form->qRequestIDButton, Qt::LeftButton);
            // Read inside the drive function, straight after the click, so it shows that the form
            // closed as a result of the request.
            closed = !form->qRequestUserDialog->isVisible();
        });
        const auto sent = web.requestsFor(formPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("GET"));
        // The raw query is compared to pin the encoding: a space becomes %20 and the at sign %40.
        // The form itself adds " from Desktop" to the name.
        QCOMPARE(sent[0].query, QString("Name=John%20Smith%20from%20Desktop&Email=john%40example.com&Phone=5551234"
                                        "&HostID=johnhost&RepID=johnrep"));
        QUrlQuery decoded(sent[0].query);
        QCOMPARE(decoded.queryItemValue("Name", QUrl::FullyDecoded), typed[0] + " from Desktop");
        QCOMPARE(decoded.queryItemValue("Phone", QUrl::FullyDecoded), typed[2]);
        QCOMPARE(messages(dialogs), QStringList{"User ID Requested. You will receive an email from us soon."});
        QVERIFY(closed);
    }

    // Every web form's values stay inside their field, whatever they hold.
    void separatorsStayInsideTheirField()
    {
        const QUrl url = RequestUserIdForm::WebFormUrl(
            "/phpnew/use/OrviNewUser/process.php",
            {{"Name", "A&B=C from Desktop"}, {"Email", "x+y@e.com"}, {"Phone", "1#2"}, {"HostID", "h?st"},
             {"RepID", "r%p"}});
        QCOMPARE(url.path(), formPath);
        // Each of these characters would change the URL if sent as typed: & starts a new field, #
        // ends the query, and + is often read as a space. So "A&B=C" has to travel as "A%26B%3DC".
        QCOMPARE(url.query(QUrl::FullyEncoded),
                 QString("Name=A%26B%3DC%20from%20Desktop&Email=x%2By%40e.com&Phone=1%232&HostID=h%3Fst&RepID=r%25p"));
        // With path and query removed, only the configured service address may remain.
        QCOMPARE(url.toString(QUrl::RemoveQuery | QUrl::RemovePath), web.baseUrl());
    }

    // While the form waits for a slow service, the user can neither send the
    // request again nor close the form, nor open another one in its place: one
    // request goes out, one confirmation comes, and the form that asked is the
    // one it closes.
    void formHoldsWhileWaiting_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::newRow("Request ID pressed again") << "again";
        QTest::newRow("Close pressed, link chosen again") << "close";
        QTest::newRow("window closed, link chosen again") << "window";
        QTest::newRow("Escape, link chosen again") << "escape";
    }
    void formHoldsWhileWaiting()
    {
        QFETCH(QString, attempt);
        WebStandin::Resource slow;
        slow.body = "OK";
        // Two bytes sent one at a time with 500 ms delays keep the form waiting long enough for
        // the 20 ms timer to act in between.
        slow.chunkSize = 1;
        slow.chunkDelayMs = 500;
        web.serve(formPath, slow);
        // Far longer than the slow answer takes, so the wait ends by the answer and not by its
        // limit.
        Timings::set(Timings::WebRequestWait, 30000);
        // This test clicks the link with the mouse, so the main window has to be on screen.
        ShowMainWindow(MainScreen::instance());
        QVERIFY(QTest::qWaitForWindowExposed(MainScreen::instance()));

        ScriptedDialogs dialogs;
        int opened = 0;
        // Becomes null if the dialog is deleted, so the check at the end shows that the form that
        // asked is still the same object.
        QPointer<QDialog> asking;
        bool tried = false;
        QTimer meanwhile;
        meanwhile.setInterval(20);
        // Fires from the event processing that goes on while the Request ID click is waiting. It
        // does nothing until the request has reached the service, and the flag lets it act once
        // only.
        connect(&meanwhile, &QTimer::timeout, [&] {
            if (tried || web.requestsFor(formPath).isEmpty())
                return;
            tried = true;
            if (attempt == "again") {
                QTest::mouseClick(g_MainForm.pRequestUserIdForm->qRequestIDButton, Qt::LeftButton);
                return;
            }
            if (attempt == "close") {
                QTest::mouseClick(g_MainForm.pRequestUserIdForm->qCancelButton, Qt::LeftButton);
            } else if (attempt == "window") {
                QCloseEvent close;
                // Marked as coming from the window system, so the event is seen as a user closing
                // the window and not as a close made by the program.
                QSpontaneKeyEvent::setSpontaneous(&close);
                QApplication::sendEvent(asking->windowHandle(), &close);
            } else {
                QTest::keyClick(asking, Qt::Key_Escape);
            }
            // Reached by the three attempts to get rid of the form: if one succeeded, this click
            // would open another form and raise the count.
            clickRequestLink();
        });
        dialogs.onExec([&](QDialog *d) {
            // The name is tested first, so message boxes do not count. A second form would be
            // counted and left alone, and the check for exactly one would fail.
            if (d->objectName() != "qRequestUserDialog" || ++opened > 1)
                return;
            asking = d;
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
            QTest::keyClicks(form->qNameEdit, "John");
            QTest::keyClick(form->qNameEdit, Qt::Key_Return);   // proposes the two IDs
            QTest::keyClicks(form->qEmailEdit, "john@example.com");
            QTest::keyClicks(form->qPhoneEdit, "5551234");
            // Started just before the click, because the click does not return until the wait is
            // over.
            meanwhile.start();
            QTest::mouseClick(form->qRequestIDButton, Qt::LeftButton);
            meanwhile.stop();
        });
        clickRequestLink();
        QCOMPARE(opened, 1);
        // Guards against a run in which the answer came before the timer acted, which would pass
        // without having tried anything.
        QVERIFY(tried);
        QCOMPARE(web.requestsFor(formPath).size(), 1);
        QCOMPARE(messages(dialogs), QStringList{RequestUserIdForm::RequestedText()});
        QVERIFY(asking);
        // The form object still refers to the dialog that sent the request, so no other took its
        // place.
        QCOMPARE(g_MainForm.pRequestUserIdForm->qRequestUserDialog, asking.data());
        QVERIFY(!asking->isVisible());
        // The hold on user input must end with the wait, or the main window would stay blocked.
        QVERIFY(!UserInputHold::active());
    }

    // Whatever the service answers, the request is confirmed and the form closes;
    // a redirect is followed as a browser would. Only a request the service never
    // answered within the wait is reported as failed, the form kept open.
    void serviceAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("pace");   // "silent": never answers; "slow": the page outlasts the wait
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("followed");   // the page fetched after the form, if any
        QTest::newRow("200") << 200 << "" << "" << true << "";
        QTest::newRow("302 to a thank-you page") << 302 << "/thanks.html" << "" << true << "/thanks.html";
        QTest::newRow("303 to a thank-you page at a full address")
            << 303 << "BASE/thanks.html" << "" << true << "/thanks.html";
        QTest::newRow("302 to a page that is gone") << 302 << "/gone.html" << "" << true << "/gone.html";
        QTest::newRow("404") << 404 << "" << "" << true << "";
        QTest::newRow("500") << 500 << "" << "" << true << "";
        QTest::newRow("200 whose page outlasts the wait") << 200 << "" << "slow" << true << "";
        QTest::newRow("no answer within the wait") << 200 << "" << "silent" << false << "";
    }
    void serviceAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, location);
        QFETCH(QString, pace);
        QFETCH(bool, confirmed);
        QFETCH(QString, followed);
        WebStandin::Resource answer;
        answer.status = status;
        answer.body = "answer";
        answer.location = QString(location).replace("BASE", web.baseUrl()).toLatin1();
        answer.silent = pace == "silent";
        if (pace == "slow") {
            // "answer" goes out as six single bytes with 5000 ms delays, while the wait is only
            // 500 ms. The service has answered by then though its page is incomplete, which counts
            // as confirmed.
            answer.chunkSize = 1;
            answer.chunkDelayMs = 5000;
        }
        web.serve(formPath, answer);
        web.serve("/thanks.html", QByteArray("Thank you"));
        // Rows that should be answered get 20 seconds, so a busy machine does not fail them; the
        // two that run into the limit get half a second to keep the test short.
        Timings::set(Timings::WebRequestWait, pace.isEmpty() ? 20000 : 500);
        ScriptedDialogs dialogs;
        bool open = false;
        openForm(dialogs, [&](RequestUserIdForm *form) {
            QTest::keyClicks(form->qNameEdit, "John");
            QTest::keyClick(form->qNameEdit, Qt::Key_Return);   // proposes the two IDs
            QTest::keyClicks(form->qEmailEdit, "john@example.com");
            QTest::keyClicks(form->qPhoneEdit, "5551234");
            QTest::mouseClick(form->qRequestIDButton, Qt::LeftButton);
            open = form->qRequestUserDialog->isVisible();
        });
        const auto sent = web.requests();
        // A followed redirect adds one request, so "302 to a thank-you page" gives two: the form's
        // path first and "/thanks.html" last.
        QCOMPARE(sent.size(), followed.isEmpty() ? 1 : 2);
        QCOMPARE(sent.first().path, formPath);
        QCOMPARE(sent.last().path, followed.isEmpty() ? formPath : followed);
        QCOMPARE(messages(dialogs),
                 QStringList{confirmed ? RequestUserIdForm::RequestedText() : RequestUserIdForm::FailedText()});
        // The form is open exactly when the request was not confirmed, so the user can try again.
        QCOMPARE(open, !confirmed);
    }

    // A request that never reached the service is not confirmed: the form stays
    // open with what was typed. The refusal ends the wait at once, long before
    // its limit.
    void unansweredServiceIsReportedAsFailed()
    {
        const int limit = 20000;
        Timings::set(Timings::WebRequestWait, limit);
        Config::setOverride("Web/ServiceHost", QString("http://127.0.0.1:%1").arg(TestEnv::freePort()));
        ScriptedDialogs dialogs;
        bool open = false;
        QString name;
        qint64 waited = 0;
        openForm(dialogs, [&](RequestUserIdForm *form) {
            QTest::keyClicks(form->qNameEdit, "John");
            QTest::keyClick(form->qNameEdit, Qt::Key_Return);   // proposes the two IDs
            QTest::keyClicks(form->qEmailEdit, "john@example.com");
            QTest::keyClicks(form->qPhoneEdit, "5551234");
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(form->qRequestIDButton, Qt::LeftButton);
            // The click blocks for the whole wait, so the time around it is the time the user
            // would wait.
            waited = clock.elapsed();
            open = form->qRequestUserDialog->isVisible();
            name = form->qNameEdit->text();
        });
        // A refusal has to end the wait within 10 of the 20 seconds; running into the limit would
        // take the full time.
        QVERIFY2(waited < limit / 2, qPrintable(QString::number(waited)));
        QCOMPARE(messages(dialogs), QStringList{RequestUserIdForm::FailedText()});
        QVERIFY(open);
        QCOMPARE(name, QString("John"));
    }
};

QTEST_MAIN(TstRequestUserId)
#include "tst_request_user_id.moc"
