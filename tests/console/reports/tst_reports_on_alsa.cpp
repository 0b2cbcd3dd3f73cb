#include <QtTest>

#include "AlsaNullDevice.h"

#include "CReportRecorder.h"
#include "CWavFilePlayer.h"
#include "ReportsKit.h"


using Audio::Flow;

// ALSA's "default" device that cannot be opened (a sound card this machine
// lacks), taken by the Qt Multimedia back-end as the operator's console takes it.
class UnusableAlsaDefault
{
public:
    bool install()
    {
        return m_config.install(
            "pcm.!default { type hw card 31 hint { show on description \"ORVI missing card\" } }\n");
    }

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

    static int defaultIndex(Flow flow)
    {
        const QVector<Audio::Endpoint> endpoints = Audio::Backend()->Endpoints(flow);
        for (int i = 0; i < endpoints.size(); ++i)
            if (endpoints[i].FriendlyName == QLatin1String("default"))
                return i;
        return -1;
    }
    // The main window's selector entry at the device's place in the list, chosen
    // as the operator chooses it (the console's own audio takes the device at the
    // selector's position).
    void chooseDevice(QComboBox *selector, Flow flow)
    {
        const int index = defaultIndex(flow);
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
};

QTEST_MAIN(TstReportsOnAlsa)
#include "tst_reports_on_alsa.moc"
