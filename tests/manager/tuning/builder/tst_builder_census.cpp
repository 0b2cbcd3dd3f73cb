/*
 * Checks the widgets of a built tuning screen against a table of expected names and classes. A
 * census row is expanded into a flat list and compared, position by position, with what the
 * builder put on that row's parent; further tests look for widgets on parents the table lacks,
 * count chosen classes over the whole window, check the total and look for outside connections.
 * One screen, made before the first test and deleted after the last, serves every test, so a test
 * must leave it as it found it. The table and the fixed counts state the same layout twice, so a
 * change to the layout usually means changing both.
 */
#include <QtTest>
#include <QtWidgets>

#include "BuiltScreen.h"
#include "ManagerStart.h"
#include "MyDialog.h"
#include "ThumbLabel.h"
#include "ZIVCheckBox.h"

namespace {

// A run of widgets: `items` ("name Class", "-" for no name, "|" between several)
// repeated `times` times.
struct Run {
    // Repeats the whole group, not each item in turn: {2, "volumeThermo OrviThermo|volumeThumb
    // ThumbLabel"} stands for thermo, thumb, thermo, thumb. Four widgets made two of a kind at a
    // time would need two runs.
    int times;
    // Nothing trims the pieces, so a space next to a "|" would become part of the expected text
    // and fail the comparison. Where a group is spread over several literals, the compiler joins
    // them, and each continuation must therefore begin with its own "|".
    const char *items;
};

// One row of the table. The row supplies a test name as well as a lookup key, and an empty run
// list would claim that the builder adds nothing to this parent.
struct Parent {
    // Key for parentOf(). Usually a member name, but some keys, such as "couplingGroup" and
    // "colourGroup", exist only in the special cases there, so a new key of that sort needs a
    // branch of its own.
    const char *member;
    // An initializer_list does not own its elements. They stay readable here because the table is
    // brace-initialised at namespace scope and lives as long as the program; a Parent filled in a
    // function and kept after it returns would point at dead storage.
    std::initializer_list<Run> runs;
};

// Every widget the builder adds, per parent in the order of creation (which is
// the order of stacking), as the screen's description lists them.
const Parent Census[] = {
    {"BackgroundLabel", {{1, "HeaderLabel QLabel|- ZIVLabel"}}},
    {"contactDialog", {{1, "- LinkLabel|- QLabel|- LinkLabel"}}},
    {"frame_6",
     {
         // Menu bar, single thumbs, bypass, status lines, arrows, panels, selectors.
         {1, "menubar QMenuBar|tonalThumb ThumbLabel|refineThumb ThumbLabel|teepThumb ThumbLabel|- QFrame"},
         {1, "byPass ZIVCheckBox|inputDeviceLabel QLabel"},
         {2, "outputDeviceLabel QLabel"},
         {1, "currentProfileLabelLeft QLabel|currentProfileLabel QLabel|upArrowTb ZIVButton|downArrowTb ZIVButton"},
         {2, "- QFrame"},
         {1, "- QComboBox|- QLineEdit|- QComboBox|- QComboBox"},
         // Knobs, section switches, delay arrows, section meters.
         {1, "veKnob QwtKnob|sfsknob QwtKnob|zivKnob QwtKnob|drcKnob QwtKnob|icsKnob QwtKnob|dlfrKnob QwtKnob"},
         {1, "clickcb ZIVCheckBox|sfscb ZIVCheckBox|ifscb ZIVCheckBox|drccb ZIVCheckBox"},
         {1, "delayuparrow ZIVButton|delaydownarrow ZIVButton"},
         {1, "envcb ZIVCheckBox|agccb ZIVCheckBox|equalisercb ZIVCheckBox"},
         {1, "icsThermo OrviThermo|sfsThermo OrviThermo|agctimeThermo OrviThermo"},
         {4, "agclevelThermo OrviThermo"},
         {2, "envThermo OrviThermo"},
         // Equaliser and section thumbs.
         {24, "equaThermo[0] OrviThermo"},
         {2, "- cVerticalLabel"},
         {24, "EQUA1_SLIDER ThumbLabel"},
         {1, "SFS_SLIDER ThumbLabel|ICS_SLIDER ThumbLabel|AGCTIME_SLIDER ThumbLabel|AGCLEVEL_SLIDER ThumbLabel"},
         {1, "AGCPROCESSINGLEVEL_SLIDER ThumbLabel|AGCNOISELEVEL_SLIDER ThumbLabel|AGCFIFTH_SLIDER ThumbLabel"},
         {1, "ENV_SLIDER ThumbLabel|ENV_SLIDER2 ThumbLabel"},
         // Section labels, toggle, noise-reduction bar, switches, colour choice.
         {2, "sfsLabel QLabel"},
         {1, "envLabel QLabel|equaLabel QLabel|agcLabel QLabel"},
         {2, "extendedDRCButton ZIVButton"},
         {1, "ShowDRClabel QLabel|zivThermo OrviThermo|zivThumb ThumbLabel"},
         {2, "bandlabel QLabel"},
         {1, "stereoLabel QLabel"},
         {2, "stereoProcb ZIVCheckBox"},
         {1, "Multibandcheckbox ZIVCheckBox|timeLabel QLabel|levelLabel QLabel|gainLabel QLabel|- QGroupBox"},
         // Reset buttons, marks, DLFR meters and thumbs, output meters.
         {2, "- ZIVButton"},
         {1, "LabelMark1 QLabel|LabelMark7 QLabel|LabelMark8 QLabel|LabelMark9 QLabel|LabelMark10 QLabel"},
         {1, "LabelMark2 QLabel|LabelMark3 QLabel|LabelMark4 QLabel|LabelMark5 QLabel|LabelMark6 QLabel"},
         {1, "dlfr1Thermo OrviThermo|dlfr2Thermo OrviThermo|dlfr3Thermo OrviThermo|dlfr4Thermo OrviThermo"},
         {1, "dlfr5Thermo OrviThermo|dlfr1Thermo OrviThermo|dlfrRefineThermo OrviThermo|dlfrTonalThermo OrviThermo"},
         {1, "dlfr1Thumb ThumbLabel|dlfr2Thumb ThumbLabel|dlfr3Thumb ThumbLabel|dlfr4Thumb ThumbLabel"},
         {1, "dlfr5Thumb ThumbLabel|dlfr6Thumb ThumbLabel|dlfrRefineThumb ThumbLabel|dlfrTonalThumb ThumbLabel"},
         {1, "ThermoLeftOutput OrviThermo|ThermoRightOutput OrviThermo"},
         // Axis texts and captions.
         {1, "frequencylabel QLabel"},
         {24, "label10Spectrum_32 QLabel|label10Spectrum_32 cVerticalLabel|LabelCoupling cVerticalLabel"},
         {1, "label10Spectrum_32 QLabel|label_32_10 QLabel|label_32_6 QLabel|label_32_4 QLabel"},
         {1, "frequencylabel QLabel|label24Spectrum_44 QLabel|label10Spectrum_44 QLabel"},
         {1, "label_32_10 QLabel|label_32_6 QLabel|label_32_4 QLabel"},
         {1, "label24Spectrum_48 QLabel|label10Spectrum_48 QLabel"},
         {1, "label_32_10 QLabel|label_32_6 QLabel|label_32_4 QLabel"},
         {1, "refinelabel QLabel|tonallabel QLabel|- QGroupBox|startfreq QLabel|startfreq1 QLabel|baseprofile QLabel"},
         // Second builder.
         {1, "anrcb ZIVCheckBox"},
         {2, "volumeThermo OrviThermo|volumeThumb ThumbLabel"},
         {1, "prescaleThermo OrviThermo|prescaleThumb ThumbLabel|NoiseLevelLabel QLabel|AttackTimeLabel QLabel"},
         {1, "DbLevel QLabel|PremphasisLabel QLabel|- QComboBox|twobandLimitercb ZIVCheckBox|PremphasisLabel QLabel"},
         {1, "twoBandLimiterThermo OrviThermo|TWOBANDFILTER_SLIDER ThumbLabel|LowPassFiltercb ZIVCheckBox"},
         {1, "LowPassFilterLabel QLabel|- QComboBox|LowPassFilterLabel QLabel"},
         {1, "equalabel10Slider_32 QLabel|equalabel24Slider_32 QLabel|equalabel6Slider_32 QLabel"},
         {1, "equalabel4Slider_32 QLabel|equalabel2Slider_32 QLabel|equalabel24Slider_44 QLabel"},
         {1, "equalabel10Slider_44 QLabel|equalabel6Slider_44 QLabel|equalabel4Slider_44 QLabel"},
         {1, "equalabel2Slider_44 QLabel|equalabel24Slider_48 QLabel|equalabel10Slider_48 QLabel"},
         {1, "equalabel6Slider_48 QLabel|equalabel4Slider_48 QLabel|equalabel2Slider_48 QLabel"},
         {1, "mono QLabel|- QComboBox"},
         {1, "digitalVolumeValue QLabel|preScaleValue QLabel|agctimevalue QLabel|agctargetvalue QLabel"},
         {1, "agcgaincvalue QLabel|agcnoisevalue QLabel|agcfifthvalue QLabel|finalLimitervalue QLabel"},
         {2, "befreqcvalue QLabel"},
         {2, "begainvalue QLabel"},
         {2, "beprocessingvalue QLabel"},
         {2, "BassEnhancementcb ZIVCheckBox"},
         {2, "BassEnhancementLabel QLabel"},
         {2, "BEFreqThermo OrviThermo"},
         {2, "BEGainThermo OrviThermo"},
         {2, "BEProcessingThermo OrviThermo"},
         {2, "BE_FREQ_SLIDER ThumbLabel"},
         {2, "BE_GAIN_SLIDER ThumbLabel"},
         {2, "BE_PROCESSING_SLIDER ThumbLabel"},
         {1, "qpreScalelabel QLabel"},
         {2, "qvolumelabel QLabel"},
         {4, "gainLabel QLabel"},
         {2, "processingLabel QLabel"},
         {1, "master_equaliser_Thermo OrviThermo|MASTEREQUALISER_SLIDER ThumbLabel|- QLabel"},
         // Third builder.
         {1, "AutoStereoTargetcheckbox ZIVCheckBox|stereoThermo OrviThermo|stereoTargetThumb ThumbLabel"},
         {1, "stereoTargetLabel QLabel|stereoLevelThermo OrviThermo|stereoTargetLabel QLabel"},
         {1, "stereoTargetSetLabel QLabel|stereoLevelThumb ThumbLabel|Multiband1Thermo OrviThermo"},
         {1, "Multiband1Thumb ThumbLabel"},
         {3, "MultiBand1Label QLabel"},
         {1, "Multiband2Thermo OrviThermo|Multiband2Thumb ThumbLabel|Multiband3Thermo OrviThermo"},
         {1, "Multiband3Thumb ThumbLabel|delayuparrow ZIVButton|delaydownarrow ZIVButton|band2uparrow ZIVButton"},
         {1, "band2downarrow ZIVButton|- QLineEdit|- QLineEdit|- QLabel|qClippingLabel QLabel|- ZIVCheckBox"},
         {2, "qClippingLabel QLabel"},
     }},
    {"drcframe2",
     {
         // Band strip: all-band and per-band speaker buttons, band captions, line buttons.
         {2, "- ZIVButton"},
         {24, "LabelCoupling QLabel|LabelCoupling QLabel|- ZIVButton|- ZIVButton|- QPushButton"},
         {1, "- QDialog"},
         // Track bars and the six rows of link boxes between bands.
         {23, "qDRCSlidersThermo OrviThermo|qIBandChecks ZIVCheckBox|AttackChecks ZIVCheckBox|ReleaseChecks ZIVCheckBox"
              "|LimitingChecks ZIVCheckBox|ExpansionChecks ZIVCheckBox|NoiseChecks ZIVCheckBox"},
         {1, "qDRCSlidersThermo OrviThermo"},
         {4, "LabelCoupling QLabel"},
         // Release, attack, limiting, expansion and noise sliders; the dials between bands.
         {23, "- ZIVSlider|- ZIVSlider|- ZIVSlider|- ZIVSlider|- ZIVSlider|- CDial"},
         {5, "- ZIVSlider"},
         {3, "- CKnob|stereoProcb ZIVCheckBox"},
         // Scale title, legend, time and level captions.
         {6, "- cVerticalLabel"},
         {1, "opPointLabel cVerticalLabel|opPointLabel QLabel|opPointLabel cVerticalLabel"},
         // Threshold thumbs, lowest first.
         {24, "noiseSlider ThumbLabel|expSlider ThumbLabel|opSlider ThumbLabel|compSlider ThumbLabel|limbSlider ThumbLabel"},
         // Band boxes with their edge, top, bottom and middle frequency labels.
         {23, "bandCheck1 ZIVCheckBox|- QLabel|- QLabel|- QLabel|- QLabel"},
         {1, "bandCheck1 ZIVCheckBox|- QLabel|- QLabel|- QLabel"},
         {1, "bandCheck10 ZIVCheckBox"},
         {264, "- QLabel"},
         {1, "qBandFrequencyLabel QLabel|- QToolButton|- QDialog"},
         {240, "qBandFrequencyLabel QLabel"},
         {2, "opLock ZIVCheckBox"},
         {1, "ThresholdLock ZIVCheckBox|AttackLock ZIVCheckBox|ReleaseLock ZIVCheckBox|ProcessingLock ZIVCheckBox"},
         {1, "ExpansionLock ZIVCheckBox|NoiseLock ZIVCheckBox"},
         {2, "Labelfloating QLabel"},
         {24, "floatCheck ZIVCheckBox"},
     }},
    {"drcframe",
     {
         {1, "opPointLabel QLabel"},
         {24, "operatingPoint1Thermo OrviThermo"},
         {4, "opPointLabel QLabel"},
         {24, "expThr1Thermo OrviThermo"},
         {24, "compThr1Thermo OrviThermo"},
         {24, "limThr1Thermo OrviThermo"},
         {24, "noiseThr1Thermo OrviThermo"},
         {24, "attackThr1Thermo OrviThermo"},
         {24, "releaseThr1Thermo OrviThermo"},
         // Attack and release thumbs; the first of every ten carries another name.
         {2, "opSlider ThumbLabel|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel"
             "|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel"
             "|ATTACKSlider ThumbLabel|ATTACKSlider ThumbLabel"},
         {1, "opSlider ThumbLabel"},
         {3, "ATTACKSlider ThumbLabel"},
         {2, "RELEASE1_SLIDER ThumbLabel|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel"
             "|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel"
             "|RELEASESlider ThumbLabel|RELEASESlider ThumbLabel"},
         {1, "RELEASE1_SLIDER ThumbLabel"},
         {3, "RELEASESlider ThumbLabel"},
         {1, "- QComboBox"},
         {1, "qLabelDRC_48000_24 QLabel|qLabelDRC_48000_10 QLabel|qLabelDRC_48000_6 QLabel"},
         {1, "qLabelDRC_48000_4 QLabel|qLabelDRC_48000_2 QLabel|qLabelDRC_44100_24 QLabel"},
         {1, "qLabelDRC_44100_10 QLabel|qLabelDRC_44100_6 QLabel|qLabelDRC_44100_4 QLabel"},
         {1, "qLabelDRC_44100_2 QLabel|qLabelDRC_32000_24 QLabel|qLabelDRC_32000_10 QLabel"},
         {1, "qLabelDRC_32000_6 QLabel|qLabelDRC_32000_4 QLabel|qLabelDRC_32000_2 QLabel"},
     }},
    {"OutputSpectrogramFrame",
     {
         {24, "spectrumBars OrviThermo"},
         {24, "spectrumBars OrviThermo|spectrumBars OrviThermo"},
         // Level scale, then the five level markers of each band.
         {12, "- QLabel"},
         {120, "- QLabel"},
     }},
    {"menubar", {{4, "- QMenu"}}},
    {"linearGraphDialog", {{1, "qLinearGraphPlot QwtPlot|- QLabel"}}},
    {"defaultFrequencyDialog", {{1, "- QLabel|- QToolButton|- QToolButton"}}},
    {"couplingGroup", {{1, "broadcast QRadioButton|looseCoupling QRadioButton|noCoupling QRadioButton"}}},
    {"profilePasswordFrame", {{1, "- QLabel|- QLineEdit|- QToolButton"}}},
    {"colourGroup", {{1, "mobile QRadioButton|broadcast QRadioButton"}}},
    {"helpTable", {{8, "- QLabel"}}},
    {"helpScrollArea", {{1, "- ZIVBrowser"}}},
    {"qClippingLabel", {{1, "qLeftClippingSlider QSlider|qRightCliipingSlider QSlider"}}},
};

// Flattens the runs into one string per widget, in the form census() builds from a live widget:
// object name, a space, class name. For the attack thumbs in "drcframe", 2 x 10 + 1 + 3 gives 24
// entries, with opSlider at positions 0, 10 and 20.
QStringList expand(std::initializer_list<Run> runs)
{
    // Only the dash of an unnamed item is dropped, not the space after it. "- QLabel" becomes "
    // QLabel", which is what "%1 %2" yields for a widget with an empty object name.
    QStringList out;
    for (const Run &r : runs)
        for (int t = 0; t < r.times; ++t)
            for (const QString &item : QString(r.items).split('|'))
                out << (item.startsWith("- ") ? item.mid(1) : item);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the rows
// for its namesake. Renaming one of such a pair without the other leaves the test without its
// rows.
class TstBuilderCensus : public QObject
{
    Q_OBJECT
    BuiltScreen *m_screen = nullptr;

    // A parent by member name; the containers that are no member are reached
    // through their contents.
    QWidget *parentOf(const QString &name)
    {
        // The named cases must come before the general lookup at the end, which receives the key
        // unchanged.
        const TuningScreenUi &ui = m_screen->ui;
        if (name == "profilePasswordFrame")
            return static_cast<QWidget *>(ui.profilePasswordFrame);
        if (name == "menubar")
            return static_cast<QWidget *>(ui.menubar);
        if (name == "qClippingLabel")
            return static_cast<QWidget *>(ui.qClippingLabel);
        if (name == "linearGraphDialog")
            return ui.linearGraphDialog;
        if (name == "defaultFrequencyDialog")
            return ui.defaultFrequencyDialog;
        // The group box is found as the parent of one of its radio buttons. This relies on the
        // button sitting directly on the box, with no widget in between.
        if (name == "couplingGroup")
            return static_cast<QWidget *>(ui.noCoupling)->parentWidget();
        if (name == "colourGroup")
            return static_cast<QWidget *>(ui.mobile)->parentWidget();
        // Qt's scroll areas hold their contents on an inner viewport widget, so the labels' parent
        // is the viewport and not the table itself. The same holds for the help scroll area below.
        if (name == "helpTable")
            return ui.form.helpTable->viewport();
        if (name == "helpScrollArea")
            return ui.form.helpScrollArea->viewport();
        return m_screen->member(name);
    }

private slots:
    // Qt Test calls this once, ahead of the data functions and tests, so parentOf() can rely on
    // m_screen from then on.
    void initTestCase() { m_screen = new BuiltScreen; }
    void cleanupTestCase() { delete m_screen; }

    void census_data()
    {
        // The column types must match what is streamed into each row: the key is turned into a
        // QString, and expand() returns the QStringList.
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("expected");
        for (const Parent &p : Census)
            QTest::newRow(p.member) << p.member << expand(p.runs);
    }
    void census()
    {
        QFETCH(QString, parent);
        QFETCH(QStringList, expected);
        QWidget *w = parentOf(parent);
        // A key that leads to no widget ends the row here, before the pointer is used to list
        // children.
        QVERIFY(w);
        QStringList actual;
        for (QWidget *c : builtChildren(*m_screen, w))
            actual << QString("%1 %2").arg(c->objectName(), c->metaObject()->className());
        // Runs to the longer list so that missing and surplus widgets both show up. value(i) gives
        // an empty string past the end: with two widgets found and a third, unnamed label
        // expected, "2: " is compared with "2:  QLabel". The index is part of the text so that the
        // first failure, which ends the row, also tells the position.
        for (int i = 0; i < std::max(actual.size(), expected.size()); ++i)
            QCOMPARE(QString("%1: %2").arg(i).arg(actual.value(i)), QString("%1: %2").arg(i).arg(expected.value(i)));
    }

    // Nothing the builder adds lands anywhere but on the parents above.
    void noOtherParents()
    {
        // Holds the parents the table covers. Some of them, such as the clipping label, may be
        // built widgets themselves, which is why the walk below tests this set as well as
        // formObjects.
        QSet<QWidget *> parents;
        for (const Parent &p : Census)
            parents.insert(parentOf(p.member));
        QStringList stray;
        for (QWidget *w : m_screen->window.findChildren<QWidget *>()) {
            // Form widgets are not the builder's work, and names starting with "qt_" are those Qt
            // gives to its own helper widgets, such as the viewport of a scroll area.
            if (m_screen->formObjects.contains(w) || w->objectName().startsWith("qt_"))
                continue;
            QWidget *p = w->parentWidget();
            // Set when an ancestor is neither a form object nor a listed parent. The walk goes up
            // through the window itself, so the window has to be in formObjects; otherwise every
            // widget would count as inside and the test could not fail.
            bool inside = false;
            // Parts of a built widget (a combo's list, a knob's scale) sit inside it.
            for (QWidget *a = p; a; a = a->parentWidget())
                if (!m_screen->formObjects.contains(a) && !parents.contains(a))
                    inside = true;
            // With inside false, the direct parent is a form object or a listed parent. What gets
            // reported is thus a built widget placed straight on a form object that has no row in
            // the table.
            if (!inside && !parents.contains(p))
                stray << QString("%1 %2 in %3").arg(w->objectName(), w->metaObject()->className(),
                                                    p ? p->objectName() : "none");
        }
        QCOMPARE(stray, QStringList());
    }

    // The whole screen, form and builder, by class.
    void wholeScreen_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("count");
        // The class name doubles as the row name, so a failure says at once which class is off.
        auto row = [](const char *c, int n) { QTest::newRow(c) << c << n; };
        // All of these are in the table: 61 in "frame_6", 24 x 5 = 120 threshold thumbs in
        // "drcframe2", and 24 attack plus 24 release thumbs in "drcframe".
        row("ThumbLabel", 229);
        // From "drcframe2": 23 x 5 = 115 in the repeated group and 5 more after it, because there
        // are 24 bands but only 23 dials between them.
        row("ZIVSlider", 120);
        row("ZIVCheckBox", 216);
        row("OrviThermo", 330);
        // The table accounts for one plot, in "linearGraphDialog". The other ten have to come from
        // the form, which this count includes.
        row("QwtPlot", 11);
        row("QwtKnob", 6);
        row("CKnob", 3);
        row("CDial", 23);
        row("ZIVButton", 62);
        row("cVerticalLabel", 58);
        row("QRadioButton", 5);
        row("QGroupBox", 2);
        row("QMenu", 4);
        row("LinkLabel", 2);
        row("ZIVLabel", 1);
        row("ZIVBrowser", 1);
    }
    void wholeScreen()
    {
        QFETCH(QString, cls);
        QFETCH(int, count);
        int n = 0;
        // Searches all levels below the window but not the window itself. The class name must
        // match exactly, so an object of a derived class is not counted under its base.
        for (QWidget *w : m_screen->window.findChildren<QWidget *>())
            if (cls == w->metaObject()->className())
                ++n;
        QCOMPARE(n, count);
    }

    // The builder adds 2055 widgets to the form's 199: about 2,250 in all.
    void builtTotal()
    {
        // A set, so a parent reached through two keys would be counted once among the built
        // widgets but twice in the expected sum, and the totals would part.
        QSet<QWidget *> parents;
        int expected = 0;
        for (const Parent &c : Census) {
            parents.insert(parentOf(c.member));
            expected += expand(c.runs).size();
        }
        int built = 0;
        for (QWidget *p : parents)
            built += builtChildren(*m_screen, p).size();
        // Checks the table on its own, before the screen: 353 in "frame_6", 1228 in "drcframe2",
        // 237 in "drcframe", 204 in "OutputSpectrogramFrame" and 33 under the eleven small parents
        // make 2055. Adding a widget means changing the table and both numbers.
        QCOMPARE(expected, 2055);
        QCOMPARE(built, 2055);
    }

    // The builder connects no signal of its widgets to anything outside them.
    void noConnections()
    {
        // Collects every hit before comparing. Only rows whose parent is a form object are
        // visited; contents of parents that the builder made itself are not asked for separately
        // here.
        QStringList found;
        for (const Parent &p : Census)
            if (m_screen->formObjects.contains(parentOf(p.member)))
                for (QWidget *w : builtChildren(*m_screen, parentOf(p.member)))
                    for (const QString &r : foreignReceivers(w))
                    found << w->objectName() + ": " + r;
        QCOMPARE(found, QStringList());
    }

    // The manager's start-up builds the layout on its hidden tuning screen.
    void startUpRunsTheBuilder()
    {
        MyDialog *screen = g_pTuningScreen;
        QVERIFY(screen);
        // The shared screen must be the manager's own global one, so the checks on
        // g_TuningScreenUi below concern the same window as the other tests.
        QCOMPARE(&m_screen->window, static_cast<QWidget *>(screen));
        QVERIFY(g_TuningScreenUi.opSlider[0]);
        // window() climbs to the top-level widget, so this shows that the thumb hangs somewhere
        // below the tuning screen, even though that screen is not shown.
        QCOMPARE(g_TuningScreenUi.opSlider[0]->window(), screen);
        QVERIFY(screen->isHidden());
        // isHidden() tells of the widget's own state. isVisible() would be false for any child of
        // a hidden window and so would prove nothing about this box.
        QVERIFY(g_TuningScreenUi.bandCheck1[10]->isHidden());
    }
};

// Creates the application object before the tests run; widgets cannot exist without it, which is
// why the screen is made in initTestCase() and not as a global. The moc include after it is needed
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TstBuilderCensus)
#include "tst_builder_census.moc"
