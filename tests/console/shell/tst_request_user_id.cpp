#include <QtTest>

#include "Config.h"
#include "RequestUserIdForm.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "WebStandin.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The request-user-ID form and its web request against the web stand-in.
class TstRequestUserId : public QObject
{
    Q_OBJECT
    TestEnv env;
    WebStandin web;
    const QString formPath = "/phpnew/use/OrviNewUser/process.php";

private slots:
    void initTestCase()
    {
        QVERIFY(web.start());
        Config::setOverride("Web/ServiceHost", web.baseUrl());
    }
    void init() { web.clearRequests(); }

    void formAsBuilt()
    {
        RequestUserIdForm form;
        QDialog *d = form.qRequestUserDialog;
        QCOMPARE(d->objectName(), QString("qRequestUserDialog"));
        QCOMPARE(d->windowTitle(), QString("Request ORVI User ID"));
        QCOMPARE(d->size(), QSize(520, 268));
        QVERIFY(d->isModal());
        QCOMPARE(form.qNameErrLbl->text(), QString("Characters only"));
        QCOMPARE(form.qEmailErrLbl->text(), RequestUserIdForm::EmailExample());
        QCOMPARE(form.qPhoneErrLbl->text(), QString("Numbers only"));
        QCOMPARE(form.qHostIDErrLbl->text(), QString("Length between 4 and 33 \n(Characters and Numbers only)"));
        QCOMPARE(form.qReporterIDErrLbl->text(), form.qHostIDErrLbl->text());
        QCOMPARE(form.qInfoMsg->text(), QString("* Required Field"));
        QCOMPARE(form.qPackagesGroup->title(), QString("Personal Details"));
        QCOMPARE(form.qRequestIDButton->text(), QString("Request ID"));
        QCOMPARE(form.qCancelButton->text(), QString("Close"));
        QCOMPARE(form.qHostIDEdit->parentWidget(), form.qPackagesGroup);
        QCOMPARE(form.qHostIDErrLbl->geometry(), QRect(340, 100, 151, 31));
        d->show();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        QCOMPARE(QApplication::focusWidget(), form.qNameEdit);
        QWidget *order[] = {form.qNameEdit, form.qEmailEdit, form.qPhoneEdit, form.qHostIDEdit, form.qReporterIDEdit,
                            form.qRequestIDButton, form.qCancelButton};
        for (int i = 0; i + 1 < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i + 1]);
        }
    }

    void submitSendsTheEntries_data()
    {
        QTest::addColumn<QStringList>("typed");   // name, e-mail, phone, host ID, reporter ID
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << QStringList{"John Smith", "john@example.com", "5551234", "johnhost", "johnrep"}
                               << "Name=John%20Smith%20from%20Desktop&Email=john%40example.com&Phone=5551234"
                                  "&HostID=johnhost&RepID=johnrep";
        QTest::newRow("separators stay inside their field")
            << QStringList{"A&B=C", "x+y@e.com", "1#2", "h?st", "r%p"}
            << "Name=A%26B%3DC%20from%20Desktop&Email=x%2By%40e.com&Phone=1%232&HostID=h%3Fst&RepID=r%25p";
    }
    void submitSendsTheEntries()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, query);
        RequestUserIdForm form;
        QLineEdit *edits[] = {form.qNameEdit, form.qEmailEdit, form.qPhoneEdit, form.qHostIDEdit, form.qReporterIDEdit};
        for (int i = 0; i < 5; ++i)
            QTest::keyClicks(edits[i], typed[i]);
        form.qRequestUserDialog->show();
        ScriptedDialogs dialogs;
        form.Submit();
        const auto sent = web.requestsFor(formPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("GET"));
        QCOMPARE(sent[0].query, query);
        QUrlQuery decoded(sent[0].query);
        QCOMPARE(decoded.queryItemValue("Name", QUrl::FullyDecoded), typed[0] + " from Desktop");
        QCOMPARE(decoded.queryItemValue("Phone", QUrl::FullyDecoded), typed[2]);
        QCOMPARE(dialogs.texts(), QStringList{"User ID Requested. You will receive an email from us soon."});
        QVERIFY(!form.qRequestUserDialog->isVisible());
    }

    // A request that never reached the service is not confirmed: the form stays
    // open with what was typed.
    void unansweredServiceIsReportedAsFailed()
    {
        Timings::set(Timings::WebRequestWait, 200);
        Config::setOverride("Web/ServiceHost", QString("http://127.0.0.1:%1").arg(TestEnv::freePort()));
        RequestUserIdForm form;
        form.qNameEdit->setText("John");
        form.qRequestUserDialog->show();
        ScriptedDialogs dialogs;
        QElapsedTimer clock;
        clock.start();
        form.Submit();
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(dialogs.texts(), QStringList{RequestUserIdForm::FailedText()});
        QVERIFY(form.qRequestUserDialog->isVisible());
        QCOMPARE(form.qNameEdit->text(), QString("John"));
        Config::setOverride("Web/ServiceHost", web.baseUrl());
        Timings::reset();
    }
};

QTEST_MAIN(TstRequestUserId)
#include "tst_request_user_id.moc"
