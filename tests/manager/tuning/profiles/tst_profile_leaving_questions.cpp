// The tuning screen's save question when the operator leaves the screen with
// unsaved edits, and when the manager is asked to end while the screen shows
// them, against a stand-in station and its processing program: each answer
// worked by its own buttons, with the profile file checked byte for byte.

#include "ProfileScreenDesk.h"

class TstProfileLeavingQuestions : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortChannelWaits();
    }
    void cleanup() { ResetChannelArea(); }

    // Leaving the screen by its close button or by the window system's close
    // asks about an edit not saved with "Do you want to save this profile?":
    // "Yes" opens the save frame and the screen closes once the profile is saved;
    // a frame left without a save (Cancel, Escape, or Cancel after the
    // modification of the profile was not confirmed, which keeps the frame open
    // for another name) keeps the screen with the edit and its mark. "No" drops
    // the edit (the program gets the empty select) and leaves; Escape or closing
    // the question answers nothing, and the screen stays with the edit. Without
    // an edit the screen is left at once.
    void leavingAsksAboutEdits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("steps");   // in the save frame and its modification question
        QTest::addColumn<QStringList>("pages");   // the pages run, in order
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QByteArray>("saved");    // the profile written, none when the file stays
        const QStringList both{"save question", "save frame"}, question{"save question"},
            modification{"save question", "save frame", "modification question"};
        for (const char *way : {"close button", "close request"}) {
            const auto row = [way](const char *answer, const QStringList &steps, const QStringList &pages, bool leaves,
                                   const QByteArray &saved) {
                QTest::addRow("%s, %s %s", way, answer, qPrintable(steps.join(' ')))
                    << QString(way) << QString(answer) << steps << pages << leaves << saved;
            };
            row("Yes", {"Kept"}, both, true, "Custom-10-Kept");
            row("Yes", {"own name", "Yes"}, modification, true, "Custom-10-A");
            row("Yes", {"own name", "No", "Kept"}, modification, true, "Custom-10-Kept");
            row("Yes", {"own name", "No", "Cancel"}, modification, false, {});
            row("Yes", {"Cancel"}, both, false, {});
            row("Yes", {"Escape"}, both, false, {});
            row("No", {}, question, true, {});
            row("Escape", {}, question, false, {});
            row("question closed", {}, question, false, {});
            row("no edit", {}, {}, true, {});
        }
    }
    void leavingAsksAboutEdits()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, pages);
        QFETCH(bool, leaves);
        QFETCH(QByteArray, saved);
        Desk d;
        const QByteArray a = record("Custom-10-A"), b = record("Custom-10-B");
        const QByteArray before = file({a, b});
        writeFile(before);
        d.openScreen(0);
        float edited = 0;
        if (answer != "no edit") {
            Desk::drag(ui.SFS_SLIDER, QPoint(25, 0));
            edited = ui.SFS_SLIDER->ThumbValue();
            QVERIFY(edited != 0);
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
        }

        QStringList ran;
        d.onDialog = [&](QDialog *dlg) {
            if (dlg == ui.form.saveConfirmDialog) {
                ran << "save question";
                QVERIFY(!Tuning().switchPending);
                if (answer == "No") {
                    QTest::mouseClick(ui.form.saveConfirmNoTb, Qt::LeftButton);
                } else if (answer == "Escape") {
                    QTest::keyClick(dlg, Qt::Key_Escape);
                } else if (answer == "question closed") {
                    QCloseEvent request;
                    QApplication::sendEvent(dlg->windowHandle(), &request);
                } else {
                    QTest::mouseClick(ui.form.saveConfirmYesTb, Qt::LeftButton);
                }
            } else if (dlg == ui.form.saveProfileFrame) {
                ran << "save frame";
                while (!steps.isEmpty() && dlg->isVisible()) {
                    const QString step = steps.takeFirst();
                    if (step == "Cancel")
                        QTest::mouseClick(ui.form.cancelProfileTb, Qt::LeftButton);
                    else if (step == "Escape")
                        QTest::keyClick(dlg, Qt::Key_Escape);
                    else if (step == "own name")
                        QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
                    else
                        Desk::typeAndSave(step);
                }
            } else if (dlg == ui.form.updateProfileScreen) {
                ran << "modification question";
                QVERIFY(!steps.isEmpty());
                QTest::mouseClick(steps.takeFirst() == "Yes" ? ui.form.yesBtn1 : ui.form.noBtn1, Qt::LeftButton);
            } else {
                ran << dlg->windowTitle();
                dlg->close();
            }
            QVERIFY(!dlg->isVisible());
        };
        d.processing()->clearLog();
        if (way == "close button") {
            QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        } else {
            QCloseEvent request;
            QApplication::sendEvent(g_pTuningScreen->windowHandle(), &request);
            QCOMPARE(request.isAccepted(), leaves);
        }
        QCOMPARE(ran, pages);
        QCOMPARE(steps, QStringList());
        QCOMPARE(g_pTuningScreen->isVisible(), !leaves);
        QCOMPARE(d.w()->isVisible(), leaves);
        QCOMPARE(Channels().TuningScreenOpen, !leaves);
        QCOMPARE(g_ModifiedMarkShown, !leaves);
        if (!leaves) {
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
            QCOMPARE(ProcessingParameters[58], edited);
            QCOMPARE(ui.SFS_SLIDER->ThumbValue(), edited);
        }

        const QByteArray after = readFile(CustomProfilesPath());
        if (saved == "Custom-10-A") {
            // Rewritten in its place: the count and the other profile as they were.
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.left(4), le32(2));
            QCOMPARE(after.mid(4 + 4148), b);
            const ProfileFile::Record rewritten = ProfileFile::Decode(after).records.value(0);
            QCOMPARE(rewritten.Name(), saved);
            QCOMPARE(rewritten.values[58], edited);
            QCOMPARE(rewritten.Encode(), after.mid(4, 4148));
            QTRY_COMPARE(d.requests(7).size(), 1);
        } else if (!saved.isEmpty()) {
            QCOMPARE(after.left(4 + 2 * 4148), file({a, b}).replace(0, 4, le32(3)));
            const ProfileFile::Record added = ProfileFile::Decode(after).records.value(2);
            QCOMPARE(added.Name(), saved);
            QCOMPARE(added.values[58], edited);
            QCOMPARE(added.Encode(), after.mid(4 + 2 * 4148));
            QTRY_COMPARE(d.requests(7).size(), 1);
        } else {
            QCOMPARE(after, before);
            QCOMPARE(d.requests(7).size(), 0);
        }
        // Only "No" asks the program for the empty select, and a profile rewritten
        // is selected again on the channel using it; nothing else is selected.
        if (answer == "No") {
            QTRY_COMPARE(d.requests(1).size(), 1);
            QCOMPARE(d.requests(1).first().frame.size(), 30);
        } else if (saved == "Custom-10-A") {
            QTRY_COMPARE(d.requests(1).size(), 1);
            QVERIFY(d.requests(1).first().decoded.endsWith("profile=\"Custom-10-A\"\ncustom=1"));
        } else {
            QCOMPARE(d.requests(1).size(), 0);
        }
    }

    // The manager asked to end while the tuning screen shows an edit not saved
    // (a termination signal; the window system's close of the hidden main window)
    // asks "Do you want to save this profile?" as the screen's own close does:
    // "Yes" and a save, or "No", leave the screen and the manager ends; a question
    // closed without an answer keeps the screen, its edit and the manager. A
    // signal that comes while one of the screen's own questions is up answers
    // nothing: the end waits until the question has returned and follows its
    // answer. A second request while the end asks, or waits for the screen's
    // question, ends the manager at once, killing the consoles it started: the
    // edit is not saved, the profile file stays as it was.
    void endAsksAboutEdits_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("during");      // the signals that come while the question is up
        QTest::addColumn<bool>("atOnce");         // the last of them ends the manager at once
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QByteArray>("saved");    // the profile written, none when the file stays
        QTest::newRow("SIGTERM, Yes") << "SIGTERM" << "Yes" << "" << false << true << QByteArray("Custom-10-Kept");
        QTest::newRow("SIGTERM, No") << "SIGTERM" << "No" << "" << false << true << QByteArray();
        QTest::newRow("SIGTERM, question closed")
            << "SIGTERM" << "question closed" << "" << false << false << QByteArray();
        QTest::newRow("SIGTERM, no edit") << "SIGTERM" << "no edit" << "" << false << true << QByteArray();
        QTest::newRow("SIGINT, No") << "SIGINT" << "No" << "" << false << true << QByteArray();
        QTest::newRow("close request, No") << "close request" << "No" << "" << false << true << QByteArray();
        QTest::newRow("close request, question closed")
            << "close request" << "question closed" << "" << false << false << QByteArray();
        QTest::newRow("SIGTERM again during its question")
            << "SIGTERM" << "No" << "SIGTERM" << true << true << QByteArray();
        QTest::newRow("SIGINT during the question of a close request")
            << "close request" << "No" << "SIGINT" << true << true << QByteArray();
        QTest::newRow("SIGTERM during the screen's own question, No")
            << "screen's close button" << "No" << "SIGTERM" << false << true << QByteArray();
        QTest::newRow("SIGTERM during the screen's own question, Yes")
            << "screen's close button" << "Yes" << "SIGTERM" << false << true << QByteArray("Custom-10-Kept");
        QTest::newRow("SIGTERM during the screen's own question, then SIGTERM")
            << "screen's close button" << "No" << "SIGTERM, SIGTERM" << true << true << QByteArray();
    }
    void endAsksAboutEdits()
    {
        QFETCH(QString, way);
        QFETCH(QString, answer);
        QFETCH(QString, during);
        QFETCH(bool, atOnce);
        QFETCH(bool, ends);
        QFETCH(QByteArray, saved);
        Desk d;
        const QByteArray before = file({record("Custom-10-A"), record("Custom-10-B")});
        writeFile(before);
        d.openScreen(0);
        ServerDialog *w = d.w();
        QVERIFY(!w->isVisible());
        float edited = 0;
        if (answer != "no edit") {
            Desk::drag(ui.SFS_SLIDER, QPoint(25, 0));
            edited = ui.SFS_SLIDER->ThumbValue();
            QVERIFY(edited != 0);
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
        }
        // Signals take the close button's steps, as in the program.
        const ManagerEndWatch watch(w);
        // A console the manager started.
        const qint64 console = watch.console;
        QVERIFY(console > 0);

        QStringList ran;
        bool heldWhileAsked = false;
        bool endedAtOnceWhileAsked = false;
        QElapsedTimer lastSignal;
        d.onDialog = [&](QDialog *dlg) {
            if (dlg == ui.form.saveConfirmDialog) {
                ran << "save question";
                const QStringList signalNames = during.split(", ", Qt::SkipEmptyParts);
                bool held = true;
                for (int i = 0; i < signalNames.size(); ++i) {
                    // Half a second after the signal before: a request of its own.
                    while (lastSignal.isValid() && lastSignal.elapsed() < TwoEndRequests::Apart)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    lastSignal.start();
                    ::raise(signalNames.at(i) == "SIGTERM" ? SIGTERM : SIGINT);
                    // Taken, and held back until the question has returned.
                    if (i + 1 < signalNames.size() || !atOnce)
                        held = WaitForStep([] { return AfterWaits::Pending(); }) && held;
                }
                if (atOnce) {
                    const auto consoleGone = [console] {
                        return ProcessState(console) == 0 || ProcessState(console) == 'Z';
                    };
                    endedAtOnceWhileAsked =
                        QTest::qWaitFor([] { return RecordedImmediateEnd::code().load() == 0; },
                                        TwoEndRequests::EndBound)
                        && QTest::qWaitFor(consoleGone, TwoEndRequests::EndBound) && held && dlg->isVisible()
                        && g_pTuningScreen->isVisible() && readFile(CustomProfilesPath()) == before;
                } else if (!during.isEmpty()) {
                    heldWhileAsked = held && dlg->isVisible() && !w->m_closing && g_pTuningScreen->isVisible();
                }
                if (answer == "No") {
                    QTest::mouseClick(ui.form.saveConfirmNoTb, Qt::LeftButton);
                } else if (answer == "question closed") {
                    QCloseEvent request;
                    QApplication::sendEvent(dlg->windowHandle(), &request);
                    // Nothing ends the run: the test leaves it once the question has returned.
                    AfterWaits::Run(nullptr, [] { QCoreApplication::exit(2); });
                } else {
                    QTest::mouseClick(ui.form.saveConfirmYesTb, Qt::LeftButton);
                }
            } else if (dlg == ui.form.saveProfileFrame) {
                ran << "save frame";
                Desk::typeAndSave("Kept");
            } else {
                ran << dlg->windowTitle();
                dlg->close();
            }
            QVERIFY(!dlg->isVisible());
        };
        d.processing()->clearLog();

        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(30000);
        QTimer::singleShot(0, w, [&] {
            if (way == "SIGTERM") {
                lastSignal.start();
                ::raise(SIGTERM);
            } else if (way == "SIGINT") {
                lastSignal.start();
                ::raise(SIGINT);
            } else if (way == "close request") {
                QCloseEvent request;
                QApplication::sendEvent(w->windowHandle(), &request);
            } else {
                QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
            }
        });
        QCOMPARE(QApplication::exec(), ends ? 0 : 2);
        guard.stop();
        QStringList pages;
        if (answer != "no edit")
            pages << "save question";
        if (answer == "Yes")
            pages << "save frame";
        QCOMPARE(ran, pages);
        // The end at once recorded, the program went on with the question.
        QCOMPARE(RecordedImmediateEnd::code().load(), atOnce ? 0 : -1);
        if (atOnce)
            QVERIFY(endedAtOnceWhileAsked);
        else if (!during.isEmpty())
            QVERIFY(heldWhileAsked);
        QCOMPARE(w->m_closing, ends);
        const QByteArray after = readFile(CustomProfilesPath());
        if (saved.isEmpty()) {
            QCOMPARE(after, before);
            QCOMPARE(d.requests(7).size(), 0);
        } else {
            const ProfileFile::Record added = ProfileFile::Decode(after).records.value(2);
            QCOMPARE(added.Name(), saved);
            QCOMPARE(added.values[58], edited);
            QTRY_COMPARE(d.requests(7).size(), 1);
        }
        if (answer == "No") {
            QTRY_COMPARE(d.requests(1).size(), 1);
            QCOMPARE(d.requests(1).first().frame.size(), 30);
        }
        if (ends) {
            if (answer != "no edit")
                QVERIFY(!g_pTuningScreen->isVisible());
            // What start-up does once the event loop is left.
            w->EndOfRun();
            QVERIFY(!AfterWaits::Pending());
        } else {
            QVERIFY(g_pTuningScreen->isVisible());
            QVERIFY(!w->isVisible());
            QVERIFY(g_ModifiedMarkShown);
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
            QCOMPARE(ProcessingParameters[58], edited);
            QCOMPARE(ui.SFS_SLIDER->ThumbValue(), edited);
        }
    }
};

QTEST_MAIN(TstProfileLeavingQuestions)
#include "tst_profile_leaving_questions.moc"
