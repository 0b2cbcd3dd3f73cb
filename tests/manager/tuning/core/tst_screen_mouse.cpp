// The tuning screen of a channel row, opened by its "Fine Tune" button, worked
// with the mouse alone: every control the operator can move is dragged, turned
// with the wheel or clicked through the window, and checked against what the
// control and the parameter block then hold.

#include "TuningDesk.h"

#include "CDial.h"
#include "CKnob.h"
#include "ScreenPointer.h"
#include "ThumbMapping.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QAbstractItemView>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSlider>
#include <qwt_knob.h>

#include <cmath>

namespace {

// The profile the row shows: ten bands, the DRC and equaliser boxes ticked, each
// band's thresholds apart (NT 10, ET 100, OP 1000, CT 10000, LT 100000); the
// entry `entry`, when given, holds `entryValue`.
QByteArray tenBandProfile(int entry = -1, float entryValue = 1)
{
    QByteArray r = record("Custom-10-Mouse", 90, 10);
    auto set = [&r](int id, float v) { qToLittleEndian<float>(v, r.data() + 4 * id); };
    set(64, 1);
    set(75, 1);
    for (int b = 1; b <= 10; ++b) {
        set(140 + b, 10);
        set(110 + b, 100);
        set(100 + b, 1000);
        set(120 + b, 10000);
        set(130 + b, 100000);
    }
    if (entry >= 0)
        set(entry, entryValue);
    return r;
}

// Where a user clicks a box or a choice: on its indicator.
QPoint indicatorOf(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton *>(button);
    const QRect r = button->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator
                                                          : QStyle::SE_CheckBoxIndicator, &option, button);
    return button->mapToParent(r.center());
}

// Band 1's operating point moved a few pixels up and back: the screen then copies
// its switches, selectors and knobs into the parameter block.
void nudgeOperatingPoint(ScreenPointer &pointer)
{
    ThumbLabel *op = ui.opSlider[0];
    const QPoint from = ScreenPointer::Grip(op);
    pointer.moveTo(op, from);
    pointer.press(op, from);
    pointer.moveTo(op, from - QPoint(0, 3));
    pointer.release(op, from - QPoint(0, 3));
}

// A point on the knob's face at `angle` degrees (0 right, 90 up), half way out.
QPoint onFace(QwtKnob *knob, double angle)
{
    const QRect face = knob->knobRect();
    const double r = face.width() / 4.0, a = angle * M_PI / 180;
    const QPoint p = face.center() + QPoint(int(std::lround(r * std::cos(a))), -int(std::lround(r * std::sin(a))));
    return knob->mapToParent(p);
}

QList<QWidget *> shownAndEnabled(const QList<QWidget *> &all)
{
    QList<QWidget *> out;
    for (QWidget *w : all)
        if (w->isVisible() && w->isEnabled())
            out << w;
    return out;
}

template <typename W>
QList<QWidget *> screenWidgets()
{
    QList<QWidget *> out;
    for (W *w : g_pTuningScreen->findChildren<W *>())
        out << w;
    return out;
}

}

class TstScreenMouse : public QObject
{
    Q_OBJECT

    ScreenPointer m_pointer;

    void open(Desk &d)
    {
        writeFile(fileOf({tenBandProfile()}));
        d.openScreen(0);
        d.waitUntilShown();
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Mouse"));
        QCOMPARE(ui.bandCountCombo->currentText(), QString("10"));
    }

private slots:
    void init() { InitTuningDeskTimings(); }
    void cleanup() { ResetChannelArea(); }

    // A knob turns one step a wheel notch, and follows the pointer round its face.
    // The block takes its value when the screen next copies its controls.
    void knobs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("entry");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("sharedWith");   // the thumb whose copy, made after, the entry ends with
        QTest::newRow("VE") << "veKnob" << 60 << 0.01 << 0;
        QTest::newRow("SFS") << "sfsknob" << 66 << 0.01 << 0;
        // Entries 1 and 2 also keep the first two low-frequency bands.
        QTest::newRow("DRC") << "drcKnob" << 2 << 0.025 << 220;
        QTest::newRow("ICS") << "icsKnob" << 1 << 0.01 << 219;
        QTest::newRow("DLFR") << "dlfrKnob" << 179 << 0.01 << 0;
    }
    void knobs()
    {
        QFETCH(QString, name);
        QFETCH(int, entry);
        QFETCH(double, step);
        QFETCH(int, sharedWith);
        Desk d;
        open(d);
        auto *knob = g_pTuningScreen->findChild<QwtKnob *>(name);
        QVERIFY(knob && knob->isVisible() && knob->isEnabled());
        const float stored = ProcessingParameters[entry];

        const double before = knob->value();
        QCOMPARE(m_pointer.wheel(knob, onFace(knob, 180), 120), static_cast<QWidget *>(knob));
        QVERIFY(qAbs(knob->value() - (before + step)) < 1e-9);

        // A quarter turn clockwise, from the left of the face to its top.
        const double turned = knob->value();
        m_pointer.moveTo(knob, onFace(knob, 180));
        m_pointer.press(knob, onFace(knob, 180));
        for (int a = 170; a >= 90; a -= 10)
            m_pointer.moveTo(knob, onFace(knob, a));
        m_pointer.release(knob, onFace(knob, 90));
        QVERIFY2(knob->value() > turned + 0.2, qPrintable(QString::number(knob->value())));

        QCOMPARE(ProcessingParameters[entry], stored);   // nothing is connected to the knob
        // The operating point's update copies the knobs; the thumb's own copy of
        // the screen follows it.
        TuningServices::Table &t = TuningServices::table();
        const auto update = t.CallUpdateDRCUsingCurrentOP;
        float copied = -1;
        t.CallUpdateDRCUsingCurrentOP = [&](int b) {
            update(b);
            copied = ProcessingParameters[entry];
        };
        nudgeOperatingPoint(m_pointer);
        t.CallUpdateDRCUsingCurrentOP = update;
        QCOMPARE(copied, float(knob->value()));
        QCOMPARE(ProcessingParameters[entry],
                 sharedWith ? ThumbOfId(sharedWith)->ThumbValue() : float(knob->value()));
    }

    // The band-pair dials and the level knobs take the wheel only: the mouse's
    // buttons leave them where they are.
    void dialsAndLevelKnobs()
    {
        Desk d;
        open(d);
        for (int i = 0; i < 9; ++i) {
            CDial *dial = ui.bandPairDial[i];
            QVERIFY(dial->isVisible() && dial->isEnabled());
            const QPoint at = ScreenPointer::Grip(dial);
            m_pointer.drag(dial, at + QPoint(0, -10));
            QCOMPARE(dial->value(), 50);
            QCOMPARE(m_pointer.wheel(dial, at, 120), static_cast<QWidget *>(dial));
            QCOMPARE(dial->value(), 70);
            m_pointer.wheel(dial, at, -120);
            QCOMPARE(dial->value(), 30);
        }
        for (CKnob *knob : ui.levelKnob) {
            QVERIFY(knob->isVisible() && knob->isEnabled());
            const double before = knob->value();
            const QPoint at = knob->mapToParent(knob->knobRect().center() + QPoint(-5, 0));
            m_pointer.drag(knob, at + QPoint(0, -10));
            QCOMPARE(knob->value(), before);
            QCOMPARE(m_pointer.wheel(knob, at, 120), static_cast<QWidget *>(knob));
            QVERIFY(knob->value() > before);
        }
    }

    // Every thumb the screen shows enabled follows a drag along its track, and the
    // block holds what the thumb says at once.
    void thumbs()
    {
        Desk d;
        open(d);
        // Where the block keeps the value of a thumb, by id.
        QHash<int, int> entries{{231, 16},  {232, 21},  {236, 26},  {237, 28},  {238, 30},  {30, 58},   {31, 57},
                                {37, 68},   {32, 71},   {33, 72},   {34, 73},   {35, 74},   {36, 100},  {230, 95},
                                {234, 23},  {235, 89},  {227, 97},  {228, 98},  {229, 99},  {253, 474}, {254, 475},
                                {255, 476}, {219, 1},   {220, 2},   {221, 3},   {222, 4},   {223, 5},   {224, 6},
                                {225, 187}, {226, 188}};
        for (int b = 0; b < 10; ++b) {
            entries.insert(40 + b, 76 + b);
            for (auto k : {std::pair{ThumbMapping::Threshold::OP, 101}, {ThumbMapping::Threshold::ET, 111},
                           {ThumbMapping::Threshold::CT, 121}, {ThumbMapping::Threshold::LT, 131},
                           {ThumbMapping::Threshold::NT, 141}})
                entries.insert(ThumbMapping::ThresholdId(k.first, b), k.second + b);
        }
        int dragged = 0;
        for (QWidget *w : shownAndEnabled(screenWidgets<ThumbLabel>())) {
            auto *thumb = static_cast<ThumbLabel *>(w);
            const int id = thumb->ParameterId();
            const ThumbMapping::Rule *rule = ThumbMapping::RuleFor(id);
            const bool vertical = !rule || rule->along == Qt::Vertical;
            const QPoint from = ScreenPointer::Grip(thumb);
            const QPoint before = thumb->pos();
            // Along the track, away from the end it stands at (thresholds: 130 to 350).
            const int lo = rule ? rule->lo : 130;
            const int at = vertical ? before.y() : before.x();
            const int by = at - 12 >= lo ? -12 : 12;
            const QPoint step = vertical ? QPoint(0, by) : QPoint(by, 0);
            m_pointer.drag(thumb, from + step);
            ++dragged;
            // Every band is locked to its operating point from the start, and no
            // control unlocks one: its other thresholds stay under the mouse.
            if (ThumbMapping::IsThreshold(id) && ThumbMapping::KindOf(id) != ThumbMapping::Threshold::OP
                && TuningState::BandLockFlags[size_t(ThumbMapping::BandOf(id))]) {
                QVERIFY2(thumb->pos() == before, qPrintable(QString("locked thumb %1 moved").arg(id)));
                continue;
            }
            QVERIFY2(thumb->pos() != before, qPrintable(QString("thumb %1 did not move").arg(id)));
            if (id == 27)
                QCOMPARE(ProcessingParameters[171], 1 - thumb->ThumbValue() / 100);
            else if (entries.contains(id))
                QVERIFY2(ProcessingParameters[entries.value(id)] == (id == 231 ? -thumb->ThumbValue() : thumb->ThumbValue()),
                         qPrintable(QString("thumb %1").arg(id)));
        }
        QVERIFY(dragged > 60);
    }

    // The band sliders move by their handles and one step a wheel notch; only
    // their handles move: their values stay and the block is not told.
    void bandSliders_data()
    {
        QTest::addColumn<int>("row");
        for (int r = 0; r < 5; ++r)
            QTest::newRow(QByteArray::number(r)) << r;
    }
    void bandSliders()
    {
        QFETCH(int, row);
        Desk d;
        open(d);
        ZIVSlider *slider = (row == 0   ? ui.attackTimeSlider
                             : row == 1 ? ui.releaseTimeSlider
                             : row == 2 ? ui.limitingLevelSlider
                             : row == 3 ? ui.expansionLevelSlider
                                        : ui.noiseLevelSlider)[0];
        QVERIFY(slider->isVisible() && slider->isEnabled());
        const float value = slider->ParameterValue();
        const std::array<float, 1024> block = [] {
            std::array<float, 1024> b;
            std::copy(std::begin(ProcessingParameters), std::end(ProcessingParameters), b.begin());
            return b;
        }();
        slider->setValue(slider->maximum() / 2);
        const int position = slider->value();
        const QPoint grip = ScreenPointer::Grip(slider);
        QCOMPARE(m_pointer.wheel(slider, grip, 120), static_cast<QWidget *>(slider));
        QCOMPARE(slider->value(), position + 1);
        m_pointer.wheel(slider, grip, -120);
        m_pointer.wheel(slider, grip, -120);
        QCOMPARE(slider->value(), position - 1);
        // The handle dragged to the top of the groove.
        const int at = slider->value();
        m_pointer.drag(slider, slider->geometry().topLeft() + QPoint(slider->width() / 2, 1));
        QVERIFY2(slider->value() != at, qPrintable(QString::number(slider->value())));
        QCOMPARE(slider->ParameterValue(), value);
        QVERIFY(std::equal(block.begin(), block.end(), std::begin(ProcessingParameters)));
    }

    // Every box the screen shows enabled changes with a click; the block takes the
    // boxes it keeps when the screen next copies its controls.
    void checkBoxes()
    {
        Desk d;
        open(d);
        const QList<QWidget *> boxes = shownAndEnabled(screenWidgets<ZIVCheckBox>());
        QVERIFY(boxes.size() > 30);
        for (QWidget *w : boxes) {
            auto *box = static_cast<ZIVCheckBox *>(w);
            if (!box->isVisible() || !box->isEnabled())
                continue;   // an earlier click can hide or disable a box
            const bool was = box->isChecked();
            const QPoint at = indicatorOf(box);
            m_pointer.moveTo(box, at);
            m_pointer.press(box, at);
            m_pointer.release(box, at);
            QVERIFY2(box->isChecked() != was, qPrintable(box->objectName()));
        }
        nudgeOperatingPoint(m_pointer);
        const QList<std::pair<ZIVCheckBox *, int>> kept{
            {ui.clickcb, 59}, {ui.sfscb, 65}, {ui.ifscb, 56}, {ui.drccb, 64}, {ui.envcb, 178}, {ui.agccb, 70},
            {ui.equalisercb, 75}, {ui.anrcb, 61}, {ui.twobandLimitercb, 67}, {ui.LowPassFiltercb, 69}};
        for (const auto &k : kept)
            QCOMPARE(ProcessingParameters[k.second], k.first->isChecked() ? 1.0f : 0.0f);
    }

    // Every selector the screen shows enabled opens on a click and takes the
    // choice clicked in its list.
    void selectors()
    {
        Desk d;
        open(d);
        const QList<QWidget *> combos = shownAndEnabled(screenWidgets<QComboBox>());
        QVERIFY(combos.size() >= 5);
        QStringList covered;
        for (QWidget *w : combos) {
            auto *combo = static_cast<QComboBox *>(w);
            if (!ScreenPointer::Reaches(combo)) {
                covered << combo->objectName();
                continue;
            }
            const int choice = combo->currentIndex() == 1 ? 0 : 1;
            if (combo->isEditable()) {
                // The text takes typing: the list opens from the arrow.
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = true;
                const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                   QStyle::SC_ComboBoxArrow, combo);
                const QPoint at = combo->mapToParent(arrow.center());
                m_pointer.moveTo(combo, at);
                m_pointer.press(combo, at);
                m_pointer.release(combo, at);
            } else {
                m_pointer.click(combo);
            }
            QTRY_VERIFY2(combo->view()->isVisible(), qPrintable(combo->itemText(0)));
            QAbstractItemView *list = combo->view();
            m_pointer.choose(list, choice);
            QVERIFY(!list->isVisible());
            QCOMPARE(combo->currentIndex(), choice);
        }
        // The input frame's two selectors lie under the main panel's plot frames.
        covered.sort();
        QCOMPARE(covered, (QStringList{"inputDevicesComboBox", "sampleRatesComboBox"}));
        nudgeOperatingPoint(m_pointer);
        QCOMPARE(ProcessingParameters[62], ui.bandCombo->currentText().toFloat());
        QCOMPARE(ProcessingParameters[248], float(ui.preEmphasisCombo->currentIndex()));
        QCOMPARE(ProcessingParameters[86], float(ui.monoDownMixCombo->currentIndex()));
    }

    // A press on a control that is out of use is no grip on the frameless
    // screen: dragged from there, the screen stays where it is, and so does the
    // control (a floating band's operating point is off); dragged from its own
    // background, the screen follows the pointer.
    void pressOnDisabledControl_data()
    {
        QTest::addColumn<int>("entry");         // a profile entry set for the row, -1 for none
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("pressed");   // the control pressed, empty for the background
        QTest::addColumn<bool>("moves");
        QTest::newRow("OP thumb of a floating band") << 201 << 1.0f << "opSlider" << false;
        QTest::newRow("band count selector with DRC off") << 64 << 0.0f << "bandCountCombo" << false;
        QTest::newRow("the screen's background") << -1 << 0.0f << "" << true;
    }
    void pressOnDisabledControl()
    {
        QFETCH(int, entry);
        QFETCH(float, value);
        QFETCH(QString, pressed);
        QFETCH(bool, moves);
        Desk d;
        writeFile(fileOf({tenBandProfile(entry, value)}));
        d.openScreen(0);
        d.waitUntilShown();
        QWidget *control = pressed == "opSlider" ? static_cast<QWidget *>(ui.opSlider[0])
                           : pressed == "bandCountCombo" ? static_cast<QWidget *>(ui.bandCountCombo)
                                                         : nullptr;
        QPoint at(600, 10);
        if (control) {
            QVERIFY(ScreenPointer::Reaches(control) && !control->isEnabled());
            at = control->parentWidget()->mapTo(g_pTuningScreen, ScreenPointer::Grip(control));
        }
        const QPoint start = g_pTuningScreen->pos();
        const auto back = qScopeGuard([start] { g_pTuningScreen->move(start); });
        const float op = ui.opSlider[0]->ThumbValue();
        const QPoint opAt = ui.opSlider[0]->pos();
        QWindow *window = g_pTuningScreen->windowHandle();
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(30, 20));
        if (moves)
            QTRY_COMPARE(g_pTuningScreen->pos(), start + QPoint(30, 20));
        else
            QCOMPARE(g_pTuningScreen->pos(), start);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(30, 20));
        QCOMPARE(ui.opSlider[0]->ThumbValue(), op);
        QCOMPARE(ui.opSlider[0]->pos(), opAt);
    }

    // The equaliser coupling choice and the clipping sliders.
    void couplingAndClipping()
    {
        Desk d;
        open(d);
        for (QRadioButton *choice : {ui.looseCoupling, ui.tightCoupling, ui.noCoupling}) {
            const QPoint at = indicatorOf(choice);
            m_pointer.moveTo(choice, at);
            m_pointer.press(choice, at);
            m_pointer.release(choice, at);
            QVERIFY(choice->isChecked());
        }
        for (QSlider *slider : {static_cast<QSlider *>(ui.qLeftClippingSlider), static_cast<QSlider *>(ui.qRightClippingSlider)}) {
            QVERIFY(slider->isVisible() && slider->isEnabled());
            const int before = slider->value();
            m_pointer.wheel(slider, ScreenPointer::Grip(slider), 120);
            QVERIFY2(slider->value() != before, qPrintable(slider->objectName()));
        }
    }
};

QTEST_MAIN(TstScreenMouse)
#include "tst_screen_mouse.moc"
