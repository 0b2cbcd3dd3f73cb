// The profiles that "./run.sh manager" puts into the manager's profile file
// when it holds none (scripts/demo-profiles.sh): a channel row lists them, is
// started with the first, and its "Fine Tune" opens the tuning screen on it;
// the second shows its 24 bands. A file that holds a profile is left as it is.

#include "TuningDesk.h"

#include "TuningState.h"

#include <QProcess>

namespace {

bool writeDemoProfiles()
{
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedChannels);
    script.start(QStringLiteral(ORVI_SCRIPTS "/demo-profiles.sh"), {CustomProfilesPath()});
    return script.waitForFinished(60000) && script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
}

}

class TstDemoProfiles : public QObject
{
    Q_OBJECT
private slots:
    void init() { InitTuningDeskTimings(); }
    void cleanup() { ResetChannelArea(); }

    void demoProfilesOpenTheTuningScreen_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("no profile file") << QByteArray();
        QTest::newRow("an empty file") << QByteArray("");
        QTest::newRow("a count of 0") << QByteArray(4, '\0');
    }
    void demoProfilesOpenTheTuningScreen()
    {
        QFETCH(QByteArray, before);
        Desk d;
        QFile::remove(CustomProfilesPath());
        if (!before.isNull())
            writeFile(before);
        QVERIFY(writeDemoProfiles());
        d.openScreen(0);
        QStringList entries;
        for (QAction *a : d.profileEntries())
            entries << a->text();
        QCOMPARE(entries, QStringList({"Custom-10-Morning Talk", "Custom-24-Evening Music"}));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Morning Talk"));
        QCOMPARE(ui.bandCountCombo->currentText(), QString("10"));
        QVERIFY(TuningState::BandFloatingFlags[9]);
        QCOMPARE(ui.limbSlider[0]->ThumbValue(), 22.0f);
        QCOMPARE(ui.noiseSlider[9]->ThumbValue(), -22.0f);

        d.choose(QStringLiteral("Custom-24-Evening Music"));
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-24-Evening Music"));
        QCOMPARE(ui.bandCountCombo->currentText(), QString("24"));
        QVERIFY(TuningState::BandFloatingFlags[23]);
        QCOMPARE(ui.compSlider[23]->ThumbValue(), 11.0f);
        QCOMPARE(d.requests(1).size(), 1);
    }

    void profilesKept_data()
    {
        QTest::addColumn<QByteArray>("mine");
        QTest::newRow("a profile") << fileOf({record("Custom-10-Mine")});
        QTest::newRow("a count of 1 without its record") << le32(1);
        QTest::newRow("three bytes") << QByteArray("\x02\x00\x00", 3);
    }
    void profilesKept()
    {
        QFETCH(QByteArray, mine);
        Desk d;
        writeFile(mine);
        QVERIFY(writeDemoProfiles());
        QCOMPARE(readFile(CustomProfilesPath()), mine);
    }
};

QTEST_MAIN(TstDemoProfiles)
#include "tst_demo_profiles.moc"
