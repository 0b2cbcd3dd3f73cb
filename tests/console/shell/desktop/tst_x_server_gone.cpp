// The console when its X server goes away (the desktop session ends) while a
// message of an engine command is open: the GUI thread holds the engine lock
// inside the command's message, as with "LogOut Command Failed!!!", and the
// status poll waits for that lock. The toolkit ends the program then; the poll
// cannot end, and the program ends with a failure status once the poll's stop
// has waited its bound, not by an abort over a thread still running.
// The program part runs in a process of its own (this test started again) on an
// Xvfb the test ends.

#include "ApplicationStart.h"
#include "EngineCommand.h"
#include "ProcessEnd.h"
#include "Timings.h"
#include "WorkerThreads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int kThreadStopMs = 1000;
constexpr int kStepMs = 30000;
const char *const kConsolePart = "--console-part";

// The console's part: its application and its worker threads' end as the
// console's main() sets them up, the poll held behind the engine lock, the
// command's message open.
int consolePart(int argc, char **argv)
{
    ProcessEnd::Watch();
    const std::unique_ptr<QApplication> app(StartApplication(argc, argv));
    Timings::set(Timings::ThreadStop, kThreadStopMs);
    QMutexLocker engine(&EngineCommandLock);
    g_bStatusPollRunning = true;
    g_GetCurrentStatusThread.start();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ORVI"), QStringLiteral("LogOut Command Failed!!!"));
    QTimer::singleShot(0, &box, [] {
        std::puts("message open");
        std::fflush(stdout);
    });
    box.exec();
    ProcessEnd::Returning(0);
    return 0;
}

// Reads a process's standard output until it holds `what`, at most kStepMs.
bool readUntil(QProcess &process, const QByteArray &what, QByteArray &out)
{
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(what) && clock.elapsed() < kStepMs && process.state() == QProcess::Running) {
        process.waitForReadyRead(200);
        out += process.readAllStandardOutput();
    }
    return out.contains(what);
}

}

class TstXServerGone : public QObject
{
    Q_OBJECT

private slots:
    void endsWithFailureStatusAfterThePollsStop()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("needs Xvfb");
        // Xvfb picks a free display itself and writes its number on standard output.
        QProcess server;
        server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForStarted(kStepMs));
        QByteArray display;
        QVERIFY2(readUntil(server, "\n", display), "Xvfb named no display");

        QProcess console;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        console.setProcessEnvironment(env);
        console.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kConsolePart)});
        QVERIFY(console.waitForStarted(kStepMs));
        QByteArray out;
        QVERIFY2(readUntil(console, "message open", out), console.readAllStandardError().constData());

        QElapsedTimer ending;
        ending.start();
        server.terminate();
        QVERIFY2(console.waitForFinished(kThreadStopMs + kStepMs), "the console did not end once its X server had gone");
        const qint64 elapsed = ending.elapsed();
        const QByteArray errors = console.readAllStandardError();
        QVERIFY2(console.exitStatus() == QProcess::NormalExit, errors.constData());   // not by abort or a fault
        QCOMPARE(console.exitCode(), 1);
        QVERIFY2(!errors.contains("Destroyed while thread"), errors.constData());
        // The poll was held: its stop waited its whole bound first.
        QVERIFY2(elapsed >= kThreadStopMs * 95 / 100, qPrintable(QString::number(elapsed)));
        server.waitForFinished(kStepMs);
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kConsolePart) == 0)
        return consolePart(argc, argv);
    QCoreApplication app(argc, argv);
    TstXServerGone test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x_server_gone.moc"
