// A tuning session against a stand-in station and its stand-in processing
// program: the screen opened from a channel row, the band layouts switched as a
// profile display switches them, thresholds dragged past each other, the profile
// saved, the channel's levels on the meters and the way out.

#include "ChannelArea.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "ProfileFile.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "ThumbLabel.h"
#include "Timings.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// The linear-mode block entries of band 1's thresholds.
enum { OpEntry = 101, EtEntry = 111, CtEntry = 121, LtEntry = 131, NtEntry = 141 };

struct Session {
    ManagerWindow manager;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;

    Session()
    {
        ResetChannelArea();
        station = manager.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY(manager.window()->m_selectedIndex >= 0);
        manager.window()->m_pInstanceTableTimer->stop();
        dialogs.onExec([](QDialog *d) {
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems("48000", Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            }
        });
    }
    ServerDialog *w() const { return manager.window(); }
    QTableWidget *table() const { return manager.ui().channelsDetailsTable; }
    template <typename W>
    W *cell(int row, int column) const
    {
        return qobject_cast<W *>(table()->cellWidget(row, column));
    }
    ChannelInfo &channel() const
    {
        return Stations().serverList[w()->m_selectedIndex].channels[quint64(Channels().TuningChannelID)];
    }

    // A running channel "News" showing the custom profile "Custom-10-Talk", and
    // its tuning screen, opened by "Fine Tune".
    void open()
    {
        ProfileFile::Record talk;
        QVERIFY(talk.SetName("Custom-10-Talk"));
        QSaveFile file(CustomProfilesPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ProfileFile::Encode({talk}));
        QVERIFY(file.commit());
        w()->AddNewRowInChannelsTable();
        QTest::keyClicks(cell<QLineEdit>(0, ServerDialog::NameColumn), "News");
        QTest::mouseClick(cell<QToolButton>(0, ServerDialog::PlayColumn), Qt::LeftButton);
        QTRY_VERIFY(cell<QLineEdit>(0, ServerDialog::NameColumn)->property("ChannelID").toULongLong() != 0);
        cell<QComboBox>(0, ServerDialog::ProfileColumn)->setCurrentIndex(0);
        QTest::mouseClick(cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QVERIFY(g_pTuningScreen->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(g_pTuningScreen));
    }

    // What showing a profile of `bands` bands does to the band controls.
    static void showLayout(int bands)
    {
        ui.bandCountCombo->setCurrentIndex(ui.bandCountCombo->findText(QString::number(bands)));
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "EnableInputEqualiserNumber"));
    }

    // Drags a thumb by `dy` pixels with the mouse on the window, as the operator does.
    static void drag(ThumbLabel *thumb, int dy)
    {
        QWindow *window = g_pTuningScreen->windowHandle();
        const QPoint from = thumb->mapTo(g_pTuningScreen, thumb->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= qAbs(dy); ++step)
            QTest::mouseMove(window, from + QPoint(0, dy < 0 ? -step : step));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(0, dy));
    }
};

bool ordered(int band)
{
    const float nt = ui.noiseSlider[band]->ThumbValue(), et = ui.expSlider[band]->ThumbValue(),
                op = ui.opSlider[band]->ThumbValue(), ct = ui.compSlider[band]->ThumbValue(),
                lt = ui.limbSlider[band]->ThumbValue();
    return nt <= et && et <= op && op <= ct && ct <= lt;
}

}

Q_DECLARE_METATYPE(std::string)

class TstTuningSession : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortChannelWaits();
        qRegisterMetaType<std::string>("std::string");
        TuningServices::table().PlayLimitSound = [] {};
    }
    void cleanup() { ResetChannelArea(); }

    void layoutsDragAndSave()
    {
        Session s;
        s.open();

        Session::showLayout(24);
        QVERIFY(ui.opSlider[23]->isEnabled());
        Session::showLayout(10);
        QVERIFY(ui.opSlider[9]->isEnabled());
        QVERIFY(!ui.opSlider[10]->isEnabled());
        QCOMPARE(ui.opSlider[10]->toolTip(), QString("Disabled"));
        Session::showLayout(6);
        QVERIFY(ui.opSlider[5]->isEnabled());
        QVERIFY(!ui.opSlider[6]->isEnabled());
        QCOMPARE(ProcessingParameters[90], 6.0f);

        // Placed as a profile places them: NT, ET, OP, CT, LT of bands 1 and 2.
        const float placed[5] = {10, 100, 1000, 10000, 100000};
        for (int b = 0; b < 2; ++b) {
            check(ui.floatCheck[b], false);
            ThumbLabel *row[5] = {ui.noiseSlider[b], ui.expSlider[b], ui.opSlider[b], ui.compSlider[b],
                                  ui.limbSlider[b]};
            for (int k = 0; k < 5; ++k)
                row[k]->SetThumbValue(placed[k]);
        }

        // Every band starts locked to its operating point, "Master Lock" and the
        // band boxes ticked: band 1's expansion threshold does not move alone.
        for (int b = 0; b < 24; ++b)
            QVERIFY(TuningState::BandLockFlags[size_t(b)] && ui.bandCheck1[b]->checkState() == Qt::Checked);
        QVERIFY(TuningState::MasterLockFlag && ui.bandCheck10->checkState() == Qt::Checked);
        Session::drag(ui.expSlider[0], -40);
        QCOMPARE(ui.expSlider[0]->ThumbValue(), 100.0f);

        // Band 1 is locked to its operating point: the point dragged far up past
        // the compression and limiting thresholds carries them along.
        ThumbLabel *op = ui.opSlider[0];
        Session::drag(op, -150);
        QVERIFY(op->ThumbValue() > 1000);
        QVERIFY(ordered(0));

        // Band 2 unlocked by its box: its expansion threshold dragged far up stops
        // at the operating point, its limiting threshold dragged far down stops at
        // the compression threshold.
        check(ui.bandCheck1[1], false);
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "LockChildBands"));
        ThumbLabel *et = ui.expSlider[1], *lt = ui.limbSlider[1];
        Session::drag(et, -200);
        QVERIFY(et->ThumbValue() > 100);
        QCOMPARE(et->ThumbValue(), ui.opSlider[1]->ThumbValue());
        Session::drag(lt, 200);
        QVERIFY(lt->ThumbValue() < 100000);
        QCOMPARE(lt->ThumbValue(), ui.compSlider[1]->ThumbValue());
        QVERIFY(ordered(1));
        QCOMPARE(ProcessingParameters[EtEntry + 1], et->ThumbValue());
        QCOMPARE(ProcessingParameters[LtEntry + 1], lt->ThumbValue());

        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "SaveProfileDetails", Q_ARG(std::string, "Drive")));
        QFile file(CustomProfilesPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const ProfileFile::Record saved = ProfileFile::Decode(file.readAll()).records.value(1);
        QCOMPARE(saved.Name(), QByteArray("Custom-10-Drive"));
        QCOMPARE(saved.values[90], 6.0f);
        QCOMPARE(saved.values[OpEntry], op->ThumbValue());
        QCOMPARE(saved.values[EtEntry + 1], et->ThumbValue());
        QCOMPARE(saved.values[LtEntry + 1], lt->ThumbValue());
        // The channel's processing program got the profile as saved.
        auto sent = [&s] {
            for (const auto &e : s.station->processing()->log())
                if (e.code == 7 && e.decoded.contains("profile=\"Custom-10-Drive\""))
                    return true;
            return false;
        };
        QTRY_VERIFY(sent());
        for (int b = 0; b < 2; ++b) {
            const float *v = saved.values.data() + b;
            QVERIFY(v[NtEntry] <= v[EtEntry] && v[EtEntry] <= v[OpEntry] && v[OpEntry] <= v[CtEntry]
                    && v[CtEntry] <= v[LtEntry]);
        }
    }

    // The output meters show the tuned channel's levels, and nothing once it stopped.
    void metersAndTheWayOut()
    {
        Session s;
        s.open();
        s.channel().levels = {40, 50, 60, 70};
        s.channel().state = ChannelInfo::Running;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "DisplayVUMeter"));
        QCOMPARE(ui.form.Thermo->value(), 40.0);
        QCOMPARE(ui.ThermoRightOutput->value(), 70.0);
        s.channel().state = ChannelInfo::Stopped;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "DisplayVUMeter"));
        QCOMPARE(ui.form.Thermo_2->value(), 0.0);
        QCOMPARE(ui.ThermoLeftOutput->value(), 0.0);
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "DisplayOutputSpectrumFromBackend"));
        QCOMPARE(ui.ThermoLeftOutput->value(), 60.0);

        s.channel().prescale = -4.5f;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "CloseThirdScreen"));
        QCOMPARE(ProcessingParameters[21], -4.5f);
        QVERIFY(s.w()->isVisible());
    }

private:
    static void check(ZIVCheckBox *box, bool on) { box->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
};

QTEST_MAIN(TstTuningSession)
#include "tst_tuning_session.moc"
