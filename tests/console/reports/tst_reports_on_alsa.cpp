#include <QtTest>

#include "AlsaNullDevice.h"

#include "CReportRecorder.h"
#include "CWavFilePlayer.h"
#include "ReportFiles.h"
#include "ReportsKit.h"
#include "Timings.h"
#include "TraceLog.h"
#include "WaitCursorWatch.h"

#include <QElapsedTimer>

using Audio::Flow;

// ALSA's "default" device that cannot be opened (a sound card this machine
// lacks), taken by the Qt Multimedia back-end as the operator's console takes
// it, beside a device whose stop the sound system may hold (AlsaHeldDevice).
class UnusableAlsaDefault
{
public:
    bool install()
    {
        return held.make()
            && m_config.install(
                "pcm.!default { type hw card 31 hint { show on description \"ORVI missing card\" } }\n"
                + held.definition());
    }
    AlsaHeldDevice held;

private:
    AlsaTestConfig m_config;
};

// Reports on a device that cannot be opened: filing one and previewing one say
// that the device failed to open, as the console says for a device it cannot
// use, and leave everything as it was.
class TstReportsOnAlsa : public SignedInReportsTest
{
    Q_OBJECT
    UnusableAlsaDefault alsa;
    bool installed = alsa.install();

    // The main window's selector entry at the place of the device named
    // `name` in the list, chosen as the operator chooses it (the console's own
    // audio takes the device at the selector's position).
    void chooseDevice(QComboBox *selector, Flow flow, const char *name = "default")
    {
        const int index = AlsaNullDevice::IndexIn(Audio::Backend()->Endpoints(flow), name);
        if (!installed || index < 0 || index >= selector->count())
            QSKIP("Qt's ALSA plug-in or ALSA's configuration is missing");
        QVERIFY(Choose(selector, selector->itemText(index)));
        QTRY_COMPARE(selector->currentIndex(), index);
    }

private slots:
    void fileAReport()
    {
        chooseDevice(g_MainForm.audioDeviceCb, Flow::Capture);
        QWidget *before = g_MainForm.phoneAreaStackWidget->currentWidget();
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        const QString file = reports.folder + "/Interview.wav";
        dialogs.answer(file);
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_VERIFY(dialogs.count() >= 2);   // the save dialog, then what is said
        QCOMPARE(dialogs.texts().mid(1).join(" | "), QString("This Input Device Cannot Be Used. As it failed to open !"));
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentWidget(), before);
        QVERIFY(g_MainForm.connectTb->isVisible());
        QVERIFY(!QFileInfo::exists(file));
    }

    // A report filed on a device that does not answer (another program holds
    // it; here its pipe is not read yet, so that its open waits) is told once
    // a device's bound has passed, the wait showing meanwhile; nothing is
    // recorded and the screen stays as it was. What was asked of the device
    // ends once it answers.
    void fileAReportOnADeviceThatDoesNotAnswer()
    {
        chooseDevice(g_MainForm.audioDeviceCb, Flow::Capture, AlsaHeldDevice::Name);
        const int deviceBound = Timings::ms(Timings::ThreadStop);
        Timings::set(Timings::ThreadStop, 1000);
        const auto unbound = qScopeGuard([deviceBound] { Timings::set(Timings::ThreadStop, deviceBound); });
        // Read once told, or after a while beyond the bound, for a console that
        // would wait for the device without one.
        PipeReader reader(alsa.held.pipe(), 20000, PipeReader::OpenWhenRead);
        QWidget *before = g_MainForm.phoneAreaStackWidget->currentWidget();
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        const QString file = reports.folder + "/Interview.wav";
        dialogs.answer(file);
        WaitCursorWatch wait;
        QElapsedTimer waited;
        waited.start();
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_VERIFY(dialogs.count() >= 2);   // the save dialog, then what is said
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        wait.stop();
        QVERIFY(wait.seen());
        QCOMPARE(dialogs.texts().mid(1).join(" | "),
                 QString("This Input Device Cannot Be Used. As it failed to open ! It did not answer within 1 s: "
                         "another program may be holding it."));
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        QCOMPARE(g_MainForm.phoneAreaStackWidget->currentWidget(), before);
        QVERIFY(g_MainForm.connectTb->isVisible());
        QVERIFY(!QFileInfo::exists(file));
        reader.readNow();
        QTRY_VERIFY(reader.ended());
    }

    void previewAReport()
    {
        chooseDevice(g_MainForm.outputDeviceCb, Flow::Render);
        const QString report = reports.write("news.wav", 2);
        ScriptedDialogs dialogs;
        bool tried = false;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog != op()->Dialog)
                return;
            dialogs.answer(report);
            QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
            const int before = dialogs.count();
            QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
            QCOMPARE(dialogs.texts().mid(before).join(" | "), QString("This Output Device Cannot Be Used. As it failed to open !"));
            QVERIFY(op()->m_pStartPreviewButton->isVisibleTo(dialog) && op()->m_pStartPreviewButton->isEnabled());
            QVERIFY(!op()->m_pStopPreviewButton->isEnabled());
            tried = true;
            QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
        });
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
        QTRY_VERIFY(tried);
    }

    // A second request of the system while the window waits for the engine
    // ends the console at once, within its second: the last-used folders are
    // written then even while a report is recorded on a device whose stop the
    // sound system holds (its pipe full), which the end leaves for last.
    void endAtOnceWritesBeforeAHeldDeviceStops()
    {
        chooseDevice(g_MainForm.audioDeviceCb, Flow::Capture, AlsaHeldDevice::Name);
        // The device's format check takes seconds in a sanitizer build on a
        // busy machine; nothing here waits for the device's bound otherwise.
        const int deviceBound = Timings::ms(Timings::ThreadStop);
        Timings::set(Timings::ThreadStop, 30000);
        const auto unbound = qScopeGuard([deviceBound] { Timings::set(Timings::ThreadStop, deviceBound); });
        PipeReader reader(alsa.held.pipe(), 60000);
        // Gone on the way out, before the pipe's reader, which reads to its end.
        const auto released = qScopeGuard([] { CReportRecorder::DestroyInstance(); });
        ScriptedDialogs dialogs;
        QDir().mkpath(reports.folder);
        dialogs.answer(reports.folder + "/Interview.wav");
        QVERIFY(ChooseMenuEntry(w->qMenuActions, "File a Report"));
        QTRY_VERIFY(CReportRecorder::existingInstance() && CReportRecorder::existingInstance()->IsRecording());
        QTRY_VERIFY_WITH_TIMEOUT(reader.writerWaits(), 30000);
        const QString folders = GetTempFolderPath() + "ORVIFilePaths.orvi";
        QFile::remove(folders);

        QByteArray written;
        endAtOnceDuringACommand([&] {
            written = Wav::Read(folders);
            // Read while the device still held its stop; the ordered end that
            // follows need not wait out the device's bound for it.
            reader.readNow();
        });
        QCOMPARE(ReportFiles::DecodeFolders(written).value(3), reports.folder);
        reader.readNow();
        QTRY_VERIFY_WITH_TIMEOUT(reader.ended(), 30000);
    }
};

QTEST_MAIN(TstReportsOnAlsa)
#include "tst_reports_on_alsa.moc"
