#include <QtTest>
#include <QtWidgets>

#include "ManagerStart.h"
#include "MyDialog.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <array>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// NT, ET, OP, CT, LT of one band.
using Band = std::array<float, 5>;

std::array<ThumbLabel *, 5> thumbsOf(int b)
{
    return {ui.noiseSlider[b], ui.expSlider[b], ui.opSlider[b], ui.compSlider[b], ui.limbSlider[b]};
}

Band valuesOf(int b)
{
    Band v{};
    const auto thumbs = thumbsOf(b);
    for (size_t k = 0; k < 5; ++k)
        v[k] = thumbs[k]->ThumbValue();
    return v;
}

// The operator's drag through the window system: the pointer onto the thumb, press,
// move by dy with the button held, release there.
void dragThumb(ThumbLabel *thumb, int dy)
{
    QWindow *window = thumb->window()->windowHandle();
    const QPoint from = thumb->mapTo(thumb->window(), thumb->rect().center());
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(window, from + QPoint(0, dy));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, dy));
}

}

// The dynamics panel of the tuning screen the manager builds, with the services the
// screen installs for its thumbs: a band layout below 24 bands and the links of the
// bands it leaves out.
class TstBandLayoutLinks : public QObject
{
    Q_OBJECT

    MyDialog *m_screen = nullptr;

private slots:
    void initTestCase()
    {
        m_screen = BuildTuningScreen();
        QVERIFY(m_screen);
        m_screen->resize(977, 864);   // as the screen opens for a channel
        m_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen));
        TuningState::CurrentProfileType = 0;
        TuningState::TuningSampleRate = 48000;
    }

    // A band the 6-band layout leaves out has no full scale: when it follows a linked
    // operating point with its whole band, all five of its thresholds go to 0, as the
    // genre presets left them, and the dragged band moves within its own limits.
    void operatingPointIntoABandPastTheLayout()
    {
        ui.bandCountCombo->setCurrentIndex(2);   // "6", as a 6-band profile shows it
        QVERIFY(QMetaObject::invokeMethod(m_screen, "EnableInputEqualiserNumber"));
        QCOMPARE(valuesOf(6), (Band{0, 0, 0, 0, 0}));
        QVERIFY(ui.bandCheck1[6]->checkState() == Qt::Checked);
        QVERIFY(ui.floatCheck[6]->checkState() == Qt::Unchecked);

        const auto band5 = thumbsOf(5);
        const Band start{10, 100, 1000, 3000, 10000};
        for (size_t k = 0; k < 5; ++k)
            band5[k]->SetThumbValue(start[k]);
        QCOMPARE(TuningServices::GetParameterValue(50 + 5), 1000.0f);
        QVERIFY(ui.qIBandChecks[5]->isVisible());
        QTest::mouseClick(ui.qIBandChecks[5], Qt::LeftButton, Qt::NoModifier, ui.qIBandChecks[5]->rect().center());
        QVERIFY(ui.qIBandChecks[5]->checkState() == Qt::Checked);

        dragThumb(ui.opSlider[5], -4);   // 2 dB up
        QVERIFY(valuesOf(5)[2] > 1000.0f);
        QCOMPARE(valuesOf(6), (Band{0, 0, 0, 0, 0}));
    }
};

QTEST_MAIN(TstBandLayoutLinks)
#include "tst_band_layout_links.moc"
