#include <QtTest>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include "AfterWaits.h"
#include "DialogSeam.h"
#include "ModalLimit.h"
#include "SetupDownload.h"
#include "UserInputHold.h"

// What an end of the program hands over for destruction while code waits (a
// question, a chooser, a hold's wait) goes only once that wait has returned; the
// real dialogs of the seam outlive a parent deleted under them.
class TstAfterWaits : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        DialogSeam::setAnswerer(nullptr);
        AfterWaits::Flush();
    }

    // A deletion asked for inside a wait leaves the object to the waiting code
    // until the wait has returned; then it goes by itself.
    void deletionWaitsForTheWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::newRow("real dialog of the seam") << "dialog";
        QTest::newRow("scripted answer") << "scripted";
        QTest::newRow("a hold's event loop") << "hold";
        QTest::newRow("waits inside each other") << "nested";
    }
    void deletionWaitsForTheWait()
    {
        QFETCH(QString, wait);
        QPointer<QObject> doomed = new QObject;
        bool inside = false;
        bool aliveInside = false;
        auto end = [&] {
            inside = true;
            AfterWaits::Delete(doomed);
            aliveInside = !doomed.isNull() && AfterWaits::Pending();
        };
        if (wait == "scripted") {
            DialogSeam::setAnswerer([&](const DialogSeam::Request &) {
                end();
                return QVariant(0);
            });
            QDialog dialog;
            DialogSeam::exec(&dialog);
        } else if (wait == "hold") {
            QEventLoop loop;
            QTimer::singleShot(0, [&] {
                end();
                loop.quit();
            });
            UserInputHold::exec(loop);
        } else {
            QDialog dialog;
            QTimer::singleShot(0, &dialog, [&] {
                if (wait == "nested") {
                    QEventLoop loop;
                    QTimer::singleShot(0, [&] {
                        end();
                        loop.quit();
                    });
                    UserInputHold::exec(loop);
                    QVERIFY(!doomed.isNull());   // the dialog's wait is still open
                } else {
                    end();
                }
                dialog.reject();
            });
            DialogSeam::exec(&dialog);
        }
        QVERIFY(inside);
        QVERIFY(aliveInside);
        QVERIFY(!doomed.isNull());   // back from the wait, still on the caller's stack frame
        QTRY_VERIFY(doomed.isNull());
        QVERIFY(!AfterWaits::Pending());
    }

    // With no wait open a step runs at once; held steps run in the order given,
    // and a step whose context went meanwhile is dropped.
    void stepsInOrder()
    {
        QStringList ran;
        AfterWaits::Run(nullptr, [&] { ran << "now"; });
        QCOMPARE(ran, QStringList{"now"});

        QPointer<QObject> context = new QObject;
        DialogSeam::setAnswerer([&](const DialogSeam::Request &) {
            AfterWaits::Run(nullptr, [&] { ran << "first"; });
            AfterWaits::Run(context, [&] { ran << "dropped"; });
            AfterWaits::Run(nullptr, [&] { ran << "second"; });
            delete context.data();
            return QVariant(0);
        });
        QDialog dialog;
        DialogSeam::exec(&dialog);
        DialogSeam::setAnswerer(nullptr);
        // Handed in while others are held: it waits its turn behind them.
        AfterWaits::Run(nullptr, [&] { ran << "third"; });
        QCOMPARE(ran, QStringList{"now"});
        QTRY_COMPARE(ran, (QStringList{"now", "first", "second", "third"}));
    }

    // A step handed in by a held step, while the held steps run, waits for those
    // still to run in that pass: a step that deletes what a later one reads goes
    // after it. Run by the check once the wait has returned, or by the end's Flush.
    void stepHandedInDuringAPassRunsAfterIt_data()
    {
        QTest::addColumn<bool>("flush");
        QTest::newRow("the check after the wait") << false;
        QTest::newRow("the end's flush") << true;
    }
    void stepHandedInDuringAPassRunsAfterIt()
    {
        QFETCH(bool, flush);
        QStringList ran;
        QPointer<QObject> read = new QObject;
        DialogSeam::setAnswerer([&](const DialogSeam::Request &) {
            AfterWaits::Run(nullptr, [&] {
                ran << "A";
                AfterWaits::Run(nullptr, [&] {
                    ran << "C";
                    delete read.data();
                });
            });
            AfterWaits::Run(nullptr, [&] { ran << (read ? "B" : "B, its object gone"); });
            return QVariant(0);
        });
        QDialog dialog;
        DialogSeam::exec(&dialog);
        DialogSeam::setAnswerer(nullptr);
        QVERIFY(ran.isEmpty());
        if (flush) {
            AfterWaits::Flush();
            QCOMPARE(ran, (QStringList{"A", "B", "C"}));
        } else {
            QTRY_COMPARE(ran, (QStringList{"A", "B", "C"}));
        }
        QVERIFY(read.isNull());
        QVERIFY(!AfterWaits::Pending());
    }

    // The outermost event loop is no wait: a deletion asked for in it goes at
    // once. An event loop run inside it is one, though no wait marker holds it
    // (one that Qt or a library runs): the deletion waits for it to return.
    void loopLevelsWithoutAMarker_data()
    {
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("heldInside");
        QTest::newRow("the outermost loop") << false << false;
        QTest::newRow("a loop inside it") << true << true;
    }
    void loopLevelsWithoutAMarker()
    {
        QFETCH(bool, nested);
        QFETCH(bool, heldInside);
        QPointer<QObject> doomed = new QObject;
        bool inside = false, openInside = false, aliveInside = false, aliveAfterInner = false, goneAtLast = false;
        QEventLoop outer;
        QTimer::singleShot(0, &outer, [&] {
            const auto end = [&] {
                inside = true;
                openInside = AfterWaits::Open();
                AfterWaits::Delete(doomed);
                aliveInside = !doomed.isNull();
            };
            if (nested) {
                QEventLoop inner;
                QTimer::singleShot(0, &inner, [&] {
                    end();
                    inner.quit();
                });
                inner.exec();
                aliveAfterInner = !doomed.isNull();   // still on the caller's stack frame
            } else {
                end();
            }
            // Back in the outermost loop: a held deletion goes by itself.
            QTimer *poll = new QTimer(&outer);
            connect(poll, &QTimer::timeout, &outer, [&] {
                if (doomed.isNull()) {
                    goneAtLast = true;
                    outer.quit();
                }
            });
            poll->start(10);
            QTimer::singleShot(StepWaitMs, &outer, &QEventLoop::quit);
        });
        outer.exec();
        QVERIFY(inside);
        QCOMPARE(openInside, heldInside);
        QCOMPARE(aliveInside, heldInside);
        QCOMPARE(aliveAfterInner, heldInside);
        QVERIFY(goneAtLast);
        QVERIFY(!AfterWaits::Pending());
    }

    // The seam's real dialogs, whose parent window is deleted while they wait for
    // the user: the caller is answered as if the dialog had been closed.
    void parentDeletedWhileADialogRuns_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("message box") << "box";
        QTest::newRow("open file") << "open";
        QTest::newRow("open files") << "files";
        QTest::newRow("save file") << "save";
        QTest::newRow("folder") << "folder";
    }
    void parentDeletedWhileADialogRuns()
    {
        QFETCH(QString, kind);
        QPointer<QWidget> parent = new QWidget;
        parent->show();
        bool deleted = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || deleted)
                return;
            deleted = true;
            delete parent.data();
        });
        poll.start();
        const ModalLimit limit(10000);
        const QString folder = QDir::tempPath();
        QVariant answer;
        if (kind == "box")
            answer = int(DialogSeam::messageBox(QMessageBox::Question, parent, "ORVI", "Go on?",
                                                QMessageBox::Yes | QMessageBox::No));
        else if (kind == "open")
            answer = DialogSeam::openFileName(parent, "Choose", folder);
        else if (kind == "files")
            answer = DialogSeam::openFileNames(parent, "Choose", folder);
        else if (kind == "save")
            answer = DialogSeam::saveFileName(parent, "Save", folder + "/x.wav");
        else
            answer = DialogSeam::existingDirectory(parent, "Folder", folder);
        QVERIFY(deleted);
        QVERIFY(!limit.Expired());
        QVERIFY(parent.isNull());
        if (kind == "box")
            QCOMPARE(answer.toInt(), int(QMessageBox::NoButton));
        else if (kind == "files")
            QVERIFY(answer.toStringList().isEmpty());
        else
            QVERIFY(answer.toString().isNull());
    }

    // A setup program the update runs is waited for until it has ended, the event
    // loop running meanwhile.
    void setupIsWaitedForToItsEnd()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString setup = dir.filePath("setup.sh");
        const QString marker = dir.filePath("installed");
        QFile script(setup);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nsleep 1\necho whole > \"$1\"\n");
        script.close();
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
        tick.start(50);
        QCOMPARE(CurrentSetupRunner().Run(setup, {marker}), SetupRun::Finished);
        QVERIFY(ticks > 5);
        QFile installed(marker);
        QVERIFY(installed.open(QIODevice::ReadOnly));
        QCOMPARE(installed.readAll(), QByteArray("whole\n"));
    }

    // The program ends (its event loops told to end) while the update's setup
    // program runs under a wait: the wait ends with the program, and the setup,
    // which is the installation, is neither cut off nor waited for: it goes on
    // by itself and ends on its own.
    void setupGoesOnWhenTheProgramEnds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString setup = dir.filePath("setup.sh");
        const QString marker = dir.filePath("installed");
        const QString go = dir.filePath("go");
        QFile script(setup);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Until the test lets it end, for 20 s at most.
        script.write("#!/bin/sh\nfor i in $(seq 400); do [ -e \"$2\" ] && break; sleep 0.05; done\n"
                     "echo whole > \"$1\"\n");
        script.close();
        bool asked = false;
        QTimer::singleShot(200, [&asked] {
            asked = true;
            QCoreApplication::exit(0);
        });
        QCOMPARE(CurrentSetupRunner().Run(setup, {marker, go}), SetupRun::LeftRunning);
        QVERIFY(asked);
        QVERIFY(!QFile::exists(marker));
        // The end is over: the next steps' event loops run again.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        auto installed = [&marker] {
            QFile f(marker);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTRY_COMPARE(installed(), QByteArray("whole\n"));
    }
};

QTEST_MAIN(TstAfterWaits)
#include "tst_after_waits.moc"
