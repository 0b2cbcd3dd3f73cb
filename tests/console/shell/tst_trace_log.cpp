/*
 * Writes trace entries and compares the raw bytes that reach the file. They go in through
 * TraceCritical() and TraceVerbose(), through Qt's own messages once RouteQtMessagesToTrace() is
 * called, and through WriteFrontendLog() with a ready text. The shared state is the file at
 * FrontendLogPath() and the global CriticalLogging; init() removes the one and sets the other
 * before each row, so a test can take the file to hold its own entries alone.
 */
#include <QtTest>

#include "TestEnv.h"
#include "TraceLog.h"

#include <QAction>

// The trace file: its place, its line format and which set of places writes.
class TstTraceLog : public QObject
{
    Q_OBJECT
    TestEnv env;

    // A missing file reads as empty. Opened without QIODevice::Text, so line ends come back as the
    // bytes on disk.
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
        // The arguments are joined with nothing between them: the blanks before the arrow, before
        // the message and before the line feed are their own.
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
        // Both calls are made in each row, so a single line feed shows that one wrote and the
        // other kept quiet.
        QCOMPARE(log.count('\n'), 1);
        QVERIFY(log.endsWith(expected));
    }

    // A text inside an entry neither ends its line nor steers the terminal that
    // shows the trace: every control character is written as an escape, and
    // the entry stays one line of printable bytes.
    void controlCharactersEscaped_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("line feed and carriage return") << QString(" a\nb\rc") << QByteArray(" a\\nb\\rc");
        QTest::newRow("tab, vertical tab, form feed") << QString(" a\tb\vc\fd") << QByteArray(" a\\tb\\vc\\fd");
        QTest::newRow("escape sequences") << QString(" ok\x1b[2K\x1b[1A forged") << QByteArray(" ok\\x1b[2K\\x1b[1A forged");
        // The length 8 keeps the NUL inside the text, and the literal is split because the d would
        // otherwise be read as a further digit of the hex escape.
        QTest::newRow("NUL, bell, DEL") << QString::fromLatin1(" a\0b\ac\x7f" "d", 8) << QByteArray(" a\\x00b\\x07c\\x7fd");
        QTest::newRow("next line and other C1") << QString(" a") + QChar(0x85) + "b" + QChar(0x9b) + "c"
                                                << QByteArray(" a\\x85b\\x9bc");
        QTest::newRow("line and paragraph separators")
            << QString(" a") + QChar(0x2028) + "b" + QChar(0x2029) + "c" << QByteArray(" a\\u2028b\\u2029c");
        QTest::newRow("Latin-1 letters as they are") << QString::fromUtf8(" Zo\u00eb \u00bd\u00a0x")
                                                     << QByteArray(" Zo\xeb \xbd\xa0x");
    }
    void controlCharactersEscaped()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        // The line feed at the very end closes the entry and stays as it is; those inside the
        // message are escaped.
        TraceCritical(7, " -> in A::B()", message + '\n');
        const QByteArray log = readLog();
        QVERIFY2(log.endsWith(" -> in A::B()" + written + '\n'), log.constData());
        QCOMPARE(log.count('\n'), 1);
        for (const char c : log.chopped(1)) {
            // Where char is signed, 0xeb would be -21 and fail the comparison with 0x20.
            const uchar b = uchar(c);
            QVERIFY2(b >= 0x20 && (b < 0x7f || b > 0x9f), log.constData());
        }
    }

    // A critical message reaches the terminal as well, as one line that steers
    // it no more than the trace's copy does.
    void criticalMessageToTheTerminalEscaped()
    {
        // Static, since a message handler is a plain function pointer and its lambda can capture
        // nothing.
        static QString terminal;
        const QtMessageHandler before = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { terminal += text + '\n'; });
        // Called after the test's handler is in place, so that this handler stands for the
        // terminal and receives the escaped text.
        RouteQtMessagesToTrace();
        qCritical("engine said ok\x1b[1A\x1b[2K\vforged");
        qInstallMessageHandler(before);
        QCOMPARE(terminal, QString("engine said ok\\x1b[1A\\x1b[2K\\vforged\n"));
        QVERIFY2(readLog().endsWith(": engine said ok\\x1b[1A\\x1b[2K\\vforged\n"), readLog().constData());
    }

    void eightBitOneBytePerCharacter()
    {
        const QString line = QString::fromUtf8("Zoë ✓\n");
        WriteFrontendLog(line);
        const QByteArray log = readLog();
        // Six characters must give six bytes, where UTF-8 would take nine. The check mark has no
        // Latin-1 byte; only its width of one is checked.
        QCOMPARE(log.size(), line.size());
        QCOMPARE(log.left(4), QByteArray("Zo\xEB "));
    }

    void appendsAndRecreates()
    {
        WriteFrontendLog("one\n");
        WriteFrontendLog("two\n");
        QCOMPARE(readLog(), QByteArray("one\ntwo\n"));
        // A writer that held the file open could go on into the removed one; the next write has to
        // make a new file.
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
        // trigger() flips a checkable action before it emits triggered(), so the handler sees the
        // new state. setChecked() emits no triggered(), so changing the other action that way does
        // not run its handler.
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
        // The other way in: checking an unchecked entry has to clear its neighbour, whereas the
        // triggers above unchecked a checked one.
        verbose.trigger();
        QVERIFY(!CriticalLogging);
        critical.trigger();
        QVERIFY(CriticalLogging);
        QVERIFY(!verbose.isChecked());
    }
};

QTEST_MAIN(TstTraceLog)
#include "tst_trace_log.moc"
