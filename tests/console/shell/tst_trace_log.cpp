#include <QtTest>

#include "TestEnv.h"
#include "TraceLog.h"

#include <QAction>

// The trace file: its place, its line format and which set of places writes.
class TstTraceLog : public QObject
{
    Q_OBJECT
    TestEnv env;

    QByteArray readLog()
    {
        QFile f(FrontendLogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        QFile::remove(FrontendLogPath());
        CriticalLogging = true;
    }

    void fileLivesInTheTempFolder()
    {
        QCOMPARE(GetTempFolderPath(), env.appData() + "/ORVI/Temp/");
        QVERIFY(QDir(GetTempFolderPath()).exists());
        QCOMPARE(FrontendLogPath(), env.appData() + "/ORVI/Temp/_ORVIFrontend.log");
    }

    void lineFormat()
    {
        TraceCritical(26674, " -> in MainScreen::OnAboutOrviOK()", " OnAboutOrviDialog closed \n");
        const QByteArray written = readLog();
        QRegularExpression re("^This time at ([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d at line number: 26674 -> in "
                              "MainScreen::OnAboutOrviOK\\(\\) OnAboutOrviDialog closed \\n$");
        QVERIFY2(re.match(QString::fromLatin1(written)).hasMatch(), written.constData());
    }

    void chosenSetWrites_data()
    {
        QTest::addColumn<bool>("critical");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("critical at start") << true << QByteArray(" critical\n");
        QTest::newRow("verbose chosen") << false << QByteArray(" verbose\n");
    }
    void chosenSetWrites()
    {
        QFETCH(bool, critical);
        QFETCH(QByteArray, expected);
        CriticalLogging = critical;
        TraceCritical(1, " -> in A::B()", " critical\n");
        TraceVerbose(2, " -> in A::C()", " verbose\n");
        const QByteArray log = readLog();
        QCOMPARE(log.count('\n'), 1);
        QVERIFY(log.endsWith(expected));
    }

    void eightBitOneBytePerCharacter()
    {
        const QString line = QString::fromUtf8("Zoë ✓\n");
        WriteFrontendLog(line);
        const QByteArray log = readLog();
        QCOMPARE(log.size(), line.size());
        QCOMPARE(log.left(4), QByteArray("Zo\xEB "));
    }

    void appendsAndRecreates()
    {
        WriteFrontendLog("one\n");
        WriteFrontendLog("two\n");
        QCOMPARE(readLog(), QByteArray("one\ntwo\n"));
        QVERIFY(QFile::remove(FrontendLogPath()));
        WriteFrontendLog("three\n");
        QCOMPARE(readLog(), QByteArray("three\n"));
    }

    void loggingMenuKeepsOneChecked()
    {
        QAction critical("Critical"), verbose("Verbose");
        critical.setCheckable(true);
        verbose.setCheckable(true);
        critical.setChecked(true);
        QObject::connect(&critical, &QAction::triggered, [&] { OnCriticalLoggingToggled(&critical, &verbose); });
        QObject::connect(&verbose, &QAction::triggered, [&] { OnVerboseLoggingToggled(&critical, &verbose); });

        critical.trigger();   // unchecking Critical picks Verbose
        QVERIFY(!critical.isChecked());
        QVERIFY(verbose.isChecked());
        QVERIFY(!CriticalLogging);
        verbose.trigger();    // and the reverse
        QVERIFY(critical.isChecked());
        QVERIFY(!verbose.isChecked());
        QVERIFY(CriticalLogging);
        verbose.trigger();
        QVERIFY(!CriticalLogging);
        critical.trigger();
        QVERIFY(CriticalLogging);
        QVERIFY(!verbose.isChecked());
    }
};

QTEST_MAIN(TstTraceLog)
#include "tst_trace_log.moc"
