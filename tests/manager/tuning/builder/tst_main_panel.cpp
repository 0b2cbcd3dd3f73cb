/*
 * Checks the tuning screen as it stands after start by reading its widgets back: what shows,
 * positions, texts, colours, fonts, settings, menus and help pages. A slot ending in _data fills a
 * table, and Qt Test runs the slot of the same name once per row, which fetches the row and
 * compares it with a widget found by name. The checks share the one screen held in m_screen, so
 * whatever one of them changes is still there for those that follow. Slots run in the order of
 * their declaration; the last one deletes that screen and builds another with its own help files.
 */
#include <QtTest>
#include <QtWidgets>

#include "BuiltScreen.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVBrowser.h"

#include <qwt_knob.h>

// The main panel as the tuning screen starts: what shows, where it stands, what it
// says and how it looks, as the screen's description gives it.
class TstMainPanel : public ScreenChecks
{
    Q_OBJECT

private slots:
    // The row tag is the widget's name, so a failure names the widget directly. Some counterparts
    // sit on opposite sides of the two lists, for instance extendedDRCButton shown and
    // extendedDRCHideButton hidden, so swapping them in the builder fails two rows.
    void startVisibility_data()
    {
        // Columns must be added in the order in which the rows stream their values, and with
        // matching types. A const char * streamed into a row is stored as a QString, which is why
        // the names need a QString column.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<bool>("visible");
        // Of the plot frames only the empty one shows; the view buttons are hidden.
        for (const char *w : {"OutputSpectrumFrame", "InputSpectrumFrame", "InputSpectrogramFrame",
                              "OutputSpectrogramFrame", "OutputWaveformFrame", "InputWaveformFrame",
                              "InputWaveformFrameSpare", "View1Tb", "View2Tb", "View3Tb", "View4Tb", "View5Tb",
                              "View6Tb", "byPassZIV", "frame_7", "frame_8", "errorFrame", "label_27", "label_27Logo",
                              "label_27Strip", "movingLogoLabel", "waveformLabel", "yaxisLabel", "teepSlider",
                              "teepThermo", "teepThumb", "tonalThumb", "refineThumb", "tonalThermo", "refineThermo",
                              "verticalSlider_16", "verticalSlider_12", "verticalSlider_3", "label_23", "label_7",
                              "label_25", "label_24", "label_16", "label_10", "label_13", "zivKnob", "envThermo",
                              "envThermo2", "ENV_SLIDER", "ENV_SLIDER2", "extendedDRCHideButton", "ShowDRClabel",
                              "upArrowTb", "downArrowTb", "spareFrame", "profilePasswordFrame", "DbLevel",
                              "equalabel10Slider_32", "equalabel24Slider_48", "label10Spectrum_32", "frequencylabel",
                              "label_48_4", "EQUA1_SLIDER[10]", "equaThermo[10]", "bandAxisLabel[10]",
                              "bandAxisVerticalLabel[23]", "drcframe", "slowFastCombo", "qLabelDRC_48000_24"})
            QTest::newRow(w) << w << false;
        // For the band widgets the border lies after the tenth band: EQUA1_SLIDER[9],
        // equaThermo[9] and bandAxisLabel[9] show, while index 10 of the same three is among the
        // hidden ones. bandAxisVerticalLabel is probed at its ends instead, 0 shown and 23 hidden.
        for (const char *w : {"noPlotFrame", "horizontalThermo", "teepCoverFrame", "byPass", "inputDeviceLabel",
                              "currentProfileLabel", "extendedDRCButton", "zivThermo", "zivThumb", "drcKnob",
                              "EQUA1_SLIDER[9]", "equaThermo[9]", "bandAxisLabel[9]", "bandAxisVerticalLabel[0]",
                              "master_equaliser_Thermo", "MASTEREQUALISER_SLIDER", "stereoThermo", "delayuparrow2",
                              "qClippingLeftLabel", "qRightClippingSlider", "drcframe2", "label_3", "bandCountCombo",
                              "mobile", "Thermo"})
            QTest::newRow(w) << w << true;
    }
    void startVisibility()
    {
        // QFETCH finds the value by the name of the variable, so name and type here have to equal
        // those given to addColumn().
        QFETCH(QString, widget);
        QFETCH(bool, visible);
        QCOMPARE(m_screen->visible(widget), visible);
    }

    // The id names the thumb's track, mapping and meter; every thumb shows its picture
    // and follows the pointer.
    void thumbs_data()
    {
        QTest::addColumn<QString>("thumb");
        QTest::addColumn<int>("id");
        QTest::addColumn<QRect>("rect");
        // The braces in the rows become a QRect of x, y, width and height, not of two corners. The
        // tag doubles as the name under which the thumb is looked up.
        auto row = [](const char *t, int id, QRect r) { QTest::newRow(t) << t << id << r; };
        row("tonalThumb", 1, {302, 509, 15, 15});
        row("refineThumb", 2, {322, 509, 15, 15});
        row("teepThumb", 28, {25, 585, 15, 15});
        row("SFS_SLIDER", 30, {250, 577, 15, 15});
        row("ICS_SLIDER", 31, {250, 480, 15, 15});
        row("AGCTIME_SLIDER", 32, {390, 657, 15, 15});
        row("AGCFIFTH_SLIDER", 36, {390, 797, 15, 15});
        row("ENV_SLIDER2", 39, {220, 614, 15, 15});
        row("zivThumb", 233, {157, 247, 15, 15});
        // The four equaliser rows pin the ends of two id runs: index 0 has 40 and index 9 has 49,
        // then index 10 has 239 and index 23 has 252. The positions fit two spacings, 25 pixels
        // for the first ten (347 + 9 x 25 = 572) and 15 for the rest (477 + 13 x 15 = 672). An id
        // cannot be worked out from the index with one offset.
        row("EQUA1_SLIDER[0]", 40, {347, 374, 15, 15});
        row("EQUA1_SLIDER[9]", 49, {572, 374, 15, 15});
        row("EQUA1_SLIDER[10]", 239, {477, 374, 15, 15});
        row("EQUA1_SLIDER[23]", 252, {672, 374, 15, 15});
        // These three thumbs are 10 pixels square, while the other rows have 15.
        row("volumeThumb", 27, {385, 750, 10, 10});
        row("volumeThumb2", 231, {20, 748, 10, 10});
        row("prescaleThumb", 232, {20, 717, 10, 10});
        row("TWOBANDFILTER_SLIDER", 37, {35, 610, 15, 15});
        row("BE_FREQ_SLIDER1", 227, {400, 499, 15, 15});
        row("BE_GAIN_SLIDER1", 228, {400, 514, 15, 15});
        row("BE_PROCESSING_SLIDER1", 229, {400, 524, 15, 15});
        // The second set of these sliders has ids 253 to 255, not next to the 227 to 229 of the
        // first, and stands 100 pixels lower at the same x: 499 becomes 599, 514 becomes 614 and
        // 524 becomes 624.
        row("BE_FREQ_SLIDER2", 253, {400, 599, 15, 15});
        row("BE_GAIN_SLIDER2", 254, {400, 614, 15, 15});
        row("BE_PROCESSING_SLIDER2", 255, {400, 624, 15, 15});
        row("stereoTargetThumb", 234, {157, 357, 15, 15});
        row("stereoLevelThumb", 235, {157, 342, 15, 15});
        row("Multiband1Thumb", 236, {170, 412, 15, 15});
        row("Multiband3Thumb", 238, {170, 442, 15, 15});
    }
    void thumbs()
    {
        QFETCH(QString, thumb);
        QFETCH(int, id);
        QFETCH(QRect, rect);
        auto *t = qobject_cast<ThumbLabel *>(member(thumb));
        // QVERIFY leaves the function when it fails, so a name that yields no ThumbLabel ends the
        // row here, before the pointer is used.
        QVERIFY(t);
        QCOMPARE(t->ParameterId(), id);
        QCOMPARE(t->geometry(), rect);
        // Mouse tracking is off by default, and a widget then receives move events only while a
        // button is held down. The builder has to switch it on for the thumb to notice a pointer
        // that merely passes over.
        QVERIFY(t->hasMouseTracking());
        QVERIFY(!t->pixmap(Qt::ReturnByValue).isNull());
    }

    // The master equaliser is the one thumb placed at start, for 0.0. The builder
    // sets its bar to 50 first; the placement that follows sets the thumb's meter
    // from the placed value (100 x 0.0), so the screen shows an empty bar.
    void masterEqualiserPlaced()
    {
        auto *t = qobject_cast<ThumbLabel *>(member("MASTEREQUALISER_SLIDER"));
        QCOMPARE(t->ParameterId(), 230);
        // QCOMPARE allows floating-point values a relative tolerance, which shrinks to nothing at
        // zero. The value here and the meter's value below therefore have to be exactly 0.
        QCOMPARE(t->ThumbValue(), 0.0f);
        QCOMPARE(t->pos(), QPoint(312, 392));
        QCOMPARE(qobject_cast<OrviThermo *>(member("master_equaliser_Thermo"))->value(), 0.0);
    }

    // geometry() is given in the coordinates of the parent, so a rectangle is to be read against
    // the widget's own parent and not against the window. Hidden widgets such as waveformLabel can
    // be listed too, because a rectangle can be read whether or not the widget shows.
    void geometry_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QRect>("rect");
        auto row = [](const char *w, QRect r) { QTest::newRow(w) << w << r; };
        row("frame_6", {10, 40, 580, 864});
        row("BackgroundLabel", {0, 0, 580, 864});
        row("label_17", {190, 230, 120, 16});
        row("label_18", {193, 492, 120, 16});
        row("label_19", {410, 234, 35, 16});
        row("waveformLabel", {502, 78, 20, 130});
        row("OutputSpectrumFrame", {20, 20, 465, 180});
        row("InputSpectrogramFrame", {20, 20, 465, 180});
        row("OutputWaveformFrame", {20, 10, 465, 240});
        // This bar and progressBar start at the same point with the same height; the width alone
        // tells them apart, 510 against 550.
        row("horizontalThermo", {19, 213, 510, 5});
        row("progressBar", {19, 213, 550, 5});
        row("label_23", {380, 328, 10, 110});
        row("label_7", {520, 328, 10, 110});
        row("Thermo", {4, 25, 9, 188});
        // form.timeLabel and plain timeLabel are two different labels: texts_data() expects
        // INITIAL LIMITER ATTENUATION of the first and Rel.Time of the second. The prefix has to
        // stay for the lookup to reach this one.
        row("form.timeLabel", {360, 720, 150, 35});
        row("label_13", {32, 430, 130, 8});
        row("label_3", {400, 773, 160, 40});
        row("HeaderLabel", {150, 10, 340, 30});
        row("zivLogoLabel", {10, 10, 20, 20});
        row("menubar", {10, 0, 200, 19});
        row("contactMailLink", {105, 60, 300, 20});
        row("contactWebLink", {105, 100, 300, 20});
        row("sampleRateLabel", {10, 790, 400, 10});
        row("currentProfileLabel", {45, 800, 400, 12});
        row("profilePasswordFrame", {48, 620, 100, 80});
        row("bandCountCombo", {320, 325, 35, 15});
        row("genreCombo", {360, 325, 150, 15});
        row("delaydownarrow", {240, 275, 20, 20});
        row("agcFifthThermo", {400, 675, 90, 4});
        // Index 23 is the last of 24 bands. An error in the spacing adds up with the index, so it
        // shows most clearly here and not at all at index 0.
        row("equaThermo[23]", {795, 360, 6, 70});
        row("bandAxisLabel[23]", {953, 200, 500, 10});
        row("bandAxisVerticalLabel[23]", {792, 425, 10, 25});
        row("finalLimitervalue", {493, 742, 50, 16});
        row("master_equaliser_Thermo", {315, 365, 6, 60});
        row("slowFastCombo", {500, 5, 40, 15});
        row("band2downarrow", {246, 423, 17, 17});
        // The two clipping sliders are 10 pixels high and start 15 apart, which leaves a gap of 5:
        // the left one ends at 15 + 10 = 25 and the right one begins at 30.
        row("qLeftClippingSlider", {0, 15, 55, 10});
        row("qRightClippingSlider", {0, 30, 55, 10});
        row("qClippingRightLabel", {510, 70, 25, 10});
    }
    void geometry()
    {
        QFETCH(QString, widget);
        QFETCH(QRect, rect);
        QCOMPARE(member(widget)->geometry(), rect);
    }

    // Texts the screen shows as they stand, blanks included.
    void texts_data()
    {
        QTest::addColumn<QString>("widget");
        // Reading through the property system lets one check serve labels, line edits, check boxes
        // and tool buttons, which have no common base class with a text() method. It also lets
        // tool tips share the table.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        auto text = [](const char *w, const char *t) { QTest::newRow(w) << w << QByteArray("text") << t; };
        auto tip = [](const char *w, const char *t) {
            // The suffix would keep the tag of a tip row apart from a text row for the same
            // widget. newRow() copies its tag, so the temporary byte array may end with the
            // statement.
            QTest::newRow(QByteArray(w) + " tip") << w << QByteArray("toolTip") << t;
        };
        // Neighbouring literals are joined with nothing between them, so the blanks at a line
        // break belong to the piece before or after it. Re-wrapping one of these strings must
        // carry them along, since the comparison counts each blank.
        text("frequencylabel", "0.1   0.4    0.6    0.9    1.1     1.9    1.6    1.9     2.1    2.4    2.7    3.2    "
                               "3.8    4.2     4.7     5.4     6.1    6.9    7.7    8.7    9.9   11.3    13.5   15.5 KHz");
        // Ten frequencies, the last being 12.8, and then 0.0 as filling. label24Spectrum_44 and
        // label24Spectrum_48 carry 24 frequencies and have no such filling.
        text("label10Spectrum_32", "0.1    0.5    0.9    1.1    1.5    2.1    3.25    4.9    7.5    12.8    0.0    "
                                   "0.0    0.0    0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0"
                                   "    0.0  KHz");
        // The last number in these names is not the count of frequencies: label_32_10 carries six,
        // label_32_6 four and label_32_4 two, with 0.0 for the rest. The label_44 and label_48
        // rows follow the same pattern, so go by the text and not by the name when changing one.
        text("label_32_10", "0.2    0.7    1.4    2.6     5.0    11.4    0.0    0.0    0.0     0.0    0.0    0.0    "
                            "0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz");
        text("label_32_6", "0.4    1.2    3.1   10.4     0.0     0.0    0.0    0.0    0.0     0.0    0.0    0.0    "
                           "0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz");
        text("label_32_4", "0.9    9.0    0.0    0.0     0.0     0.0    0.0    0.0     0.0    0.0    0.0    0.0    "
                           "0.0    0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0    0.0    0.0  KHz");
        text("label24Spectrum_44", "0.2   0.5    0.9    1.2    1.6     1.9    2.2    2.6     2.9    3.3    3.6    "
                                   "4.1    4.8    5.5     6.2     6.9     7.6    8.4    9.8    10.7   12.2   14.3   "
                                   "17.6   21.0  KHz");
        text("label10Spectrum_44", "0.2   0.5    0.9    1.2    1.7     2.4    3.6     5.5    8.3     16.2    0.0    "
                                   "0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0"
                                   "    0.0   KHz");
        text("label_44_10", "0.3   0.9    1.6    3.0     5.5    14.8    0.0     0.0    0.0     0.0    0.0    0.0    "
                            "0.0    0.0    0.0     0.0    0.0    0.0     0.0    0.0    0.0    0.0    0.0    0.0  KHz");
        text("label_44_6", "0.5   1.4    3.6   13.8    0.0     0.0     0.0     0.0    0.0     0.0    0.0    0.0    "
                           "0.0    0.0    0.0     0.0    0.0    0.0     0.0     0.0     0.0    0.0    0.0   0.0  KHz");
        text("label_44_4", "1.0   12.2   0.0   0.0    0.0      0.0     0.0     0.0     0.0    0.0    0.0    0.0     "
                           "0.0    0.0    0.0    0.0     0.0    0.0     0.0    0.0     0.0    0.0    0.0    0.0  KHz");
        text("label24Spectrum_48", "0.2   0.6   0.9   1.3    1.7     2.1     2.4     2.8      3.1    3.6    3.9    "
                                   "4.3     4.9     5.6    6.4    7.2     7.9    8.8     9.9   11.2    12.9   15.2   "
                                   "18.8   22.7 KHz");
        text("label10Spectrum_48", "0.2   0.6   0.9   1.3    1.7    2.4    3.6     5.4     8.6    17.4    0.0    0.0 "
                                   "    0.0    0.0     0.0    0.0     0.0     0.0    0.0    0.0    0.0     0.0    0.0"
                                   "   0.0  KHz");
        text("label_48_10", "0.4   0.9    1.5   2.8    5.6    15.9   0.0     0.0     0.0    0.0     0.0    0.0     "
                            "0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0    0.0     0.0    0.0   0.0  KHz");
        text("label_48_6", "0.4   1.3    .6    14.8   0.0    0.0     0.0    0.0     0.0    0.0     0.0    0.0     "
                           "0.0     0.0     0.0     0.0    0.0    0.0    0.0    0.0     0.0    0.0   0.0   0.0   KHz");
        text("label_48_4", "0.9  13.1    0.0     0.0   0.0   0.0    0.0     0.0    0.0     0.0     0.0     0.0    "
                           "0.0     0.0     0.0     0.0    0.0    0.0    0.0     0.0     0.0   0.0   0.0   0.0  KHz");
        text("equalabel10Slider_32", "  .13   0.5  0.9  1.1   1.5   2.1  3.25  4.9  7.5  12.8 KHz");
        // In spite of the 24 in the name, these are ten values. They are picked from the 24 of
        // label24Spectrum_48, with its first, 0.2, written as .2, and its last, 22.7, both kept.
        text("equalabel24Slider_48", "   .2   1.3  2.8  4.3  5.6  7.2  8.8  11.2  15.2  22.7 KHz");
        // The unit is spelled kHz here and KHz in the frequency rows above, and the text opens
        // with three blanks. Both details are part of the comparison.
        text("qLabelDRC_32000_2", "   0.9  9.0  0.0  0.0  0.0  0.0  0.0   0.0   0.0   0.0  0.0  0.0  0.0  0.0   0.0   "
                                  "0.0  0.0  0.0  0.0   0.0   0.0  0.0  0.0  0.0 kHz");
        text("label_18", "ICS");
        text("label_27", "customised for");
        // A vertical scale made of text: ten lines, with eight dashes between the two end values.
        // label_25 is built the same way but puts three blanks before each dash.
        text("label_23", "1.0\n-\n-\n-\n-\n-\n-\n-\n-\n0.0");
        text("label_25", "8.0\n   -\n   -\n   -\n   -\n   -\n   -\n   -\n   -\n4.0");
        text("helpCloseTb", "Close");
        text("aboutCloseTb", "Close");
        text("form.timeLabel", "INITIAL LIMITER ATTENUATION");
        text("currentProfileLabelLeft", "Profile :");
        // QString treats a null and an empty string as equal, so a row like this holds whether the
        // text was never set or was set to nothing.
        text("currentProfileLabel", "");
        text("HeaderLabel", "");
        text("contactMailLink", "");
        text("byPass", "Bypass Processing");
        text("profilePasswordLabel", "Enter Password");
        text("profilePasswordOkTb", "OK");
        text("imageStabProcb", "Image Stabalization");
        text("Multibandcheckbox", "MultiBand Reduction");
        text("stereoProcb", "");
        text("ShowDRClabel", "ADVANCED DRC");
        text("timeLabel", "Rel.Time");
        text("mobile", "Color");
        text("broadcast", "White");
        text("bandAxisLabel[0]", "");
        // The start values differ in precision as text: two decimals here, one in the four rows
        // that follow. Comparing strings and not numbers is what catches a change of format.
        text("preScaleValue", "-10.00");
        text("digitalVolumeValue", "0.0");
        text("agctimevalue", "1.2");
        text("delayValueEdit", "3.0");
        text("band2ValueEdit", "3.0");
        text("clippingCheckBox", "Clipping");
        text("stereoTargetSetLabel", "(Set)");
        text("stereoLevelLabel", "Level");
        text("qClippingLeftLabel", "");
        tip("Thermo", "Input Audio Level");
        tip("extendedDRCButton", "Expose Parameter Controls");
        tip("extendedDRCHideButton", "Hide Parameter Controls");
        tip("EQUA1_SLIDER[15]", "0 dB");
        tip("bandCountCombo", "Number of Bands");
        tip("genreCombo", "Genres:Target Statistics");
        tip("AutoStereoTargetcheckbox", "Auto");
    }
    void texts()
    {
        QFETCH(QString, widget);
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        // property() returns an invalid variant for a name the widget does not have, and
        // toString() turns that into an empty string. A row that expects an empty text therefore
        // has to name a property the widget really has.
        QCOMPARE(member(widget)->property(property).toString(), text);
    }

    // Captions kept by no member, by object name and class, in creation order.
    void captions_data()
    {
        // The last value of a row joins the texts of the matching labels with '|', in the order of
        // their creation: five labels named gainLabel give Gain|CFreq.|CFreq.|Gain|Gain. Creating
        // two of them in another order fails the row even if each still stands in its place.
        captionColumns();
        const auto row = captionRow;
        row("band names", "frame_6", "LabelCoupling", "cVerticalLabel",
            "B1|B2|B3|B4|B5|B6|B7|B8|B9|B10|B11|B12|B13|B14|B15|B16|B17|B18|B19|B20|B21|B22|B23|B24");
        // An empty object name is used for labels that were given none, so the class has to sort
        // them: cVerticalLabel here, QLabel in the last row.
        row("dB scale", "frame_6", "", "cVerticalLabel", "5dB|-5dB");
        // Two labels share the name frequencylabel. The second text is the same one that
        // texts_data() expects of the member, so a change to it has to be made in both tables.
        row("DLFR axis", "frame_6", "frequencylabel", "QLabel", "  0.25  0.75  1.25  2.25 4.5  9.25|"
            "0.1   0.4    0.6    0.9    1.1     1.9    1.6    1.9     2.1    2.4    2.7    3.2    3.8    4.2     "
            "4.7     5.4     6.1    6.9    7.7    8.7    9.9   11.3    13.5   15.5 KHz");
        row("start frequencies", "frame_6", "startfreq", "QLabel", "4KHz       FREQ.      8KHz");
        row("second start frequencies", "frame_6", "startfreq1", "QLabel", "4KHz      FREQ.      8KHz");
        row("refine", "frame_6", "refinelabel", "QLabel", "Ref.");
        row("tonal", "frame_6", "tonallabel", "QLabel", "Ton.");
        row("base profile", "frame_6", "baseprofile", "QLabel", "DRC Base Profile");
        row("gain captions", "frame_6", "gainLabel", "QLabel", "Gain|CFreq.|CFreq.|Gain|Gain");
        row("p.level captions", "frame_6", "processingLabel", "QLabel", "p.Level|p.Level");
        row("level captions", "frame_6", "qvolumelabel", "QLabel", "FINAL LIMIT WITH SMOOTH CLIP|TM");
        row("pre-scale", "frame_6", "qpreScalelabel", "QLabel", "INPUT PRE-SCALE");
        row("bass units", "frame_6", "BassEnhancementLabel", "QLabel", "BASS ENHANCEMENT2|BASS ENHANCEMENT1");
        row("pre-emphasis, trailing blank", "frame_6", "PremphasisLabel", "QLabel", "PRE-EMPHASIS |TWO BAND LIMITER");
        row("low-pass", "frame_6", "LowPassFilterLabel", "QLabel", "LOW PASS FILTERING|KHz");
        row("noise", "frame_6", "NoiseLevelLabel", "QLabel", "NoiseThr.");
        row("attack", "frame_6", "AttackTimeLabel", "QLabel", "Atk.Time");
        row("mono", "frame_6", "mono", "QLabel", "MonoDownMix");
        row("multiband", "frame_6", "MultiBand1Label", "QLabel", "B1|B2|B3");
        // The text before the '|' is empty: two unnamed labels are expected, the first blank and
        // the second reading (Hz).
        row("unnamed", "frame_6", "", "QLabel", "|(Hz)");
    }

    // A palette stores separate colours for the active, inactive and disabled groups, so a row
    // names a group along with the role. The rows sample a few roles per kind of widget, and the
    // tag tells the kind. A colour changed in the builder passes unnoticed unless its group and
    // role are listed for that kind.
    void palettes_data()
    {
        paletteColumns();
        using P = QPalette;
        const auto row = paletteRow;
        row("white text", "digitalVolumeValue", P::Active, P::Base, "#ffffff");
        row("white text, inactive highlight", "bandAxisVerticalLabel[0]", P::Inactive, P::Highlight, "#ece9d8");
        row("white text, disabled", "label_48_4", P::Disabled, P::WindowText, "#76746c");
        row("section label", "sfsLabel", P::Active, P::WindowText, "#dbd0c0");
        row("section label, inactive", "bandAxisLabel[3]", P::Inactive, P::HighlightedText, "#000000");
        row("section label caption", "form.timeLabel", P::Active, P::Window, "#7c684d");
        row("meter", "icsThermo", P::Active, P::Midlight, "#522525");
        row("meter, shadow", "equaThermo[12]", P::Inactive, P::Shadow, "#522525");
        row("meter, second builder", "volumeThermo2", P::Disabled, P::Base, "#7c684d");
        // The group matters for the section meters: Light is #3b0606 here in the inactive group
        // and #522525 in the active group of stereoThermo.
        row("section meter", "zivThermo", P::Inactive, P::Light, "#3b0606");
        row("section meter, active", "stereoThermo", P::Active, P::Light, "#522525");
        row("section meter shadow", "Multiband1Thermo", P::Active, P::Shadow, "#716f64");
        row("knob", "veKnob", P::Active, P::ButtonText, "#550000");
        row("knob, disabled", "dlfrKnob", P::Disabled, P::Text, "#d4d4d4");
        row("knob, inactive", "icsKnob", P::Inactive, P::Highlight, "#ece9d8");
        row("arrow button", "delayuparrow", P::Active, P::Base, "#aca899");
        row("arrow button, disabled", "extendedDRCButton", P::Disabled, P::Base, "#522525");
        row("status line", "inputDeviceLabel", P::Active, P::Window, "#3b0606");
        row("status line, disabled", "outputDeviceLabel", P::Disabled, P::Base, "#3b0606");
        row("arrow, all black", "upArrowTb", P::Active, P::Link, "#000000");
        row("arrow, inactive base", "downArrowTb", P::Inactive, P::Base, "#aca899");
        row("arrow, disabled", "downArrowTb", P::Disabled, P::Mid, "#3b0606");
        row("password edit", "profilePasswordEdit", P::Active, P::WindowText, "#000000");
        row("password edit, white base", "profilePasswordEdit", P::Active, P::Base, "#ffffff");
        row("password caption", "profilePasswordLabel", P::Active, P::WindowText, "#ffffff");
        row("scale label", "label_24", P::Active, P::WindowText, "#beb4a0");
        row("scale label, disabled", "label_13", P::Disabled, P::Shadow, "#000000");
        row("sample list", "sampleRatesLst", P::Inactive, P::Highlight, "#ece9d8");
        row("sample list, base", "sampleRatesLst", P::Active, P::Base, "#ffffff");
        row("waveform label", "waveformLabel", P::Active, P::Link, "#000000");
        row("waveform label, inactive", "waveformLabel", P::Inactive, P::Window, "#3b0606");
        row("menu bar", "menubar", P::Active, P::Highlight, "#d2a9a9");
        row("menu bar, inactive", "menubar", P::Inactive, P::Text, "#ffffff");
        row("colour choice", "broadcast", P::Active, P::WindowText, "#dbd0c0");
    }

    void menus()
    {
        auto *bar = qobject_cast<QMenuBar *>(member("menubar"));
        QStringList titles;
        // The titles are gathered for one comparison after the loop, which also settles their
        // number and order. Within the loop each menu has to be without entries.
        for (QAction *a : bar->actions()) {
            titles << a->text();
            QVERIFY(a->menu()->actions().isEmpty());
        }
        // The order counts as much as the names, because the lines below pick menus by position.
        // QCOMPARE leaves the function on a mismatch, so at(3) is reached only with four menus
        // present. The ampersand marks the letter for keyboard access; View has none.
        QCOMPARE(titles, QStringList({"&Profiles", "&Channels", "&Log", "View"}));
        QVERIFY(!bar->actions().at(3)->menu()->isEnabled());
        // A colour can be read for any group whatever state the menu is in, so nothing has to be
        // opened or disabled first. name() gives the colour as # and six lower-case hex digits,
        // the form used in the expected values.
        QCOMPARE(bar->actions().at(1)->menu()->palette().color(QPalette::Active, QPalette::Light).name(),
                 QString("#000000"));
        QCOMPARE(bar->actions().at(3)->menu()->palette().color(QPalette::Disabled, QPalette::Highlight).name(),
                 QString("#f5f5f5"));
        // The log menu keeps the application's colours.
        QCOMPARE(bar->actions().at(2)->menu()->palette().color(QPalette::Active, QPalette::Light),
                 qApp->palette().color(QPalette::Active, QPalette::Light));
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        // These weights are on the QFont scale where normal is 50 and demi-bold 63, so the 60 of
        // some rows is a little heavier than normal. A Qt that reports weights on the scale with
        // normal at 400 would fail these rows.
        QTest::addColumn<int>("weight");
        // The family of a default font is asked for at run time, since it depends on the platform.
        // It serves the rows where the builder leaves the family alone and the size or weight is
        // what counts.
        const QString standard = QFont().family();
        auto row = [](const char *w, const QString &f, int p, int wt) { QTest::newRow(w) << w << f << p << wt; };
        // QFont::family() returns the family that was requested, not the one the system found for
        // it. The rows with Arial and MS Shell Dlg therefore hold on a machine that has neither.
        row("menubar", "Arial", 8, 50);
        row("inputDeviceLabel", "Arial", 7, 50);
        row("veKnob", "MS Shell Dlg", 6, 50);
        row("drcKnob", "MS Shell Dlg", 4, 50);
        row("dlfrKnob", "MS Shell Dlg", 6, 50);
        row("label_27", "Arial", 6, 50);
        row("label_16", "Arial", 6, 50);
        row("label_13", "Arial", 6, 60);
        row("bandCountCombo", "Arial", 7, 50);
        row("delayValueEdit", "Arial", 7, 50);
        row("preEmphasisCombo", "Arial", 7, 50);
        row("sfsLabel", "Arial", 7, 50);
        row("mobile", "Arial", 7, 50);
        row("label_44_6", "Arial", 6, 60);
        row("bandAxisVerticalLabel[0]", "Arial", 6, 60);
        row("equalabel10Slider_32", standard, 5, 50);
        row("form.timeLabel", standard, 8, 50);
        row("finalLimitervalue", standard, 7, 60);
        row("stereoTargetLabel", standard, 6, 60);
        row("qClippingLeftLabel", standard, 6, 60);
    }
    void fonts()
    {
        QFETCH(QString, widget);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(int, weight);
        const QFont f = member(widget)->font();
        QCOMPARE(f.family(), family);
        // pointSize() gives -1 for a font whose size was set in pixels, so this also requires a
        // size given in points.
        QCOMPARE(f.pointSize(), points);
        QCOMPARE(f.weight(), weight);
        QVERIFY(!f.italic() && !f.underline() && !f.strikeOut());
    }

    // Settings of a kind of widget, read back through its properties.
    void settings_data()
    {
        settingsColumns();
        // The value is a literal or the temporary result of QByteArray::number(), and it becomes a
        // QString before the call ends, so nothing keeps a pointer to the temporary. Enumerations
        // are written as their numbers, sizes as 20x20 and switches as true or false.
        auto row = [](const char *w, const char *p, const char *v) { settingsRow(w, p, QString::fromLatin1(v)); };
        row("veKnob", "borderWidth", "0");
        row("veKnob", "knobWidth", "40");
        row("veKnob", "totalSteps", "100");
        row("veKnob", "scaleMaxMajor", "10");
        row("veKnob", "value", "0");
        row("veKnob", "markerStyle", QByteArray::number(int(QwtKnob::Dot)));
        row("zivKnob", "knobWidth", "60");
        row("drcKnob", "scaleMaxMajor", "20");
        // Twenty steps of 0.05 lead from 0 to the upper bound of 1, in line with the 20 of
        // scaleMaxMajor in the row above.
        row("drcKnob", "scaleStepSize", "0.05");
        row("drcKnob", "totalSteps", "40");
        row("drcKnob", "upperBound", "1");
        row("icsThermo", "upperBound", "10");
        row("icsThermo", "orientation", QByteArray::number(Qt::Horizontal));
        row("icsThermo", "scalePosition", QByteArray::number(QwtThermo::NoScale));
        row("icsThermo", "value", "0");
        // The meters do not share one upper bound: 10, 30, 100 and 360 occur. Counted from 0, a
        // value of 5 would fill half of icsThermo but a twentieth of zivThermo, so a value cannot
        // be carried from one to another without scaling.
        row("volumeThermo2", "upperBound", "360");
        row("stereoThermo", "upperBound", "30");
        row("stereoLevelThermo", "upperBound", "10");
        row("zivThermo", "upperBound", "100");
        row("equaThermo[0]", "upperBound", "100");
        row("equaThermo[0]", "orientation", QByteArray::number(Qt::Vertical));
        row("master_equaliser_Thermo", "orientation", QByteArray::number(Qt::Vertical));
        row("master_equaliser_Thermo", "scalePosition", QByteArray::number(QwtThermo::NoScale));
        row("delayValueEdit", "readOnly", "true");
        row("band1ValueEdit", "readOnly", "true");
        row("delayuparrow", "iconSize", "20x20");
        row("delayuparrow", "mouseTracking", "true");
        row("delayuparrow2", "iconSize", "17x17");
        row("band2downarrow", "mouseTracking", "true");
        row("upArrowTb", "iconSize", "20x20");
        row("extendedDRCHideButton", "iconSize", "20x20");
        // The range runs from 60 to 90 and not from zero. The start value of 60 expected of the
        // right slider equals this minimum.
        row("qLeftClippingSlider", "minimum", "60");
        row("qLeftClippingSlider", "maximum", "90");
        row("qRightClippingSlider", "value", "60");
        row("qRightClippingSlider", "orientation", QByteArray::number(Qt::Horizontal));
        row("qRightClippingSlider", "tickPosition", QByteArray::number(QSlider::NoTicks));
        row("qClippingLeftLabel", "styleSheet", "background-color:black;color:white;");
        // The property has to equal AlignHCenter alone, without a vertical flag. AlignCenter would
        // add one and give a different number.
        row("stereoTargetSetLabel", "alignment", QByteArray::number(int(Qt::AlignHCenter)));
        row("zivLogoLabel", "scaledContents", "true");
        row("teepCoverFrame", "autoFillBackground", "false");
        row("profilePasswordFrame", "autoFillBackground", "true");
        row("profilePasswordFrame", "frameShape", QByteArray::number(QFrame::Box));
        row("profilePasswordFrame", "frameShadow", QByteArray::number(QFrame::Plain));
        row("profilePasswordOkTb", "maximumSize", "20x20");
        row("HeaderLabel", "frameShape", QByteArray::number(QFrame::NoFrame));
        // The enabled property takes the ancestors into account: inside a disabled parent it reads
        // false. The true expected of anrcb below therefore also means that nothing above it is
        // disabled.
        row("monitorButtonZIV", "enabled", "false");
        row("aboutBrowser", "enabled", "false");
        row("byPass", "checked", "false");
        // Of the two colour choices, broadcast (White) is on at start and mobile (Color) is off.
        row("broadcast", "checked", "true");
        row("mobile", "checked", "false");
        row("stereoProcb", "checked", "false");
        row("anrcb", "enabled", "true");
    }

    void selectors_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QStringList>("items");
        // The lists are compared item by item, so the order is part of the check. The numbers run
        // downwards in bandCombo and bandCountCombo but upwards in lowPassFilterCombo.
        QTest::newRow("band") << "bandCombo" << QStringList{"2", "1"};
        QTest::newRow("band count, descending") << "bandCountCombo" << QStringList{"24", "10", "6", "4", "2"};
        QTest::newRow("genres") << "genreCombo"
                                << QStringList{"Soft Rock", "Hard Rock", "Classical", "Jazz & Blues", "Country",
                                               "Pop", "Light Instrumental", "Talk,News,NPR", "Sport Broadcasting",
                                               "Rock", "Dance", "HipHop", "Comedy"};
        // QString decodes plain literals as UTF-8, so this source has to stay in that encoding for
        // the µ to match.
        QTest::newRow("pre-emphasis") << "preEmphasisCombo" << QStringList{"OFF", "50 µs", "75 µs"};
        QTest::newRow("low-pass cut-off") << "lowPassFilterCombo" << QStringList{"4", "8", "10", "12", "15", "16"};
        QTest::newRow("mono down-mix") << "monoDownMixCombo" << QStringList{"OFF", "Sum", "Left", "Right"};
        QTest::newRow("slow or fast") << "slowFastCombo" << QStringList{"Slow", "Fast"};
    }
    void selectors()
    {
        QFETCH(QString, combo);
        QFETCH(QStringList, items);
        auto *c = qobject_cast<QComboBox *>(member(combo));
        QStringList actual;
        for (int i = 0; i < c->count(); ++i)
            actual << c->itemText(i);
        QCOMPARE(actual, items);
        // Each box starts on its first item, which makes the order of its list decide the start
        // choice: 24 for the band count, OFF for the pre-emphasis, 4 for the low-pass cut-off.
        QCOMPARE(c->currentIndex(), 0);
    }

    // The data of an item does not tell its count: 24 and 10 both carry 0. Code that wants the
    // chosen number has to take it from the item's text or index.
    void bandCountItemsCarryZero()
    {
        auto *c = qobject_cast<QComboBox *>(member("bandCountCombo"));
        for (int i = 0; i < c->count(); ++i)
            QCOMPARE(c->itemData(i), QVariant(0));
    }

    // The cut-off box takes typing, but never more than four characters and never
    // as a new choice.
    void lowPassFilterRefusesNewItems()
    {
        auto *c = qobject_cast<QComboBox *>(member("lowPassFilterCombo"));
        QVERIFY(c->isEditable());
        // The edit starts with the text of the current item, 4. Emptied first, it leaves the whole
        // limit to the typed digits; of the six keys sent, four are kept.
        c->lineEdit()->clear();
        QTest::keyClicks(c->lineEdit(), "123456");
        QCOMPARE(c->lineEdit()->text(), QString("1234"));
        // Return is the key on which an editable box by default adds unknown text as an item. 1234
        // is not in the list, so the count would grow to 7 if that were allowed. The typed text
        // stays in the shared screen, which is why this check comes after selectors().
        QTest::keyClick(c->lineEdit(), Qt::Key_Return);
        QCOMPARE(c->count(), 6);
    }

    void valueBoxesRefuseTyping()
    {
        for (const char *name : {"delayValueEdit", "band1ValueEdit", "band2ValueEdit"}) {
            auto *e = qobject_cast<QLineEdit *>(member(name));
            // The boxes start at 3.0, so an accepted key would leave a longer text wherever the
            // cursor stands, and the comparison below would notice it.
            QTest::keyClicks(e, "9");
            QCOMPARE(e->text(), QString("3.0"));
        }
    }

    void clippingSlidersShareOneLook()
    {
        const QString left = member("qLeftClippingSlider")->styleSheet();
        // The two colours make sure that the sheet is filled, since two empty sheets would also be
        // equal in the next comparison.
        QVERIFY(left.contains("#501d11") && left.contains("#b9874e"));
        QCOMPARE(member("qRightClippingSlider")->styleSheet(), left);
        // The object name is spelled differently from the member's name. A lookup by object name
        // has to use this spelling.
        QCOMPARE(member("qRightClippingSlider")->objectName(), QString("qRightCliipingSlider"));
    }

    void pictures()
    {
        QVERIFY(!qobject_cast<QLabel *>(member("DbLevel"))->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!qobject_cast<QLabel *>(member("zivLogoLabel"))->pixmap(Qt::ReturnByValue).isNull());
        // Pictures the program does not carry leave the buttons without icon and outline.
        QVERIFY(qobject_cast<QToolButton *>(member("View6Tb"))->icon().isNull());
        QVERIFY(qobject_cast<QToolButton *>(member("byPassZIV"))->icon().isNull());
        // A style made by QStyleFactory carries its key in lower case as object name, so this
        // shows which style the slider draws with.
        QCOMPARE(member("verticalSlider_12")->style()->objectName(), QString("windows"));
    }

    // The help table alternates: even rows hold a picture and odd rows a text page. Rows 3 and 5
    // show the same page, so there are four text rows but three different texts.
    void helpPages()
    {
        auto *table = qobject_cast<QTableWidget *>(member("helpTable"));
        QCOMPARE(table->rowCount(), 8);
        QCOMPARE(table->columnCount(), 1);
        const int heights[8] = {320, 455, 175, 100, 150, 130, 150, 140};
        for (int r = 0; r < 8; ++r) {
            auto *cell = qobject_cast<QLabel *>(table->cellWidget(r, 0));
            QVERIFY(cell);
            QCOMPARE(table->rowHeight(r), heights[r]);
            // The row number goes into the failure message, because a failed check inside a loop
            // would otherwise not tell which picture is absent.
            if (r % 2 == 0)
                QVERIFY2(!cell->pixmap(Qt::ReturnByValue).isNull(), qPrintable(QString::number(r)));
        }
        auto page = [&](int r) { return qobject_cast<QLabel *>(table->cellWidget(r, 0)); };
        QCOMPARE(page(1)->text(), QString("<p>Screen page</p>"));
        QCOMPARE(page(3)->text(), QString("<p>Input page</p>"));
        QCOMPARE(page(5)->text(), page(3)->text());
        QCOMPARE(page(7)->text(), QString("<p>Profiles page</p>"));
        QCOMPARE(page(1)->textFormat(), Qt::RichText);
        // The first text page is the exception: it keeps its own line breaks, while the other
        // three wrap.
        QVERIFY(!page(1)->wordWrap());
        QVERIFY(page(3)->wordWrap() && page(5)->wordWrap() && page(7)->wordWrap());
        QCOMPARE(table->columnWidth(0), 330);
        // isHidden() asks whether the widget itself was hidden and does not depend on its parents.
        // isVisible() would also be false for a table that merely sits in a hidden parent.
        QVERIFY(table->isHidden() && table->horizontalHeader()->isHidden() && table->verticalHeader()->isHidden());
        QVERIFY(!table->showGrid());
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);

        auto *area = qobject_cast<QScrollArea *>(member("helpScrollArea"));
        auto *browser = qobject_cast<ZIVBrowser *>(member("helpBrowser"));
        QCOMPARE(area->widget(), browser);
        QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(browser->isReadOnly());
        QVERIFY(browser->document()->isEmpty());
    }

    // A page file is read whole, past 1 MiB too; a missing one gives an empty page.
    void helpPagesReadWhole()
    {
        // A comment fills the page, so the label has little to lay out.
        const QByteArray large = "<p>x</p><!--" + QByteArray((1 << 20) - 15, 'a') + "-->";
        // The manager has one screen: this start replaces the one of the other checks.
        delete m_screen;
        // The pointer is cleared before the new screen is built, so it does not point to the
        // deleted one if building fails.
        m_screen = nullptr;
        // The first file is exactly 1 MiB: 12 characters open it, 3 close the comment and 1048576
        // - 15 fill it. The second has one byte more, so a reader that stops at 1 MiB passes on
        // page 1 and fails on page 3. No file is given for the last page. helpPages() would not
        // hold for this screen, which is why this check stands last.
        m_screen = new BuiltScreen({{"User Interface.htm", large}, {"Input.htm", large + "a"}});
        auto *table = m_screen->ui.form.helpTable;
        auto page = [&](int r) { return qobject_cast<QLabel *>(table->cellWidget(r, 0))->text(); };
        // text() returns the source of the page with its comment, not what is drawn, and the
        // content is plain ASCII, so characters and bytes are equal in number.
        QCOMPARE(page(1).size(), large.size());
        QCOMPARE(page(3).size(), large.size() + 1);
        // Page 5 takes its text from Input.htm just as page 3 does, so both grow by the same byte.
        QCOMPARE(page(5).size(), large.size() + 1);
        QCOMPARE(page(7), QString());
    }
};

// QTEST_MAIN creates the application object before the slots run, which widgets and fonts need. A
// class with Q_OBJECT that is defined in a .cpp file also needs its moc output included after the
// class, as the line below does.
QTEST_MAIN(TstMainPanel)
#include "tst_main_panel.moc"
