/*
 * Compares the band widgets of the freshly started screen with tables of expected positions,
 * numbers, texts and colours. The data functions supply the rows, row() collects a family of
 * widgets from the screen's name map, and the checks walk it by index, since most expected values
 * follow from the index. Settings, palettes and captions are checked by slots inherited from
 * ScreenChecks, which need only their data functions here. One screen is shared by the whole run,
 * so a test that clicks something has to leave the state as it found it.
 */
#include <QtTest>
#include <QtWidgets>

#include "BuiltScreen.h"
#include "CDial.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVSlider.h"

#include <qwt_plot.h>

// The band rows of the dynamics panels, the equaliser and the spectrum display as
// the screen starts (ten bands shown), and the meters, captions and pages around them.
class TstBandStrip : public ScreenChecks
{
    Q_OBJECT

    // The elements of a row that exist.
    QList<QWidget *> row(const QString &family)
    {
        // Counts up from index 0 until a key is missing, so the list is in index order. An unknown
        // family gives an empty list without a warning, which is why rows() checks the size and
        // numbers() checks that the list is not empty.
        QList<QWidget *> out;
        for (int i = 0; m_screen->members.contains(QString("%1[%2]").arg(family).arg(i)); ++i)
            out << m_screen->members.value(QString("%1[%2]").arg(family).arg(i));
        return out;
    }

    // Compares the 17 roles from WindowText to AlternateBase in three groups, 51 colours in all.
    // Only colours count, so palettes that differ in brush pattern or in a later role, such as the
    // tool tip colours, are still equal here.
    static bool sameColours(const QPalette &a, const QPalette &b)
    {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int r = 0; r < 17; ++r)
                if (a.color(g, QPalette::ColorRole(r)) != b.color(g, QPalette::ColorRole(r)))
                    return false;
        return true;
    }

private slots:
    // At start the genre box is the window's first focus (before any test clicks).
    void genreBoxHasFirstFocus()
    {
        // A window remembers its focus widget even while it is hidden, so this works without
        // showing the screen. Qt Test runs slots in the order they are declared, so this one must
        // stay ahead of couplingIsExclusive() and unwiredPages(), whose clicks could move the
        // focus.
        QCOMPARE(m_screen->window.focusWidget(), member("genreCombo"));
    }

    // Each row: its elements' rectangles at the row's pitch, and the first element
    // that starts hidden (a row's own parent may be hidden as a whole).
    void rows_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("count");
        QTest::addColumn<QRect>("first");
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("hiddenFrom");
        // Element i is expected at the first rectangle moved right by i times the pitch, and
        // hidden from index hidden on. With 10 the elements 0 to 9 show; with 0 the whole row
        // starts hidden.
        auto add = [](const char *f, int n, QRect r, int pitch, int hidden) {
            QTest::newRow(f) << f << n << r << pitch << hidden;
        };
        // Both speaker buttons of a band have the same rectangle, so at most one of the two may
        // show. At start that is bandSpeakerButton, as this row is hidden from its first element.
        add("bandSpeakerOffButton", 24, {67, 95, 20, 20}, 30, 0);
        add("bandSpeakerButton", 24, {67, 95, 20, 20}, 30, 10);
        add("bandLineButton", 24, {67, 85, 15, 15}, 30, 10);
        add("qDRCSlidersThermo", 24, {75, 128, 4, 232}, 30, 10);
        // Rows of 23 have one element for each gap between neighbouring bands: 24 bands have 23
        // gaps, and the ten bands shown have 9, hence hidden from 9 and not 10.
        add("qIBandChecks", 23, {85, 314, 12, 10}, 30, 9);
        add("AttackChecks", 23, {85, 420, 12, 10}, 30, 9);
        add("ReleaseChecks", 23, {85, 520, 12, 10}, 30, 9);
        add("LimitingChecks", 23, {85, 625, 12, 10}, 30, 9);
        add("ExpansionChecks", 23, {85, 695, 12, 10}, 30, 9);
        add("NoiseChecks", 23, {85, 765, 12, 10}, 30, 9);
        add("bandPairDial", 23, {80, 25, 25, 25}, 30, 9);
        add("releaseTimeSlider", 24, {75, 500, 10, 70}, 30, 10);
        add("attackTimeSlider", 24, {75, 400, 10, 70}, 30, 10);
        add("limitingLevelSlider", 24, {75, 605, 10, 60}, 30, 10);
        add("expansionLevelSlider", 24, {75, 675, 10, 60}, 30, 10);
        add("noiseLevelSlider", 24, {75, 745, 10, 60}, 30, 10);
        // These seven meter rows are packed closer, at 17 px. The last meter stands at 27 + 23 *
        // 17 = 418, and all of them start hidden.
        add("operatingPoint1Thermo", 24, {27, 17, 6, 70}, 17, 0);
        add("expThr1Thermo", 24, {27, 130, 6, 80}, 17, 0);
        add("compThr1Thermo", 24, {27, 230, 6, 80}, 17, 0);
        add("limThr1Thermo", 24, {27, 330, 6, 80}, 17, 0);
        add("noiseThr1Thermo", 24, {27, 430, 6, 80}, 17, 0);
        add("attackThr1Thermo", 24, {27, 580, 6, 80}, 17, 0);
        add("releaseThr1Thermo", 24, {27, 680, 6, 80}, 17, 0);
        // The five thumbs of a band are stacked 15 px apart, from limbSlider at y 120 down to
        // noiseSlider at 180. At 7 px high they leave 8 px free between them.
        add("noiseSlider", 24, {37, 180, 15, 7}, 30, 10);
        add("expSlider", 24, {37, 165, 15, 7}, 30, 10);
        add("opSlider", 24, {37, 150, 15, 7}, 30, 10);
        add("compSlider", 24, {37, 135, 15, 7}, 30, 10);
        add("limbSlider", 24, {37, 120, 15, 7}, 30, 10);
        add("bandCheck1", 24, {70, 109, 25, 23}, 30, 10);
        add("floatCheck", 24, {70, 355, 25, 25}, 30, 10);
        add("bandEdgeLabel", 23, {85, 45, 25, 20}, 30, 9);
        add("bandFrequencyLabelTop", 24, {72, 55, 25, 25}, 30, 10);
        add("bandFrequencyLabelBottom", 24, {72, 470, 25, 15}, 30, 10);
        add("bandFrequencyLabelMiddle", 24, {70, 370, 25, 25}, 30, 10);
        // Each of these labels is 500 px wide at a pitch of 39, so neighbours overlap; only their
        // left edges are one band apart.
        add("bandAxisLabel", 24, {56, 200, 500, 10}, 39, 10);
        add("bandAxisVerticalLabel", 24, {332, 425, 10, 25}, 20, 10);
        add("equaThermo", 24, {335, 360, 6, 70}, 20, 10);
        // The first two bars of a band stand side by side, at x 46 to 51 and 52 to 57. The narrow
        // third one covers x 44 to 47 and so overlaps the first by two pixels.
        add("spectrumBars", 24, {46, 25, 6, 155}, 39, 10);
        add("spectrumBars2", 24, {52, 25, 6, 155}, 39, 10);
        add("spectrumBars3", 24, {44, 25, 4, 155}, 39, 10);
        // The five markers of a band start from the same corner and lie on top of each other; only
        // the blue one has another size.
        add("levelMarkerBlue", 24, {41, 25, 7, 10}, 39, 10);
        add("levelMarkerYellow", 24, {41, 25, 15, 7}, 39, 10);
        add("levelMarkerPink", 24, {41, 25, 15, 7}, 39, 10);
        add("levelMarkerOrange", 24, {41, 25, 15, 7}, 39, 10);
        add("levelMarkerCyan", 24, {41, 25, 15, 7}, 39, 10);
    }
    void rows()
    {
        QFETCH(QString, family);
        QFETCH(int, count);
        QFETCH(QRect, first);
        QFETCH(int, pitch);
        QFETCH(int, hiddenFrom);
        const QList<QWidget *> elements = row(family);
        // The size is checked first because the loop below indexes up to count.
        QCOMPARE(elements.size(), count);
        for (int i = 0; i < count; ++i) {
            // Worked through for bandFrequencyLabelTop[9]: x is 72 + 30 * 9 = 342, with y and size
            // unchanged.
            QCOMPARE(elements[i]->geometry(), first.translated(pitch * i, 0));
            // isHidden() tells whether the element itself is hidden, whatever the state of its
            // parents.
            QCOMPARE(elements[i]->isHidden(), i >= hiddenFrom);
        }
    }

    // What shows after start, counted as the description counts it.
    void visibleCounts_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<int>("shown");
        // Five families with ten bands shown make 50; in the same way the three bar families below
        // make 30.
        QTest::newRow("threshold thumbs")
            << QStringList{"noiseSlider", "expSlider", "opSlider", "compSlider", "limbSlider"} << 50;
        QTest::newRow("attack and release thumbs") << QStringList{"ATTACKSlider", "RELEASESlider"} << 0;
        QTest::newRow("spectrum bars") << QStringList{"spectrumBars", "spectrumBars2", "spectrumBars3"} << 30;
        QTest::newRow("level markers") << QStringList{"levelMarkerBlue", "levelMarkerYellow", "levelMarkerPink",
                                                      "levelMarkerOrange", "levelMarkerCyan"}
                                       << 50;
        // Ten and not twenty, because only one of the two buttons of a band shows.
        QTest::newRow("speaker buttons, one per band") << QStringList{"bandSpeakerButton", "bandSpeakerOffButton"}
                                                       << 10;
    }
    void visibleCounts()
    {
        QFETCH(QStringList, families);
        // This local variable hides the helper function shown() inside this test.
        QFETCH(int, shown);
        int n = 0;
        for (const QString &f : families)
            for (QWidget *w : row(f))
                n += !w->isHidden();
        // The comparison adds 1 for an element that is not hidden and 0 for one that is, so n is
        // the total over all the families of the row.
        QCOMPARE(n, shown);
    }

    // The scale grid and the slider range labels: ten band columns shown.
    void gridsShowTenBands()
    {
        // The tables are read straight from the form object here, without going through the name
        // map.
        const TuningScreenUi &ui = m_screen->ui;
        for (int b = 0; b < 24; ++b) {
            for (int r = 0; r < 11; ++r) {
                QLabel *l = ui.bandScaleLabel[r][b];
                QCOMPARE(l->isHidden(), b >= 10);
                QCOMPARE(l->focusPolicy(), Qt::NoFocus);
                QCOMPARE(l->font().pointSize(), 6);
            }
            // A table of 24 x 2 labels decays to a pointer to its first pair, so all five tables
            // have one type and fit in one list. pair[b][s] then reads like the table itself: band
            // first, then label.
            for (QLabel *const(*pair)[2] : {ui.releaseTimeRangeLabel, ui.attackTimeRangeLabel,
                                             ui.limitingLevelRangeLabel, ui.expansionLevelRangeLabel,
                                             ui.noiseLevelRangeLabel})
                for (int s = 0; s < 2; ++s)
                    QCOMPARE(pair[b][s]->isHidden(), b >= 10);
        }
    }

    // Top and bottom of each band's slider; expansion and noise keep their top label
    // in element 1.
    void rangeLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        // The member's name doubles as the row's tag, so each label can be listed only once
        // without giving two rows the same tag.
        auto add = [](const char *l, QRect r, const char *t) { QTest::newRow(l) << l << r << t; };
        // The two time rows start at x 60 and step 30 px a band: band index 3 gives 60 + 3 * 30 =
        // 150. The lower label ends level with the slider, at 560 + 10 = 500 + 70.
        add("releaseTimeRangeLabel[0][0]", {60, 500, 15, 10}, "0.0");
        add("releaseTimeRangeLabel[0][1]", {60, 560, 15, 10}, "0.0");
        add("attackTimeRangeLabel[3][0]", {150, 400, 15, 10}, "0.0");
        add("attackTimeRangeLabel[3][1]", {150, 460, 15, 10}, "0.0");
        // The three level rows start 3 px further right, at 63, so band index 23 gives 63 + 23 *
        // 30 = 753. Their lower label lies 55 px below the upper one.
        add("limitingLevelRangeLabel[23][0]", {753, 605, 15, 10}, "1.0");
        add("limitingLevelRangeLabel[23][1]", {753, 660, 15, 10}, "0.0");
        // Here element 1 is the upper label, at y 675 with "1.0", and element 0 the lower one, at
        // y 730 with "0.0". Code that writes both ends must not assume the order of the limiting
        // row.
        add("expansionLevelRangeLabel[1][1]", {93, 675, 15, 10}, "1.0");
        add("expansionLevelRangeLabel[1][0]", {93, 730, 15, 10}, "0.0");
        add("noiseLevelRangeLabel[9][1]", {333, 745, 15, 10}, "1.0");
        add("noiseLevelRangeLabel[9][0]", {333, 800, 15, 10}, "0.0");
    }
    void rangeLabels()
    {
        QFETCH(QString, label);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        auto *l = qobject_cast<QLabel *>(member(label));
        QCOMPARE(l->geometry(), rect);
        QCOMPARE(l->text(), text);
        // The range labels share this object name, so it cannot tell them apart; they are found by
        // member name instead.
        QCOMPARE(l->objectName(), QString("qBandFrequencyLabel"));
    }

    // The number each element of a row carries: a thumb's id, a slider's parameter
    // index, a dynamic property; element i carries base + i.
    void numbers_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QByteArray>("what");
        QTest::addColumn<int>("base");
        auto add = [](const char *f, const char *w, int b) { QTest::newRow(f) << f << QByteArray(w) << b; };
        // The thumb ids form one unbroken run of blocks of 24: opSlider has 50 to 73, expSlider
        // goes on at 74, and RELEASESlider ends at 217. Changing the length of one row would make
        // its ids run into the next.
        add("opSlider", "id", 50);
        add("expSlider", "id", 74);
        add("compSlider", "id", 98);
        add("limbSlider", "id", 122);
        add("noiseSlider", "id", 146);
        add("ATTACKSlider", "id", 170);
        add("RELEASESlider", "id", 194);
        // Slider indices are counted apart from thumb ids, so the same number can occur in both.
        // The blocks are again 24 long, but 193 to 216 are not used by these rows:
        // limitingLevelSlider ends at 192 and expansionLevelSlider starts at 217.
        add("attackTimeSlider", "index", 121);
        add("releaseTimeSlider", "index", 145);
        add("limitingLevelSlider", "index", 169);
        add("expansionLevelSlider", "index", 217);
        add("noiseLevelSlider", "index", 241);
        // Both kinds of dial use one property. The 23 pair dials take 0 to 22 and the level knobs
        // 24 to 26, so 23 stays free between them.
        add("bandPairDial", "DIAL_INDEX", 0);
        add("levelKnob", "DIAL_INDEX", 24);
        add("bandSpeakerButton", "INDEX", 0);
        add("bandSpeakerOffButton", "INDEX", 0);
        add("bandLineButton", "INDEX", 0);
        // Property names are case-sensitive: this row uses "Index" while the buttons use "INDEX".
        add("floatCheck", "Index", 0);
    }
    void numbers()
    {
        QFETCH(QString, family);
        QFETCH(QByteArray, what);
        QFETCH(int, base);
        const QList<QWidget *> elements = row(family);
        QVERIFY(!elements.isEmpty());
        for (int i = 0; i < elements.size(); ++i) {
            int n = -1;
            // Ids and parameter indices come from methods of the widget classes, so the family
            // named in the row must be of that class. Any other word is taken as a dynamic
            // property.
            if (what == "id")
                n = qobject_cast<ThumbLabel *>(elements[i])->ParameterId();
            else if (what == "index")
                n = qobject_cast<ZIVSlider *>(elements[i])->ParameterIndex();
            else
                n = elements[i]->property(what).toInt();
            // A missing property reads as 0, which element 0 of a row with base 0 would match, but
            // element 1 then fails because it expects 1.
            QCOMPARE(n, base + i);
        }
    }

    // Attack and release thumbs share ten columns 40 px apart; the first of every
    // ten carries another name.
    void attackAndReleaseThumbs()
    {
        for (int i = 0; i < 24; ++i) {
            QWidget *a = member(QString("ATTACKSlider[%1]").arg(i));
            QWidget *r = member(QString("RELEASESlider[%1]").arg(i));
            // The column is i % 10, so thumbs 3, 13 and 23 all stand at 39 + 40 * 3 = 159, on top
            // of each other.
            QCOMPARE(a->geometry(), QRect(39 + 40 * (i % 10), 622, 15, 15));
            QCOMPARE(r->geometry(), QRect(39 + 40 * (i % 10), 722, 15, 15));
            // Thumbs 0, 10 and 20 have i % 10 equal to 0 and carry the other object name. A search
            // by object name would miss them, or find the attack ones among the opSlider thumbs.
            QCOMPARE(a->objectName(), QString(i % 10 ? "ATTACKSlider" : "opSlider"));
            QCOMPARE(r->objectName(), QString(i % 10 ? "RELEASESlider" : "RELEASE1_SLIDER"));
            QCOMPARE(a->parentWidget(), m_screen->ui.form.drcframe);
            QVERIFY(a->isHidden() && r->isHidden());
        }
    }

    void settings_data()
    {
        // Values are written as shown() gives them: numbers without a trailing ".0", enumerations
        // as numbers, sizes as "20x20". Scale positions are taken from Qwt's own enumerators, so
        // no row depends on their numeric value.
        settingsColumns();
        const auto add = settingsRow;
        const QString noScale = QString::number(QwtThermo::NoScale);
        add("qDRCSlidersThermo[0]", "value", "100");
        add("qDRCSlidersThermo[0]", "scalePosition", QString::number(QwtThermo::LeadingScale));
        add("operatingPoint1Thermo[5]", "scalePosition", QString::number(QwtThermo::TrailingScale));
        add("operatingPoint1Thermo[5]", "orientation", QString::number(Qt::Vertical));
        add("expThr1Thermo[0]", "upperBound", "100");
        add("releaseThr1Thermo[23]", "value", "0");
        add("attackTimeSlider[0]", "maximum", "64");
        add("releaseTimeSlider[23]", "invertedAppearance", "false");
        add("limitingLevelSlider[0]", "maximum", "20");
        add("noiseLevelSlider[4]", "value", "0");
        add("bandPairDial[0]", "value", "50");
        add("bandPairDial[22]", "maximum", "99");
        add("levelKnob[2]", "totalSteps", "40");
        add("levelKnob[2]", "scaleMaxMajor", "0");
        add("levelKnob[2]", "knobWidth", "25");
        add("levelKnob[2]", "borderWidth", "0");
        add("levelApplyCheck[2]", "checked", "false");
        // Band 24 starts hidden, yet its box is already ticked; start-up sets up all 24 bands, not
        // only the ten on display.
        add("bandCheck1[23]", "checked", "true");
        add("bandCheck10", "checked", "true");
        add("bandCheck10", "text", "Master Lock");
        add("opLock", "checked", "true");
        add("opLock", "text", "Master Lock");
        add("opLock2", "checked", "false");
        add("NoiseLock", "checked", "false");
        // The tool tip counts bands from 1, so element 23 says 24.
        add("floatCheck[23]", "toolTip", "24");
        add("floatCheck[0]", "checked", "false");
        add("bandSpeakerButton[3]", "iconSize", "20x20");
        add("bandLineButton[3]", "iconSize", "15x15");
        add("bandLineButton[3]", "styleSheet", "background-color:transparent;border:0px;");
        add("speakerAllButton", "styleSheet", "background-color:transparent;border:0px;");
        add("resetButton", "iconSize", "45x15");
        add("resetButton2", "iconSize", "100x20");
        add("dlfr6Thermo", "upperBound", "10");
        add("dlfrTonalThermo", "upperBound", "10");
        add("ThermoLeftOutput", "upperBound", "90");
        add("ThermoRightOutput", "alarmLevel", "-3");
        add("ThermoRightOutput", "alarmEnabled", "true");
        add("ThermoRightOutput", "scalePosition", noScale);
        add("ThermoLeftOutput", "toolTip", "Output Audio Level");
        add("spectrumBars[0]", "upperBound", "110");
        add("spectrumBars[0]", "pipeWidth", "20");
        add("spectrumBars[0]", "borderWidth", "0");
        add("spectrumBars2[9]", "alarmLevel", "-3");
        add("spectrumBars3[0]", "pipeWidth", "1");
        add("spectrumBars3[0]", "value", "110");
        add("spectrumBars3[0]", "toolTip", "Output Audio Level");
        add("linearGraphBandLabel", "text", "Band");
        add("linearGraphBandLabel", "alignment", QString::number(int(Qt::AlignCenter)));
        add("defaultFrequencyDialog", "windowTitle", "ORVI Manager");
        add("defaultFrequencyDialog", "styleSheet", "background-color:#540808;");
        add("setDefaultButton", "text", "Set Default");
        add("defaultFrequencyYesButton", "text", "Yes");
        add("defaultFrequencyNoButton", "text", "No");
        add("processingLevelsLabel", "text", "Processing Levels");
        add("attackTimeLabel", "text", "Attack Time(sec)");
        // A member's name and its object name need not agree. This label is called opPointLabel,
        // and tightCoupling below is called broadcast, so style rules or searches by object name
        // reach more widgets than the member names suggest.
        add("releaseTimeLabel", "objectName", "opPointLabel");
        add("noiseThresholdLabel", "text", "Noise Threshold");
        add("tightCoupling", "toolTip", "Tight Coupling");
        add("tightCoupling", "objectName", "broadcast");
        // An empty expected text still proves something, because settings() first checks that the
        // property exists.
        add("tightCoupling", "text", "");
        add("noCoupling", "checked", "true");
    }

    // The level knobs and their apply boxes step 75 px down.
    void levelKnobsStepDown()
    {
        // These step downwards, so they cannot be rows of rows_data(), whose pitch is horizontal.
        // The knobs stand at y 605, 680 and 755, and each apply box starts 20 px below the top of
        // its knob.
        for (int j = 0; j < 3; ++j) {
            QCOMPARE(member(QString("levelKnob[%1]").arg(j))->geometry(), QRect(25, 605 + 75 * j, 25, 25));
            QCOMPARE(member(QString("levelApplyCheck[%1]").arg(j))->geometry(), QRect(30, 625 + 75 * j, 15, 30));
        }
    }

    // The three level rows' handles take the colours of the legend keys LT, ET, NT.
    void levelSliderLooks()
    {
        const QString limiting = member("limitingLevelSlider[0]")->styleSheet();
        const QString expansion = member("expansionLevelSlider[7]")->styleSheet();
        const QString noise = member("noiseLevelSlider[23]")->styleSheet();
        // The limiting sheet is the reference. Its colour must occur exactly twice, since the
        // other two sheets are derived from it below by swapping that colour.
        QCOMPARE(limiting.count("#ff9966"), 2);
        QVERIFY(limiting.startsWith("QSlider::groove:vertical {border: 1px solid #bbb;"));
        QVERIFY(limiting.endsWith("border: 1px solid #aaa;border-radius: 4px;}"));
        // The expansion sheet has an extra style comment after the colour that stands before
        // ";border". This replacement has to come first: once the plain swap below has run, no
        // "#ff9966" is left for it to find.
        QString expected = limiting;
        expected.replace("#ff9966;border", "#ffff66/*qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #eee, stop:1 "
                                           "#ccc)*/;border");
        expected.replace("#ff9966", "#ffff66");
        QCOMPARE(expansion, expected);
        // replace() changes the string it is called on, so the noise sheet is derived from a copy
        // and expected keeps the expansion colours.
        QCOMPARE(noise, QString(expected).replace("#ffff66", "#ff66cc"));
        // The time sliders keep the slider's own look.
        QCOMPARE(member("attackTimeSlider[0]")->styleSheet(), ZIVSlider(nullptr, 121).styleSheet());
        QVERIFY(member("bandPairDial[4]")->styleSheet().endsWith("background-color: #522525; color: #FFFFFF;"));
    }

    // The legend: five keys, contiguous from LT at the top to NT, each coloured.
    void legend()
    {
        QStringList keys;
        // The keys have no member names, so they are picked out by an empty object name and the
        // column at x 45. They are of class cVerticalLabel, as captions_data() shows, and the cast
        // to QLabel accepts them because it takes subclasses too.
        for (QWidget *w : builtChildren(*m_screen, m_screen->ui.form.drcframe2)) {
            auto *l = qobject_cast<QLabel *>(w);
            if (l && w->objectName().isEmpty() && w->x() == 45)
                keys << QString("%1 %2 %3 %4").arg(l->text()).arg(w->y()).arg(w->height()).arg(w->styleSheet());
        }
        // The list is in the order of the parent's children, which runs from the bottom key up.
        // Each y is 30 less than the one before and each key is 30 high, so there is no gap
        // between 160 and 310.
        QCOMPARE(keys, QStringList({"NT 280 30 background-color:#ff66cc;color:black;text-decoration:none;",
                                    "ET 250 30 background-color:#ffff66;color:black;text-decoration:none;",
                                    "OP 220 30 background-color:#6666ff;color:black;text-decoration:none;",
                                    "CT 190 30 background-color:#66ffff;color:black;text-decoration:none;",
                                    "LT 160 30 background-color:#ff9966;color:black;text-decoration:none;"}));
    }

    void captions_data()
    {
        captionColumns();
        const auto add = captionRow;
        QStringList bands;
        // Every band has two captions, so each name is entered twice: "B1|B1|B2|B2" and so on up
        // to B24, 48 texts before the row captions.
        for (int i = 1; i <= 24; ++i)
            bands << QString("B%1").arg(i) << QString("B%1").arg(i);
        add("band captions and row captions", "drcframe2", "LabelCoupling", "QLabel",
            bands.join('|') + "|Coupling|Compression\n& Limiting|Expansion|Noise");
        // After the caption come ten texts a band, 240 in all: four times "0.0" for the two time
        // rows, then "1.0|0.0" for each of the three level rows.
        add("band list caption and range labels", "drcframe2", "qBandFrequencyLabel", "QLabel",
            "Bands(kHz)|" + QVector<QString>(24, "0.0|0.0|0.0|0.0|1.0|0.0|1.0|0.0|1.0|0.0").toList().join('|'));
        add("floating", "drcframe2", "Labelfloating", "QLabel", "Floating|Ganging");
        add("scale title and legend", "drcframe2", "", "cVerticalLabel", "ThreshHolds dB|NT|ET|OP|CT|LT");
        add("wide panel captions", "drcframe", "opPointLabel", "QLabel",
            "Operating Point|Expansion Threshold|Compression Threshold|Limiting Threshold|Noise Threshold");
        add("marks stay empty", "frame_6", "LabelMark6", "QLabel", "");
        // Twelve texts, from "110----" for r = 0 down to "0----" for r = 11.
        QStringList scale;
        for (int r = 0; r <= 11; ++r)
            scale << QString("%1----").arg(110 - 10 * r);
        // The markers are unnamed labels without text: five families of 24 make 120. Each adds an
        // empty entry, and so one more "|", after the last scale text.
        add("spectrum level scale, then the markers", "OutputSpectrogramFrame", "", "QLabel",
            scale.join('|') + QString(120, '|'));
    }

    void levelScalePlaces()
    {
        QList<int> ys;
        for (QWidget *w : builtChildren(*m_screen, m_screen->ui.form.OutputSpectrogramFrame))
            if (qobject_cast<QLabel *>(w) && !qobject_cast<QLabel *>(w)->text().isEmpty())
                ys << w->y();
        QCOMPARE(ys, QList<int>({22, 36, 50, 64, 78, 92, 106, 120, 134, 148, 162, 177}));
    }

    // The shared meter palette reaches exactly the level meters the screen names:
    // equaliser, the seven dynamics rows, section, DLFR and output meters; the
    // spectrum bars and the track bars keep their own.
    void meterPaletteReach()
    {
        // Some of the meters below, dlfr2Thermo for one, have no entry in the name map, so single
        // meters are taken from the form object.
        const TuningScreenUi &ui = m_screen->ui;
        QSet<QWidget *> expected;
        for (const char *f : {"equaThermo", "expThr1Thermo", "operatingPoint1Thermo", "compThr1Thermo",
                              "limThr1Thermo", "noiseThr1Thermo", "attackThr1Thermo", "releaseThr1Thermo"})
            for (QWidget *w : row(f))
                expected << w;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 ui.sfsThermo, ui.icsThermo, ui.agctimeThermo, ui.agclevelThermo, ui.agcProcessingLevelThermo,
                 ui.agcNoiseLevelThermo, ui.agcFifthThermo, ui.envThermo, ui.envThermo2, ui.dlfr1Thermo,
                 ui.dlfr2Thermo, ui.dlfr3Thermo, ui.dlfr4Thermo, ui.dlfr5Thermo, ui.dlfr6Thermo, ui.dlfrRefineThermo,
                 ui.dlfrTonalThermo, ui.ThermoLeftOutput, ui.ThermoRightOutput})
            expected << w;
        // Eight rows of 24 make 192, and the 19 single meters bring it to 211. A set drops
        // duplicates, so a smaller number would mean that two members point to the same meter.
        QCOMPARE(expected.size(), 211);
        // The level meters of the second builder have it too.
        for (QWidget *w : std::initializer_list<QWidget *>{ui.volumeThermo, ui.volumeThermo2, ui.prescaleThermo,
                                                           ui.twoBandLimiterThermo, ui.BEFreqThermo1,
                                                           ui.BEFreqThermo2, ui.BEGainThermo1, ui.BEGainThermo2,
                                                           ui.BEProcessingThermo1, ui.BEProcessingThermo2,
                                                           ui.master_equaliser_Thermo})
            expected << w;
        // The other side is found by colour alone, from the level meters anywhere below the
        // window. That catches a meter that got the palette by mistake as well as one that lacks
        // it.
        QSet<QWidget *> actual;
        for (OrviThermo *t : m_screen->window.findChildren<OrviThermo *>())
            if (sameColours(t->palette(), ui.meterPalette))
                actual << t;
        // With the 11 meters added above, 222 are expected. The sizes are compared first because
        // that failure prints both numbers, while the set comparison only says that something
        // differs.
        QCOMPARE(actual.size(), expected.size());
        QVERIFY(actual == expected);
        // One bar from each end, the first of one family and the last of another, stands for the
        // spectrum bars having one palette in common.
        QVERIFY(sameColours(ui.spectrumBars[0]->palette(), ui.spectrumBars3[23]->palette()));
        QCOMPARE(ui.spectrumBars[0]->palette().color(QPalette::Active, QPalette::Window).name(), QString("#000000"));
        QCOMPARE(ui.qDRCSlidersThermo[0]->palette().color(QPalette::Active, QPalette::WindowText).name(),
                 QString("#fdfdc8"));
    }

    void palettes_data()
    {
        paletteColumns();
        using P = QPalette;
        const auto add = paletteRow;
        // Each palette group has its own colours, so the rows look at the inactive and disabled
        // groups too; a palette filled in for the active group alone would pass the active rows
        // only.
        add("frequency, red text", "bandFrequencyLabelTop[3]", P::Active, P::WindowText, "#ff0000");
        add("frequency, white ground", "bandFrequencyLabelBottom[3]", P::Inactive, P::Window, "#ffffff");
        add("middle frequency, white text", "bandFrequencyLabelMiddle[0]", P::Active, P::WindowText, "#ffffff");
        add("edge label", "bandEdgeLabel[4]", P::Active, P::WindowText, "#dbd0c0");
        add("track bar, disabled", "qDRCSlidersThermo[2]", P::Disabled, P::Light, "#aaaa7f");
        add("track bar, inactive", "qDRCSlidersThermo[2]", P::Inactive, P::WindowText, "#7c684d");
        add("threshold caption", "opPointLabel", P::Active, P::Window, "#692b2b");
        add("threshold caption, inactive", "processingLevelsLabel", P::Inactive, P::Shadow, "#692b2b");
        add("reset button", "resetButton", P::Active, P::AlternateBase, "#522525");
        add("reset button, inactive", "resetButton2", P::Inactive, P::Highlight, "#ece9d8");
        add("coupling choice", "looseCoupling", P::Active, P::WindowText, "#dbd0c0");
        add("level knob", "levelKnob[0]", P::Active, P::Midlight, "#ffe8b8");
        add("spectrum bar, disabled", "spectrumBars2[0]", P::Disabled, P::Light, "#aaaa7f");
    }

    // The level markers are coloured by their style sheet only, in every band.
    void markerLooks_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("sheet");
        // The five colours are those of the legend keys: blue for OP, yellow for ET, pink for NT,
        // orange for LT and cyan for CT. Indices 10 and 23 lie beyond the ten bands shown, so
        // hidden markers are covered as well.
        QTest::newRow("blue") << "levelMarkerBlue[0]" << "background-color:#6666ff;";
        QTest::newRow("yellow") << "levelMarkerYellow[5]" << "background-color:#ffff66;";
        QTest::newRow("pink, band 24") << "levelMarkerPink[23]" << "background-color:#ff66cc;";
        QTest::newRow("orange") << "levelMarkerOrange[0]" << "background-color:#ff9966;";
        QTest::newRow("cyan, band 11") << "levelMarkerCyan[10]" << "background-color:#66ffff;";
    }
    void markerLooks()
    {
        QFETCH(QString, marker);
        QFETCH(QString, sheet);
        QCOMPARE(member(marker)->styleSheet(), sheet);
    }

    void groupBoxesFlat()
    {
        for (QWidget *button : {member("noCoupling"), member("mobile")}) {
            // The boxes are reached through a button inside each of them. box is tested first in
            // the same expression, so a parent of another class fails the test before it is used.
            auto *box = qobject_cast<QGroupBox *>(button->parentWidget());
            QVERIFY(box && box->isFlat() && box->title().isEmpty());
            QCOMPARE(box->palette().color(QPalette::Active, QPalette::Window).name(), QString("#522525"));
            QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Window).name(), QString("#7c684d"));
        }
        QCOMPARE(member("noCoupling")->parentWidget()->geometry(), QRect(380, 455, 120, 34));
    }

    // The coupling choices exclude each other the way the operator meets them.
    void couplingIsExclusive()
    {
        auto *loose = qobject_cast<QRadioButton *>(member("looseCoupling"));
        auto *none = qobject_cast<QRadioButton *>(member("noCoupling"));
        // The click goes near the left edge at half height, where the button's round indicator is.
        // The centre of a radio button that is wider than its content lies outside the area that
        // reacts to clicks.
        QTest::mouseClick(loose, Qt::LeftButton, {}, QPoint(3, loose->height() / 2));
        QVERIFY(loose->isChecked());
        QVERIFY(!none->isChecked());
        // Puts the starting choice back for the tests that follow; checking one button unchecks
        // the other.
        none->setChecked(true);
    }

    // "Set Default" and the question dialog are built but answer nothing; the
    // dialog and the graph page are separate windows that stay hidden.
    void unwiredPages()
    {
        QTest::mouseClick(member("setDefaultButton"), Qt::LeftButton);
        // No modal window may be open after the click, so the button did not bring up the question
        // dialog.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (const char *page : {"defaultFrequencyDialog", "linearGraphDialog"}) {
            QWidget *w = member(page);
            // A widget can have a parent and still be a window of its own, so this is checked
            // apart from being hidden.
            QVERIFY(w->isWindow());
            QVERIFY(w->isHidden());
        }
        QCOMPARE(member("defaultFrequencyDialog")->geometry(), QRect(555, 555, 300, 100));
        // The length stands in for the whole sheet: one character more or less fails the test,
        // without the text being repeated here.
        QCOMPARE(member("setDefaultButton")->styleSheet().size(), 205);
        QCOMPARE(member("defaultFrequencyNoButton")->styleSheet().size(), 167);
        QVERIFY(member("defaultFrequencyYesButton")->styleSheet().contains("border-radius:10;"));
        // The empty name picks labels without an object name. The question must be the only such
        // QLabel on the dialog, or a "|" and a second text would appear.
        QCOMPARE(builtTexts(*m_screen, member("defaultFrequencyDialog"), "", "QLabel"),
                 QString("Do you want to set default frequencies?"));
        QCOMPARE(qobject_cast<QwtPlot *>(member("qLinearGraphPlot"))->parentWidget(), member("linearGraphDialog"));
    }

};

// Supplies main() with a QApplication, which widgets need. The test class is declared in a source
// file, not a header, so its generated moc code has to be included after it.
QTEST_MAIN(TstBandStrip)
#include "tst_band_strip.moc"
