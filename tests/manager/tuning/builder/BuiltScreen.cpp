/*
 * Makes the tuning screen that the manager's start-up builds open to tests by widget name. The
 * constructor starts the manager, then fills one hash with pointers to widgets of the form and of
 * the layout; member() and visible() look names up in it. The free functions read the live widget
 * tree and hand back plain strings, so expected values can be written as text in test rows. The
 * shared checks fetch such a row, find its widget in the one screen that initTestCase() builds,
 * and compare the strings.
 */
#include "BuiltScreen.h"

#include <QDir>
#include "MyDialog.h"
#include <QFile>
#include <QtTest>
#include <QtWidgets>

#include "CDial.h"
#include "CKnob.h"
#include "LinkLabel.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVBrowser.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVLabel.h"
#include "ZIVSlider.h"
#include "cVerticalLabel.h"
#include <qwt_knob.h>
#include <qwt_plot.h>

// Initialisers run in the order the members are declared in the class: start comes first, because
// window and formObjects are taken from it. ui refers to a global object, so two screens alive at
// once would share it. The hash is filled once with the pointers as start-up left them; it owns no
// widget, and a member reassigned later would not be picked up.
BuiltScreen::BuiltScreen(const QHash<QString, QByteArray> &pages)
    : start(pages), window(*start.screen()), ui(g_TuningScreenUi), formObjects(start.formObjects())
{
    const TuningScreenForm &f = ui.form;
    members.insert("window", &window);
// The key is the macro's argument turned into text, so it cannot drift from the member's name:
// FORM(frame_6) stores f.frame_6 under "frame_6". A static_cast to the base class needs the full
// definition of the widget's class, hence the widget headers included above.
#define FORM(x) members.insert(QStringLiteral(#x), static_cast<QWidget *>(f.x))
    FORM(frame_6); FORM(drcframe); FORM(drcframe2); FORM(BackgroundLabel); FORM(OutputSpectrogramFrame);
    FORM(InputSpectrogramFrame); FORM(OutputSpectrumFrame); FORM(InputSpectrumFrame); FORM(OutputWaveformFrame);
    FORM(InputWaveformFrame); FORM(InputWaveformFrameSpare); FORM(noPlotFrame); FORM(helpDialog);
    FORM(contactDialog); FORM(aboutDialog); FORM(helpTable); FORM(helpScrollArea); FORM(helpTopicsLst);
    FORM(helpCloseTb); FORM(aboutCloseTb); FORM(aboutBrowser); FORM(label_17); FORM(label_18); FORM(label_19);
    FORM(frame_7); FORM(frame_8); FORM(errorFrame); FORM(saveProfileHintLabel); FORM(label_27); FORM(label_27Logo);
    FORM(label_27Strip); FORM(sampleRatesLst); FORM(byPassZIV); FORM(monitorButtonZIV); FORM(View1Tb); FORM(View2Tb);
    FORM(View3Tb); FORM(View4Tb); FORM(View5Tb); FORM(View6Tb); FORM(outWaveformPlot); FORM(outWaveformPlotRight);
    FORM(inWaveformPlot); FORM(inWaveformPlotRight); FORM(inSpectrogramPlot); FORM(outSpectrogramPlot);
    FORM(outSpectrogramPlotRight); FORM(inSpectrogramPlotRight); FORM(inSpectrumPlotLeft); FORM(outSpectrumPlotLeft);
    FORM(movingLogoLabel); FORM(unitYAxisInSpectrum); FORM(yaxisLabel); FORM(waveformLabel);
    FORM(horizontalThermo); FORM(progressBar); FORM(teepSlider); FORM(teepThermo); FORM(verticalSlider_16);
    FORM(verticalSlider_17); FORM(verticalSlider_12); FORM(verticalSlider_15); FORM(verticalSlider_13);
    FORM(verticalSlider_14); FORM(verticalSlider_11); FORM(verticalSlider_10); FORM(verticalSlider_9);
    FORM(verticalSlider_8); FORM(verticalSlider_5); FORM(verticalSlider_3); FORM(label_23); FORM(label_7);
    FORM(label_25); FORM(label_24); FORM(label_16); FORM(label_10); FORM(label_11); FORM(label_12); FORM(label_14);
    FORM(label_15); FORM(label_20); FORM(label_21); FORM(label_13); FORM(tonalThermo); FORM(refineThermo);
    FORM(Thermo); FORM(Thermo_2); FORM(label_3);
    // The layout has a timeLabel too, entered below under its plain name. Inserting an existing
    // key into a QHash replaces its value, so the form's label needs a key of its own to stay
    // reachable.
    members.insert("form.timeLabel", f.timeLabel);
#undef FORM
    const TuningScreenLayout &l = ui;
#define ONE(x) members.insert(QStringLiteral(#x), static_cast<QWidget *>(l.x))
// Takes the length from the array itself, so a row of 23 and a row of 24 both get exactly their
// own indices. The keys run from "opSlider[0]" upwards without a gap, which code that walks a row
// until a key is missing relies on.
#define ROW(x)                                                                                                        \
    for (int i = 0; i < int(std::size(l.x)); ++i)                                                                     \
    members.insert(QStringLiteral(#x "[%1]").arg(i), static_cast<QWidget *>(l.x[i]))
    ONE(HeaderLabel); ONE(zivLogoLabel); ONE(menubar); ONE(helpBrowser); ONE(contactMailLink); ONE(contactInfoLabel);
    ONE(contactWebLink); ONE(tonalThumb); ONE(refineThumb); ONE(teepThumb); ONE(teepCoverFrame); ONE(byPass);
    ONE(inputDeviceLabel); ONE(outputDeviceLabel); ONE(sampleRateLabel); ONE(currentProfileLabelLeft);
    ONE(currentProfileLabel); ONE(upArrowTb); ONE(downArrowTb); ONE(spareFrame); ONE(profilePasswordFrame);
    ONE(profilePasswordLabel); ONE(profilePasswordEdit); ONE(profilePasswordOkTb); ONE(bandCombo);
    ONE(delayValueEdit); ONE(bandCountCombo); ONE(genreCombo); ONE(veKnob); ONE(sfsknob); ONE(zivKnob); ONE(drcKnob);
    ONE(icsKnob); ONE(dlfrKnob); ONE(clickcb); ONE(sfscb); ONE(ifscb); ONE(drccb); ONE(delayuparrow);
    ONE(delaydownarrow); ONE(envcb); ONE(agccb); ONE(equalisercb); ONE(icsThermo); ONE(sfsThermo);
    ONE(agctimeThermo); ONE(agclevelThermo); ONE(agcProcessingLevelThermo); ONE(agcNoiseLevelThermo);
    ONE(agcFifthThermo); ONE(envThermo); ONE(envThermo2); ONE(SFS_SLIDER); ONE(ICS_SLIDER); ONE(AGCTIME_SLIDER);
    ONE(AGCLEVEL_SLIDER); ONE(AGCPROCESSINGLEVEL_SLIDER); ONE(AGCNOISELEVEL_SLIDER); ONE(AGCFIFTH_SLIDER);
    ONE(zivThermo); ONE(zivThumb); ONE(ENV_SLIDER); ONE(ENV_SLIDER2); ONE(sfsLabel); ONE(veLabel); ONE(envLabel);
    ONE(equaLabel); ONE(agcLabel); ONE(extendedDRCButton); ONE(extendedDRCHideButton); ONE(ShowDRClabel);
    ONE(bandlabel); ONE(delaylabel); ONE(stereoLabel); ONE(stereoProcb); ONE(imageStabProcb);
    ONE(Multibandcheckbox); ONE(timeLabel); ONE(levelLabel); ONE(mobile); ONE(broadcast);
    ONE(label10Spectrum_32); ONE(label_32_10); ONE(label_32_6); ONE(label_32_4); ONE(frequencylabel);
    ONE(label24Spectrum_44); ONE(label10Spectrum_44); ONE(label_44_10); ONE(label_44_6); ONE(label_44_4);
    ONE(label24Spectrum_48); ONE(label10Spectrum_48); ONE(label_48_10); ONE(label_48_6); ONE(label_48_4);
    ONE(anrcb); ONE(volumeThermo); ONE(volumeThumb); ONE(volumeThermo2); ONE(volumeThumb2); ONE(prescaleThermo);
    ONE(prescaleThumb); ONE(DbLevel); ONE(preEmphasisCombo); ONE(twobandLimitercb); ONE(twoBandLimiterThermo);
    ONE(TWOBANDFILTER_SLIDER); ONE(LowPassFiltercb); ONE(lowPassFilterCombo); ONE(equalabel10Slider_32);
    ONE(equalabel24Slider_48); ONE(monoDownMixCombo); ONE(slowFastCombo); ONE(digitalVolumeValue);
    ONE(preScaleValue); ONE(agctimevalue); ONE(finalLimitervalue); ONE(befreqcvalue1); ONE(begainvalue2);
    ONE(BassEnhancementcb1); ONE(BassEnhancementcb2); ONE(BEFreqThermo1); ONE(BEProcessingThermo2);
    ONE(BE_FREQ_SLIDER1); ONE(BE_FREQ_SLIDER2); ONE(BE_GAIN_SLIDER1); ONE(BE_GAIN_SLIDER2);
    ONE(BE_PROCESSING_SLIDER1); ONE(BE_PROCESSING_SLIDER2); ONE(master_equaliser_Thermo);
    ONE(MASTEREQUALISER_SLIDER); ONE(qLabelDRC_48000_24); ONE(qLabelDRC_32000_2); ONE(AutoStereoTargetcheckbox);
    ONE(stereoThermo); ONE(stereoTargetThumb); ONE(stereoTargetLabel); ONE(stereoLevelThermo); ONE(stereoLevelLabel);
    ONE(stereoTargetSetLabel); ONE(stereoLevelThumb); ONE(Multiband1Thermo); ONE(Multiband1Thumb);
    ONE(Multiband2Thumb); ONE(Multiband3Thumb); ONE(delayuparrow2); ONE(delaydownarrow2); ONE(band2uparrow);
    ONE(band2downarrow); ONE(band1ValueEdit); ONE(band2ValueEdit); ONE(qClippingLabel); ONE(clippingCheckBox);
    ONE(qLeftClippingSlider); ONE(qRightClippingSlider); ONE(qClippingLeftLabel); ONE(qClippingRightLabel);
    ROW(equaThermo); ROW(EQUA1_SLIDER); ROW(bandAxisLabel); ROW(bandAxisVerticalLabel);
    ONE(speakerOffAllButton); ONE(speakerAllButton); ONE(opPointLabel); ONE(linearGraphDialog); ONE(qLinearGraphPlot);
    ONE(linearGraphBandLabel); ONE(expThresholdLabel); ONE(noiseThresholdLabel); ONE(attackTimeLabel);
    ONE(processingLevelsLabel); ONE(releaseTimeLabel); ONE(resetButton); ONE(resetButton2); ONE(opLock); ONE(opLock2);
    ONE(ThresholdLock); ONE(AttackLock); ONE(ReleaseLock); ONE(ProcessingLock); ONE(ExpansionLock); ONE(NoiseLock);
    ONE(looseCoupling); ONE(tightCoupling); ONE(noCoupling); ONE(bandCheck10); ONE(setDefaultButton);
    ONE(defaultFrequencyDialog); ONE(defaultFrequencyYesButton); ONE(defaultFrequencyNoButton); ONE(dlfr1Thermo);
    ONE(dlfr6Thermo); ONE(dlfrRefineThermo); ONE(dlfrTonalThermo); ONE(dlfr1Thumb); ONE(dlfr6Thumb);
    ONE(dlfrRefineThumb); ONE(dlfrTonalThumb); ONE(ThermoLeftOutput); ONE(ThermoRightOutput);
    ROW(bandSpeakerOffButton); ROW(bandSpeakerButton); ROW(bandLineButton); ROW(qDRCSlidersThermo);
    ROW(qIBandChecks); ROW(AttackChecks); ROW(ReleaseChecks); ROW(LimitingChecks); ROW(ExpansionChecks);
    ROW(NoiseChecks); ROW(operatingPoint1Thermo); ROW(releaseTimeSlider); ROW(attackTimeSlider);
    ROW(limitingLevelSlider); ROW(expansionLevelSlider); ROW(noiseLevelSlider); ROW(bandPairDial); ROW(levelKnob);
    ROW(levelApplyCheck); ROW(expThr1Thermo); ROW(compThr1Thermo); ROW(limThr1Thermo); ROW(noiseThr1Thermo);
    ROW(attackThr1Thermo); ROW(releaseThr1Thermo); ROW(noiseSlider); ROW(expSlider); ROW(opSlider); ROW(compSlider);
    ROW(limbSlider); ROW(ATTACKSlider); ROW(RELEASESlider); ROW(bandCheck1); ROW(bandEdgeLabel);
    ROW(bandFrequencyLabelTop); ROW(bandFrequencyLabelBottom); ROW(bandFrequencyLabelMiddle); ROW(spectrumBars);
    ROW(spectrumBars2); ROW(spectrumBars3); ROW(levelMarkerBlue); ROW(levelMarkerYellow); ROW(levelMarkerPink);
    ROW(levelMarkerOrange); ROW(levelMarkerCyan); ROW(floatCheck);
// For tables of 24 bands with two labels per band, 48 keys a table, from
// "attackTimeRangeLabel[0][0]" to "attackTimeRangeLabel[23][1]". The first index is the band, the
// second the label within it.
#define PAIR(x)                                                                                                       \
    for (int i = 0; i < 24; ++i)                                                                                      \
        for (int s = 0; s < 2; ++s)                                                                                   \
            members.insert(QStringLiteral(#x "[%1][%2]").arg(i).arg(s), l.x[i][s]);
    PAIR(releaseTimeRangeLabel); PAIR(attackTimeRangeLabel); PAIR(limitingLevelRangeLabel);
    PAIR(expansionLevelRangeLabel); PAIR(noiseLevelRangeLabel);
#undef PAIR
    // Here the scale row comes first and the band second, the other way round from the range
    // labels: "bandScaleLabel[10][0]" is the last row of the first band. That makes 11 x 24 = 264
    // keys.
    for (int r = 0; r < 11; ++r)
        for (int b = 0; b < 24; ++b)
            members.insert(QStringLiteral("bandScaleLabel[%1][%2]").arg(r).arg(b), l.bandScaleLabel[r][b]);
#undef ONE
#undef ROW
}

BuiltScreen::~BuiltScreen() = default;

QWidget *BuiltScreen::member(const QString &name) const
{
    // value() gives a null pointer for an unknown key and leaves the hash unchanged. A known key
    // whose stored pointer is null ends in the same warning, so the message can also mean a widget
    // that was not created.
    QWidget *w = members.value(name);
    if (!w)
        qWarning() << "no member" << name;
    return w;
}

bool BuiltScreen::visible(const QString &name) const
{
    QWidget *w = member(name);
    // The window itself stays hidden during the tests, so isVisible() would be false for its child
    // widgets. isVisibleTo() asks only about the widgets between this one and the window. An
    // unknown name counts as not visible.
    return w && w->isVisibleTo(&window);
}

QList<QWidget *> builtChildren(const BuiltScreen &s, const QWidget *parent)
{
    QList<QWidget *> out;
    // Only direct children are looked at, not grandchildren. The isWidgetType() test has to come
    // before the cast, since children() also lists layouts, actions and other plain objects.
    for (QObject *c : parent->children())
        if (c->isWidgetType() && !s.formObjects.contains(c) && !c->objectName().startsWith("qt_"))
            out << static_cast<QWidget *>(c);
    return out;
}

// Qt offers no public list of an object's connections, so this reads them from the text that
// dumpObjectInfo() prints. It dumps the root and its descendants one by one, catches the lines,
// and keeps the outgoing ones whose receiver is not among those objects. The result has one entry
// per such connection, the signal followed by the dump's own line, and is empty when there are
// none.
QStringList foreignReceivers(QObject *root)
{
    QList<QObject *> parts = root->findChildren<QObject *>();
    parts.prepend(root);
    QSet<QString> own;
    // The dump names a receiver only as "Class::objectName" and writes "unnamed" for an empty
    // name. The set has to be spelled the same way, or the widget's own parts would be reported as
    // foreign.
    for (QObject *part : parts)
        own.insert(QString("%1::%2").arg(part->metaObject()->className(),
                                         part->objectName().isEmpty() ? "unnamed" : part->objectName()));
    // A message handler is a plain function pointer, so the lambda may not capture anything. This
    // static pointer is how it reaches the list of the current round.
    static QStringList *lines = nullptr;
    QStringList foreign;
    for (QObject *part : parts) {
        QStringList captured;
        lines = &captured;
        // The handler is swapped for the one dump only and put back at once, so that other
        // messages, among them those of the test run, still go where they should.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { lines->append(m); });
        part->dumpObjectInfo();
        qInstallMessageHandler(previous);
        bool out = false;
        QString signal;
        for (const QString &line : captured) {
            const QString l = line.trimmed();
            // The dump has an outgoing and an incoming section, and a line belongs to the heading
            // last seen. The signal line comes before its receivers, so signal is remembered until
            // the next one; mid(8) cuts off the eight characters of "signal: ".
            if (l == "SIGNALS OUT" || l == "SIGNALS IN")
                out = l == "SIGNALS OUT";
            else if (l.startsWith("signal: "))
                signal = l.mid(8);
            // Receivers named by no object are the toolkit's own function connections.
            else if (out && l.startsWith("-->") && signal != "destroyed(QObject*)" &&
                     !own.contains(l.section(' ', 1, 1)))
                foreign << signal + " " + l;
        }
    }
    return foreign;
}

QString shown(const QVariant &v)
{
    // QVariant has no text form for a size, so toString() would give an empty string here.
    if (v.type() == QVariant::Size)
        return QString("%1x%2").arg(v.toSize().width()).arg(v.toSize().height());
    if (QMetaType::typeFlags(v.userType()) & QMetaType::IsEnumeration)
        return QString::number(v.toInt());
    // QString::number() keeps six significant digits and drops trailing zeros, so 100.0 becomes
    // "100" and 0.5 stays "0.5".
    if (v.type() == QVariant::Double)
        return QString::number(v.toDouble());
    // Alignment is a QFlags type, not an enumeration, so the test above does not catch it and it
    // needs its own branch.
    if (v.userType() == qMetaTypeId<Qt::Alignment>())
        return QString::number(int(v.value<Qt::Alignment>()));
    // Strings, integers and booleans end here; a boolean gives "true" or "false", which is how
    // rows must spell it.
    return v.toString();
}

QString builtTexts(const BuiltScreen &s, const QWidget *parent, const QString &name, const QString &cls)
{
    QStringList texts;
    // The class name must match exactly, so a subclass of cls is passed over. Empty texts are
    // kept: three matching widgets without text give "||", which lets a row check their number as
    // well.
    for (QWidget *w : builtChildren(s, parent))
        if (w->objectName() == name && cls == w->metaObject()->className())
            texts << w->property("text").toString();
    return texts.join('|');
}

// The column types must agree with the QFETCH types in settings(), and settingsRow() must stream
// its values in the same order.
void settingsColumns()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("value");
}

void settingsRow(const char *widget, const char *property, const QString &value)
{
    // The tag joins widget and property, so a failure names both. A C string is streamed as a
    // QString, so the property is wrapped to fit its QByteArray column.
    QTest::newRow(QByteArray(widget) + " " + property) << widget << QByteArray(property) << value;
}

void paletteColumns()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("colour");
}

void paletteRow(const char *tag, const char *widget, QPalette::ColorGroup group, QPalette::ColorRole role,
                const char *colour)
{
    // Group and role travel as int to match their columns; palettes() casts them back.
    QTest::newRow(tag) << widget << int(group) << int(role) << colour;
}

void captionColumns()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("texts");
}

void captionRow(const char *tag, const char *parent, const char *name, const char *cls, const QString &texts)
{
    QTest::newRow(tag) << parent << name << cls << texts;
}

void ScreenChecks::initTestCase()
{
    // One screen serves the whole test class, so a test that changes a widget must put it back for
    // those that run after it.
    m_screen = new BuiltScreen;
}

void ScreenChecks::cleanupTestCase()
{
    delete m_screen;
}

void ScreenChecks::settings()
{
    QFETCH(QString, widget);
    QFETCH(QByteArray, property);
    QFETCH(QString, value);
    // The row must name an existing widget, because the pointer is used unchecked.
    const QVariant v = member(widget)->property(property);
    // A property the widget does not have reads as an invalid variant, whose text is empty.
    // Without this check a misspelt property would match a row that expects "".
    QVERIFY2(v.isValid(), property);
    QCOMPARE(shown(v), value);
}

void ScreenChecks::palettes()
{
    QFETCH(QString, widget);
    QFETCH(int, group);
    QFETCH(int, role);
    QFETCH(QString, colour);
    // name() gives "#rrggbb" in lower case without the alpha part, so the rows must be written
    // that way.
    QCOMPARE(member(widget)->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).name(), colour);
}

void ScreenChecks::captions()
{
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QString, texts);
    QCOMPARE(builtTexts(*m_screen, member(parent), name, cls), texts);
}
