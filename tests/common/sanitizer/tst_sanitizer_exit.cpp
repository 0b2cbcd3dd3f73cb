// A test program ends while threads of its own still run (Qt's, the programs'),
// each holding data of its own in a library loaded at run time (Qt's plugins and
// the libraries they load). Under the README's sanitizer build the leak check at
// the end scans those threads: with the suite's settings it finishes and finds
// nothing, however the run-time linker's blocks of thread data lie in the heap.

#include <QCoreApplication>
#include <QLibrary>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

std::atomic<int> threadsUsing{0};

// The program the test runs: threads that used the library's data and never
// end, still there when main returns.
int EndWithThreads()
{
    QLibrary module(QStringLiteral(ORVI_THREAD_DATA_MODULE));
    auto use = reinterpret_cast<int (*)()>(module.resolve("UseThreadData"));
    if (!use) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 2;
    }
    constexpr int Threads = 8;
    for (int i = 0; i < Threads; ++i) {
        std::thread([use] {
            use();
            ++threadsUsing;
            for (;;)
                pause();
        }).detach();
    }
    while (threadsUsing < Threads)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 0;
}

}

class TstSanitizerExit : public QObject
{
    Q_OBJECT
private slots:
    void endsWithThreadsHoldingLoadedData()
    {
        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--end-with-threads")});
        QVERIFY(program.waitForFinished(StepWaitMs));
        const QByteArray said = program.readAllStandardError();
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, said.constData());
        QVERIFY2(!said.contains("Sanitizer"), said.constData());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--end-with-threads") == 0)
        return EndWithThreads();
    QCoreApplication app(argc, argv);
    TstSanitizerExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sanitizer_exit.moc"
