/*
 * Builds the tuning screen's form once in a test folder and compares what came out with tables
 * written down here: the widget tree, palettes, fonts, texts, pictures, property values and signal
 * wiring. The fixture keeps the window and a map from member name to widget, and the data-driven
 * tests look their widgets up in that map by the name in the row. Tests that concern the whole
 * form collect its objects by walking down from the window, leaving out what the window held
 * before the form was applied. The tests share one window, so a test that rebuilds the form or
 * changes a value has to leave a usable form for the next one.
 */
#include <QtTest>
#include <QtWidgets>

#include <qwt_plot.h>
#include <qwt_scale_widget.h>

#include "ManagerStartup.h"
#include "MyDialog.h"
#include "OrviThermo.h"
#include "TestEnv.h"
#include "TuningScreenUi.h"

namespace {

// The members the tests name, by member name.
QHash<QString, QWidget *> members(const TuningScreenForm &f, QWidget *window)
{
    // The window is no member of the form, so it is put in by hand; the tables use the key
    // "window" for it both as a parent and as a widget to look up.
    QHash<QString, QWidget *> m{{"window", window}};
// The macro makes the key from the same token that names the member, so key and pointer can't
// drift apart. Object names would not do as keys, since several widgets share one. The cast needs
// a type related to QWidget, so a layout such as hboxLayout can't be listed here.
#define M(x) m.insert(QStringLiteral(#x), static_cast<QWidget *>(f.x))
    M(splashScreen); M(helpDialog); M(helpCloseTb); M(helpTopicsLst); M(aboutDialog); M(aboutTitleLabel);
    M(contactDialog); M(contactTitleLabel); M(sampleRateDialog); M(frame); M(frame_2); M(frame_3);
    M(adobeSelectButton); M(sample1Button); M(pauseButton); M(playButton); M(playPositionSlider); M(frame_4);
    M(Scale); M(Scale_2); M(frame_5); M(label_4); M(label_5); M(label_9); M(label_42); M(volumeSlider); M(label);
    M(horizontalSlider_41); M(horizontalSlider_42); M(label_2); M(label_32); M(BackgroundLabel); M(drclabel);
    M(toolButton_4); M(frame_6); M(drcframe); M(drcframe2); M(label_11); M(label_17); M(label_19);
    M(verticalSlider_16); M(verticalSlider_12); M(verticalSlider_3); M(timeLabel); M(label_21); M(label_25);
    M(teepSlider); M(teepThermo); M(tonalThermo); M(label_3); M(byPassZIV); M(playButtonZIV2); M(View1Tb);
    M(View6Tb); M(OutputSpectrogramFrame); M(InputSpectrogramFrame); M(OutputWaveformFrame);
    M(InputWaveformFrameSpare); M(InputWaveformFrame); M(InputSpectrumFrame); M(OutputSpectrumFrame);
    M(noPlotFrame); M(inSpectrumPlotLeft); M(unitXAxisOutWaveform); M(unitYAxisOutWaveform); M(errorFrame); M(errorOKTb);
    M(saveProfileFrame); M(tenBandGUIOpenDialog); M(saveProfileHintLabel); M(saveProfileName);
    M(updateProfileScreen); M(updateProfileLabel); M(saveConfirmDialog); M(saveConfirmYesTb); M(frame_7);
    M(sampleRatesLst); M(removeProfilesDialog); M(removeProfilesLst); M(inputDeviceApplyTb); M(frame_8);
    M(devicePictureLabel); M(outputDevicesComboBox); M(frame7Dialog); M(dbAxisScale); M(horizontalLayout);
    M(label_27Logo); M(Thermo); M(Thermo_2); M(horizontalThermo); M(progressBar); M(movingLogoLabel);
#undef M
    // A widget missing from this list can't be used in a data row, and if it has children the
    // census files them under "?" instead of a name. Whoever adds a container to the form adds it
    // here too.
    return m;
}

// Widgets that hold the form's widgets; the census does not look inside the
// others (a list's viewport, a plot's canvas).
bool isContainer(const QObject *o)
{
    // The exact class name is compared instead of using qobject_cast, because QLabel, QListWidget
    // and others derive from QFrame and would otherwise pass as containers.
    const QByteArray c = o->metaObject()->className();
    return c == "QFrame" || c == "QDialog" || c == "QWidget" || c == "QwtScaleWidget" || c == "QSplashScreen";
}

// What the tuning window holds of its own, before any form is applied to it.
QSet<QObject *> g_windowOwn;

// Appends the objects below o to out, depth first: a container comes right before its own
// contents, and siblings keep the order in which children() gives them. The starting object itself
// is not added, so callers that need it add it or check it separately.
void walk(QObject *o, QList<QObject *> &out)
{
    // Qt appends a new child to the end of this list and moves it when a widget is raised or
    // lowered, so the order read here is also the stacking order that the census compares.
    for (QObject *c : o->children()) {
        // Two kinds of children are passed over together with whatever lies below them: objects
        // that are neither widget nor layout, such as helper objects, and the window's own
        // children recorded in g_windowOwn. That set holds addresses, so it has to come from the
        // same window that is being walked.
        if ((!c->isWidgetType() && !qobject_cast<QLayout *>(c)) || g_windowOwn.contains(c))
            continue;
        out << c;
        // A layout is listed but not entered, since isContainer names no layout class. The same
        // goes for a list or a plot, whose inner widgets belong to the library and not to the
        // form.
        if (isContainer(c))
            walk(c, out);
    }
}

// One expected object: its object name, its class name and the member name of its parent. The two
// kinds of name differ on purpose: the dialog named "10BandGUIOpenDialog" appears as the parent
// "tenBandGUIOpenDialog" in its children's rows. Only the order among rows with the same parent
// counts, and repeated rows stand for separate widgets, as with the two "drcframe" rows.
struct CensusRow {
    const char *name;
    const char *cls;
    const char *parent;
};

// Every widget of the form, in the order of creation, as the form's tables give
// them; parents by member name.
const CensusRow Census[] = {
    {"", "QSplashScreen", "window"},
    {"", "QDialog", "window"},
    {"", "QToolButton", "helpDialog"},
    {"", "QListWidget", "helpDialog"},
    {"", "QScrollArea", "helpDialog"},
    {"", "QTableWidget", "helpDialog"},
    {"", "QDialog", "window"},
    {"", "QTextBrowser", "aboutDialog"},
    {"", "QToolButton", "aboutDialog"},
    {"", "QLabel", "aboutDialog"},
    {"", "QLabel", "aboutDialog"},
    {"", "QDialog", "window"},
    {"", "QLabel", "contactDialog"},
    {"", "QLabel", "contactDialog"},
    {"", "QDialog", "window"},
    {"", "QListWidget", "sampleRateDialog"},
    {"", "QToolButton", "sampleRateDialog"},

    {"frame", "QFrame", "window"},
    {"label_4", "QLabel", "frame"},
    {"frame_2", "QFrame", "frame"},
    {"zivButton", "QPushButton", "frame_2"},
    {"dxpproButton", "QPushButton", "frame_2"},
    {"originalButton", "QPushButton", "frame_2"},
    {"goldwaveButton", "QPushButton", "frame_2"},
    {"adobeButton", "QPushButton", "frame_2"},
    {"goldwaveSelectButton", "QPushButton", "frame_2"},
    {"dxpproSelectButton", "QPushButton", "frame_2"},
    {"ZIVSelectButton", "QPushButton", "frame_2"},
    {"adobeSelectButton", "QPushButton", "frame_2"},
    {"originalSelectButton", "QPushButton", "frame_2"},
    {"label_5", "QLabel", "frame"},
    {"frame_3", "QFrame", "frame"},
    {"sample1Button", "QPushButton", "frame_3"},
    {"sample2Button", "QPushButton", "frame_3"},
    {"sample3Button", "QPushButton", "frame_3"},
    {"sample2SelectButton", "QPushButton", "frame_3"},
    {"sample3SelectButton", "QPushButton", "frame_3"},
    {"sample1SelectButton", "QPushButton", "frame_3"},
    {"pauseButton", "QToolButton", "frame"},
    {"playButton", "QToolButton", "frame"},
    {"unmuteButton", "QToolButton", "frame"},
    {"muteButton", "QToolButton", "frame"},
    {"stopButton", "QToolButton", "frame"},
    {"playPositionSlider", "QSlider", "frame"},

    {"frame_4", "QFrame", "window"},
    {"label_9", "QLabel", "frame_4"},
    {"label_43", "QLabel", "frame_4"},
    {"Scale", "QwtScaleWidget", "frame_4"},
    {"Scale_2", "QwtScaleWidget", "Scale"},
    {"label_42", "QLabel", "frame_4"},
    {"volumeSlider", "QSlider", "frame_4"},
    {"label", "QLabel", "frame_4"},
    {"frame_5", "QFrame", "frame_4"},
    {"horizontalSlider_51", "QSlider", "frame_5"},
    {"horizontalSlider_50", "QSlider", "frame_5"},
    {"horizontalSlider_49", "QSlider", "frame_5"},
    {"horizontalSlider_48", "QSlider", "frame_5"},
    {"horizontalSlider_47", "QSlider", "frame_5"},
    {"horizontalSlider_46", "QSlider", "frame_5"},
    {"horizontalSlider_45", "QSlider", "frame_5"},
    {"horizontalSlider_44", "QSlider", "frame_5"},
    {"horizontalSlider_41", "QSlider", "frame_5"},
    {"horizontalSlider_43", "QSlider", "frame_5"},
    {"horizontalSlider_42", "QSlider", "frame_5"},

    {"label_2", "QLabel", "window"},
    {"label_32", "QLabel", "window"},
    {"label_33", "QLabel", "window"},
    {"label_34", "QLabel", "window"},
    {"label_35", "QLabel", "window"},
    {"label_36", "QLabel", "window"},
    {"label_37", "QLabel", "window"},
    {"label_38", "QLabel", "window"},
    {"BackgroundLabel", "QLabel", "window"},
    {"drclabel", "QLabel", "window"},
    {"toolButton_4", "QToolButton", "window"},
    {"frame_6", "QFrame", "window"},
    {"drcframe", "QFrame", "window"},
    {"drcframe", "QFrame", "window"},
    {"label_17", "QLabel", "frame_6"},
    {"label_18", "QLabel", "frame_6"},
    {"label_19", "QLabel", "frame_6"},

    {"verticalSlider_16", "QSlider", "frame_6"},
    {"verticalSlider_17", "QSlider", "frame_6"},
    {"label_25", "QLabel", "frame_6"},
    {"label_10", "QLabel", "frame_6"},
    {"label_11", "QLabel", "frame_6"},
    {"label_21", "QLabel", "frame_6"},
    {"label_20", "QLabel", "frame_6"},
    {"label_31", "QLabel", "frame_6"},
    {"label_13", "QLabel", "frame_6"},
    {"verticalSlider_12", "QSlider", "frame_6"},
    {"verticalSlider_15", "QSlider", "frame_6"},
    {"verticalSlider_13", "QSlider", "frame_6"},
    {"verticalSlider_14", "QSlider", "frame_6"},
    {"verticalSlider_11", "QSlider", "frame_6"},
    {"verticalSlider_10", "QSlider", "frame_6"},
    {"verticalSlider_9", "QSlider", "frame_6"},
    {"verticalSlider_8", "QSlider", "frame_6"},

    {"verticalSlider_5", "QSlider", "frame_6"},
    {"verticalSlider_3", "QSlider", "frame_6"},
    {"label_22", "QLabel", "frame_6"},
    {"label_23", "QLabel", "frame_6"},
    {"label_7", "QLabel", "frame_6"},
    {"label_8", "QLabel", "frame_6"},
    {"label_14", "QLabel", "frame_6"},
    {"label_12", "QLabel", "frame_6"},
    {"label_16", "QLabel", "frame_6"},
    {"label_15", "QLabel", "frame_6"},
    {"label_25", "QLabel", "frame_6"},
    {"teepSlider", "QSlider", "frame_6"},
    {"teepSlider", "OrviThermo", "frame_6"},
    {"tonalThermo", "OrviThermo", "frame_6"},
    {"refineThermo", "OrviThermo", "frame_6"},
    {"label_24", "QLabel", "frame_6"},
    {"label_3", "QLabel", "frame_6"},
    {"monitorButtonZIV", "QToolButton", "frame_6"},
    {"byPassZIV", "QToolButton", "frame_6"},
    {"playButtonZIV", "QToolButton", "frame_6"},
    {"playButtonZIV", "QToolButton", "frame_6"},
    {"View1Tb", "QToolButton", "frame_6"},
    {"View2Tb", "QToolButton", "frame_6"},
    {"View3Tb", "QToolButton", "frame_6"},
    {"View4Tb", "QToolButton", "frame_6"},
    {"View4Tb", "QToolButton", "frame_6"},
    {"View4Tb", "QToolButton", "frame_6"},

    {"waveformLabel", "QLabel", "frame_6"},
    {"OutputSpectrogramFrame", "QFrame", "frame_6"},
    {"InputSpectrogramFrame", "QFrame", "frame_6"},
    {"OutputWaveformFrame", "QFrame", "frame_6"},
    {"InputWaveformFrame", "QFrame", "frame_6"},
    {"InputWaveformFrame", "QFrame", "frame_6"},
    {"InputSpectrumFrame", "QFrame", "frame_6"},
    {"OutputSpectrumFrame", "QFrame", "frame_6"},
    {"noPlotFrame", "QFrame", "frame_6"},
    {"qwtPlot", "QwtPlot", "OutputWaveformFrame"},
    {"qwtPlotRight", "QwtPlot", "OutputWaveformFrame"},
    {"qwtPlot", "QwtPlot", "InputWaveformFrame"},
    {"qwtPlotRight", "QwtPlot", "InputWaveformFrame"},
    {"qwtPlot", "QwtPlot", "InputSpectrogramFrame"},
    {"qwtPlot", "QwtPlot", "OutputSpectrogramFrame"},
    {"qwtPlotRight", "QwtPlot", "OutputSpectrogramFrame"},
    {"qwtPlotRight", "QwtPlot", "InputSpectrogramFrame"},
    {"inSpectrumPlotLeft", "QwtPlot", "InputSpectrumFrame"},
    {"outSpectrumPlotLeft", "QwtPlot", "OutputSpectrumFrame"},

    {"errorFrame", "QFrame", "frame_6"},
    {"label_39", "QLabel", "errorFrame"},
    {"errorOKTb", "QToolButton", "errorFrame"},
    {"saveProfileFrame", "QDialog", "frame_6"},
    {"10BandGUIOpenDialog", "QDialog", "frame_6"},
    {"label_39", "QLabel", "tenBandGUIOpenDialog"},
    {"label_39", "QLabel", "saveProfileFrame"},
    {"saveProfileName", "QLineEdit", "saveProfileFrame"},
    {"saveProfileTb", "QToolButton", "saveProfileFrame"},
    {"cancelProfileTb", "QToolButton", "saveProfileFrame"},
    {"OpenNewGUITb", "QToolButton", "tenBandGUIOpenDialog"},
    {"cancelOpenNewGUITb", "QToolButton", "tenBandGUIOpenDialog"},
    {"updateProfileScreen", "QDialog", "window"},
    {"", "QLabel", "updateProfileScreen"},
    {"yesBtn1", "QToolButton", "updateProfileScreen"},
    {"noBtn1", "QToolButton", "updateProfileScreen"},
    {"", "QDialog", "frame_6"},
    {"", "QLabel", "saveConfirmDialog"},
    {"", "QToolButton", "saveConfirmDialog"},
    {"", "QToolButton", "saveConfirmDialog"},

    {"unitXAxisInSpectrum", "QLabel", "InputSpectrumFrame"},
    {"unitYAxisInSpectrum", "QLabel", "InputSpectrumFrame"},
    {"unitXAxisInSpectrum", "QLabel", "OutputSpectrumFrame"},
    {"unitYAxisOutSpectrum", "QLabel", "OutputSpectrumFrame"},
    {"unitXAxisInSpectrum", "QLabel", "InputWaveformFrame"},
    {"unitYAxisInSpectrum", "QLabel", "InputWaveformFrame"},
    {"unitXAxisInSpectrum", "QLabel", "OutputWaveformFrame"},
    {"unitYAxisOutSpectrum", "QLabel", "OutputWaveformFrame"},

    {"frame_7", "QFrame", "frame_6"},
    {"label_39", "QLabel", "frame_7"},
    {"inputDevicesComboBox", "QComboBox", "frame_4"},
    {"sampleRatesLst", "QListWidget", "frame_7"},
    {"", "QDialog", "window"},
    {"removeProfilesLst", "QListWidget", "removeProfilesDialog"},
    {"removeProfilesApplyTb", "QToolButton", "removeProfilesDialog"},
    {"removeProfilesCancelTb", "QToolButton", "removeProfilesDialog"},
    {"sampleRatesComboBox", "QComboBox", "frame_4"},
    {"inputDeviceApplyTb", "QToolButton", "frame_7"},
    {"frame_8", "QFrame", "frame_6"},
    {"label_39", "QLabel", "frame_8"},
    {"outputDevicesComboBox", "QComboBox", "frame_8"},
    {"outputDeviceApplyTb", "QToolButton", "frame_8"},

    {"yaxisLabel", "QLabel", "frame_6"},
    {"yaxisLabel", "QLabel", "frame_6"},
    {"dbAxisScale", "QwtScaleWidget", "frame_6"},
    {"horizontalLayout", "QWidget", "frame_6"},
    {"hboxLayout", "QHBoxLayout", "horizontalLayout"},
    {"label_27", "QLabel", "frame_6"},
    {"label_27", "QLabel", "frame_6"},
    {"label_27", "QLabel", "frame_6"},
    {"", "QDialog", "frame_7"},
    {"Thermo", "OrviThermo", "frame_6"},
    {"Thermo_2", "OrviThermo", "frame_6"},
    {"Thermo", "OrviThermo", "frame_6"},
    {"Thermo", "QProgressBar", "frame_6"},
    {"movingLogoLabel", "QLabel", "frame_6"},
};

// P1 as the form gives it: Active, Inactive, Disabled.
const char *const P1[17][3] = {
    {"#000000", "#000000", "#76746c"}, {"#7c684d", "#7c684d", "#7c684d"}, {"#aaaa7f", "#aaaa7f", "#aaaa7f"},
    {"#f1efe2", "#f1efe2", "#f5f4eb"}, {"#aca899", "#aca899", "#aca899"}, {"#9d9b90", "#9d9b90", "#9d9b90"},
    {"#000000", "#000000", "#76746c"}, {"#ffffff", "#ffffff", "#ffffff"}, {"#000000", "#000000", "#76746c"},
    {"#aca899", "#aca899", "#7c684d"}, {"#7c684d", "#7c684d", "#7c684d"}, {"#716f64", "#716f64", "#000000"},
    {"#316ac5", "#ece9d8", "#316ac5"}, {"#ffffff", "#000000", "#ffffff"}, {"#0000ff", "#0000ff", "#0000ff"},
    {"#ff00ff", "#ff00ff", "#ff00ff"}, {"#9c998b", "#9c998b", "#9c998b"},
};

// The order of the columns in P1. QPalette numbers its groups Active, Disabled, Inactive, so a
// column index must go through this array and not be cast: column 2 is Disabled here, while the
// enum value 2 is Inactive.
const QPalette::ColorGroup Groups[3] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Receivers of a widget's signals other than the widget itself (widgets connect
// some of their own signals to their own private slots, and the style-sheet
// machinery watches a styled widget's destruction).
QStringList foreignReceivers(QObject *o)
{
    // A Qt message handler is a plain function pointer, so the lambda can't capture anything; a
    // static pointer is visible to it without capture. It points at a local list, which is why the
    // previous handler has to be back in place before this function returns.
    static QStringList *lines = nullptr;
    QStringList captured;
    lines = &captured;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { lines->append(m); });
    // dumpObjectInfo() returns nothing and writes the connections as debug messages, so the text
    // has to be caught by the handler and taken apart below. The result therefore depends on the
    // wording of Qt's dump.
    o->dumpObjectInfo();
    qInstallMessageHandler(previous);
    // The start of a line that leads back to the object itself, in the form the dump uses, with
    // "unnamed" for an empty object name. The blank at the end keeps a name from matching a longer
    // one: "QLabel::label " does not match "QLabel::label_4 ".
    const QString self = QString("--> %1::%2 ").arg(o->metaObject()->className(),
                                                   o->objectName().isEmpty() ? "unnamed" : o->objectName());
    QStringList foreign;
    // Stays false until the heading for outgoing signals is met, so lines before it are ignored;
    // the heading for incoming ones turns it off again.
    bool out = false;
    QString signal;
    // Headings switch the section, a "signal: " line sets the current signal, and a remaining line
    // is a receiver of that signal. For example, "signal: clicked(bool)" leaves "clicked(bool)"
    // after its first 8 characters are cut, and a following "--> QDialog::Dialog accept()" gives
    // the entry "clicked(bool) --> QDialog::Dialog accept()".
    for (const QString &line : captured) {
        // The dump indents its lines by level, so the blanks go before the comparisons with fixed
        // beginnings.
        const QString l = line.trimmed();
        if (l == "SIGNALS OUT" || l == "SIGNALS IN")
            out = l == "SIGNALS OUT";
        else if (l.startsWith("signal: "))
            signal = l.mid(8);
        else if (out && l != "<None>" && !l.startsWith(self) && signal != "destroyed(QObject*)")
            foreign << signal + " " + l;
    }
    // An empty list means that the object's signals reach nothing but itself, apart from the
    // ignored destroyed(QObject*).
    return foreign;
}

} // namespace

// QtTest runs the private slots in the order of declaration, and a slot ending in _data fills the
// table for the slot of the same name without that ending. Widget pointers must not be kept from
// one test to the next, because pictureFiles() applies the form again; m_ui->form and m_members
// are the places to read them from.
class TstTuningForm : public QObject
{
    Q_OBJECT
    TestEnv *m_env = nullptr;
    QWidget *m_window = nullptr;   // the manager's tuning screen, its form applied
    // The form's members are read from this global object, while the window comes back from
    // ApplyTuningScreenFormOnly(); applyForm() brings the two together.
    TuningScreenUi *m_ui = &g_TuningScreenUi;
    // Filled anew by applyForm() so that the names lead to the widgets of the form applied last.
    QHash<QString, QWidget *> m_members;

    // The manager's first step on its tuning screen: the form, in the test's folder.
    void applyForm()
    {
        // This call must come first: it hands over g_windowOwn, which walk() relies on, and the
        // member map can be taken only after the form's pointers have been set.
        m_window = ApplyTuningScreenFormOnly(&g_windowOwn);
        m_members = members(m_ui->form, m_window);
    }

    // Looks a widget up by the member name used in the data tables. An unknown name gives a null
    // pointer and a warning with the name, so that a misspelt row can be told from a widget with
    // wrong values.
    QWidget *member(const QString &name)
    {
        // value() returns a null pointer for a missing key and leaves the map as it is; operator[]
        // would insert an empty entry that census() would then pick up when it turns the map
        // round.
        QWidget *w = m_members.value(name);
        if (!w)
            qWarning() << "no member" << name;
        return w;
    }

private slots:
    // Runs once before the first test and before the _data functions, so these can already rely on
    // the application and on the folder set here.
    void initTestCase()
    {
        // The order matters: the environment supplies the folder, the folder becomes the current
        // one, and only then is the form built, since relative picture paths are resolved against
        // the current folder at that moment.
        m_env = new TestEnv;
        QDir::setCurrent(m_env->root()); // no picture files beside the program
        applyForm();
    }

    // Runs once after the last test. The screen is deleted before the environment in whose folder
    // it was built.
    void cleanupTestCase()
    {
        delete g_pTuningScreen;
        // The pointer is global and outlives this object, so it is cleared to keep later code from
        // reaching a deleted screen.
        g_pTuningScreen = nullptr;
        delete m_env;
    }

    // Every widget by (object name, class, parent), each parent's children in
    // the order of creation, which is their stacking order.
    void census()
    {
        QList<QObject *> found;
        walk(m_window, found);
        // The member map turned round, from widget to name. Parents have to be named by member
        // because object names are ambiguous: both "InputWaveformFrame" frames, for instance,
        // would fall into one group.
        QHash<QObject *, QString> label;
        for (auto it = m_members.cbegin(); it != m_members.cend(); ++it)
            label.insert(it.value(), it.key());
        // Sorted maps, so the two key lists come out in the same order and can be compared
        // directly. Within a key, the list keeps the order in which the rows or widgets were
        // added.
        QMap<QString, QStringList> actual, expected;
        // A parent without a member name is filed under "?", a key the table doesn't have, so the
        // key comparison below fails. A widget without an object name gives an entry that starts
        // with a blank, such as " QDialog", on both sides alike.
        for (QObject *o : found)
            actual[label.value(o->parent(), "?")] << QString("%1 %2").arg(o->objectName(), o->metaObject()->className());
        for (const CensusRow &r : Census)
            expected[r.parent] << QString("%1 %2").arg(r.name, r.cls);
        // Compared before the contents: a parent missing on one side is reported as such, and the
        // loop below can then use actual[parent] without creating empty entries.
        QCOMPARE(actual.keys(), expected.keys());
        // Joined into one line per parent, so extra, missing, renamed and swapped children all
        // show up as a difference. For frame_8 the line is "frame_8: label_39 QLabel,
        // outputDevicesComboBox QComboBox, outputDeviceApplyTb QToolButton". The name in front
        // tells which parent failed.
        for (const QString &parent : expected.keys())
            QCOMPARE(parent + ": " + actual[parent].join(", "), parent + ": " + expected[parent].join(", "));
        // The walk leaves the window itself out, so its object name needs a check of its own.
        QCOMPARE(m_window->objectName(), QString("Dialog"));
    }

    // Checks the palette of the window, the one its child widgets inherit where they have no
    // scheme of their own.
    void windowSchemeIsP1()
    {
        const QPalette p = m_window->palette();
        // The row number in P1 is the value of the colour role, from WindowText (0) to
        // AlternateBase (16). Role 9 is Base, for example, so row 9 asks for "#aca899" in the
        // active and inactive groups and "#7c684d" in the disabled one. name() returns lower-case
        // "#rrggbb" without alpha, so the table has to be written that way.
        for (int role = 0; role < 17; ++role)
            for (int g = 0; g < 3; ++g)
                QCOMPARE(p.color(Groups[g], QPalette::ColorRole(role)).name(), QString(P1[role][g]));
        // The tool-tip roles keep the application's values.
        QCOMPARE(p.color(QPalette::ToolTipBase), qApp->palette().color(QPalette::ToolTipBase));
        // Both directions are checked, since a size policy holds them separately.
        QCOMPARE(m_window->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(m_window->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(m_window->hasMouseTracking());
    }

    // Samples of the schemes rather than full tables: a row names a widget, a group, a role and
    // the colour expected there.
    void schemes_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("colour");
        // The values must be streamed in the order and with the types of the columns above. The
        // enums go in as int because the columns are declared so, and schemes() turns them back.
        auto row = [](const char *name, const char *w, QPalette::ColorGroup g, QPalette::ColorRole r, const char *c) {
            QTest::newRow(name) << w << int(g) << int(r) << c;
        };
        using P = QPalette;
        // These two widgets are expected to show the window's colours although they sit in frames:
        // "#7c684d" is what P1 gives for Button in the active group, and in the next row for Base
        // in the disabled group.
        row("frame_3's buttons show P1", "sample1Button", P::Active, P::Button, "#7c684d");
        row("frame's buttons show P1", "pauseButton", P::Disabled, P::Base, "#7c684d");
        row("P2 disabled base", "frame_2", P::Disabled, P::Base, "#550000");
        row("P3 disabled highlight", "adobeSelectButton", P::Disabled, P::Highlight, "#470000");
        row("P3 link", "adobeSelectButton", P::Inactive, P::Link, "#550000");
        row("P4 base", "playPositionSlider", P::Active, P::Base, "#7c684d");
        row("P5 base", "label_3", P::Active, P::Base, "#aaa271");
        row("P5 disabled base", "label_3", P::Disabled, P::Base, "#aaaa7f");
        row("P6 button text", "label_42", P::Active, P::ButtonText, "#ffffff");
        row("P7 highlighted text", "volumeSlider", P::Inactive, P::HighlightedText, "#3b0606");
        row("P8 disabled bright text", "label", P::Disabled, P::BrightText, "#7c684d");
        row("P9 disabled window text", "horizontalSlider_41", P::Disabled, P::WindowText, "#550000");
        row("P9 text", "horizontalSlider_42", P::Active, P::Text, "#7c684d");
        row("P10 window text", "label_32", P::Inactive, P::WindowText, "#7c684d");
        row("P10 disabled window text", "label_32", P::Disabled, P::WindowText, "#76746c");
        // Rows marked "active only" come with a second row for another group of the same role, so
        // that a colour put into the wrong groups is noticed. Here the active Mid is "#dbd1c2",
        // while the inactive one is "#9d9b90", the same as in P1.
        row("P11 mid, active only", "toolButton_4", P::Active, P::Mid, "#dbd1c2");
        row("P11 mid, inactive", "toolButton_4", P::Inactive, P::Mid, "#9d9b90");
        row("P12 window", "drcframe2", P::Active, P::Window, "#3b0606");
        row("P12 disabled base", "drcframe", P::Disabled, P::Base, "#3b0606");
        row("P12 reaches noPlotFrame", "noPlotFrame", P::Active, P::Window, "#3b0606");
        row("P13 window text", "label_19", P::Active, P::WindowText, "#dbd0c0");
        row("P14 base", "verticalSlider_12", P::Active, P::Base, "#7c684d");
        row("P15 inactive highlight", "timeLabel", P::Inactive, P::Highlight, "#316ac5");
        row("P16 base", "verticalSlider_3", P::Active, P::Base, "#7c684d");
        row("P16 window text", "verticalSlider_3", P::Active, P::WindowText, "#000000");
        row("P17 dark", "teepThermo", P::Active, P::Dark, "#3b0606");
        row("P17 inactive highlighted text", "tonalThermo", P::Inactive, P::HighlightedText, "#ffffff");
        row("P18 disabled text", "playButtonZIV2", P::Disabled, P::Text, "#3b0606");
        row("P19 button, active only", "byPassZIV", P::Active, P::Button, "#540808");
        row("P19 button, inactive only", "byPassZIV", P::Inactive, P::Button, "#3b0606");
        row("P20 disabled midlight", "View6Tb", P::Disabled, P::Midlight, "#000000");
        row("P20 inactive base", "View1Tb", P::Inactive, P::Base, "#3b0606");
        row("P20 disabled bright text", "View1Tb", P::Disabled, P::BrightText, "#ffffff");
        row("P21 shadow, active only", "inputDeviceApplyTb", P::Active, P::Shadow, "#550000");
        row("P21 shadow, inactive only", "inputDeviceApplyTb", P::Inactive, P::Shadow, "#3b0606");
        row("P22 window, active only", "unitYAxisOutWaveform", P::Active, P::Window, "#000000");
        row("P22 inactive window text", "unitXAxisOutWaveform", P::Inactive, P::WindowText, "#7c684d");
        row("P23 disabled highlight", "outputDevicesComboBox", P::Disabled, P::Highlight, "#b7aea0");
        row("P24 window text, active only", "inSpectrumPlotLeft", P::Active, P::WindowText, "#c8c8c8");
        row("P24 inactive text", "inSpectrumPlotLeft", P::Inactive, P::Text, "#dbd0c0");
        row("P24 disabled highlighted text", "inSpectrumPlotLeft", P::Disabled, P::HighlightedText, "#000000");
        row("P25 window text", "dbAxisScale", P::Active, P::WindowText, "#ffffff");
        row("P25 disabled base", "dbAxisScale", P::Disabled, P::Base, "#dbd0c0");
        row("P26 active alternate base", "progressBar", P::Active, P::AlternateBase, "#e0d6cd");
        row("P26 active link", "horizontalThermo", P::Active, P::Link, "#e0d6cd");
        row("P26 inactive window", "progressBar", P::Inactive, P::Window, "#ffffff");
    }
    void schemes()
    {
        QFETCH(QString, widget);
        QFETCH(int, group);
        QFETCH(int, role);
        QFETCH(QString, colour);
        // palette() gives the colours in effect, including those inherited from parents. A pass
        // therefore tells what the widget shows, not which widget the scheme was set on.
        QWidget *w = member(widget);
        QVERIFY(w);
        QCOMPARE(w->palette().color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).name(), colour);
    }

    // Separate windows start from the application's palette, not the window's.
    void pagesShowTheApplicationPalette_data()
    {
        QTest::addColumn<QString>("widget");
        // The widget name serves as row name and value. Most entries are windows; helpCloseTb is a
        // child of one and shows that the application's colours reach the contents too. A window
        // counts as separate even with a parent inside the form, as saveProfileFrame has in
        // frame_6.
        for (const char *w : {"splashScreen", "helpDialog", "helpCloseTb", "aboutDialog", "contactDialog",
                              "sampleRateDialog", "saveProfileFrame", "updateProfileScreen", "removeProfilesDialog"})
            QTest::newRow(w) << w;
    }
    void pagesShowTheApplicationPalette()
    {
        QFETCH(QString, widget);
        QWidget *w = member(widget);
        QVERIFY(w);
        // Three groups by three roles, nine comparisons for a widget. The expected side is read
        // from the application at run time, so the test doesn't depend on the colours of the
        // platform's style.
        for (QPalette::ColorGroup g : Groups)
            for (QPalette::ColorRole r : {QPalette::Window, QPalette::Button, QPalette::WindowText})
                QCOMPARE(w->palette().color(g, r), qApp->palette().color(g, r));
    }

    void fonts_data()
    {
        // Weights are on Qt 5's scale, where 50 is normal and 75 is bold.
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("weight");
        QTest::newRow("help topics") << "helpTopicsLst" << "Times New Roman" << 10 << 50;
        QTest::newRow("about title") << "aboutTitleLabel" << "MS Shell Dlg" << 12 << 75;
        QTest::newRow("contact title, bold too") << "contactTitleLabel" << "MS Shell Dlg" << 12 << 75;
        QTest::newRow("marks") << "label_32" << "Arial" << 6 << 50;
        QTest::newRow("teep end mark") << "label_25" << "Arial" << 6 << 50;
        QTest::newRow("captions") << "label_19" << "Arial" << 7 << 50;
        QTest::newRow("refine end mark") << "label_21" << "MS Shell Dlg" << 6 << 50;
        QTest::newRow("save hint") << "saveProfileHintLabel" << "MS Shell Dlg" << 6 << 50;
        QTest::newRow("unit label") << "unitXAxisOutWaveform" << "MS Shell Dlg" << 6 << 50;
        QTest::newRow("profile name") << "saveProfileName" << "MS Shell Dlg" << 8 << 50;
        // No fixed values here: the form leaves this label's font alone, so the expectation is
        // whatever the application's font is on the machine running the test.
        QTest::newRow("time label: the application font")
            << "timeLabel" << qApp->font().family() << qApp->font().pointSize() << qApp->font().weight();
    }
    void fonts()
    {
        QFETCH(QString, widget);
        QFETCH(QString, family);
        QFETCH(int, pointSize);
        QFETCH(int, weight);
        // font() reports the family asked for and not the one the system found to draw with, so
        // the comparison also works where Arial or MS Shell Dlg is not installed.
        const QFont f = member(widget)->font();
        QCOMPARE(f.family(), family);
        QCOMPARE(f.pointSize(), pointSize);
        QCOMPARE(f.weight(), weight);
        QVERIFY(!f.italic() && !f.underline() && !f.strikeOut());
    }

    // The property name is part of the row, so one test function covers window titles, tool tips
    // and texts of different widget classes.
    void texts_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("text");
        QTest::newRow("window title") << "window" << QByteArray("windowTitle") << "Perceptual Tonemill";
        QTest::newRow("play tool tip") << "playButton" << QByteArray("toolTip") << "Play";
        QTest::newRow("play text") << "playButton" << QByteArray("text") << "...";
        // Strings are compared character by character. The leading blanks here and the spelling
        // "Spectogram" further down are part of the expected text, so a change of wording in the
        // form needs the same change in its row.
        QTest::newRow("refine, two blanks") << "label_11" << QByteArray("text") << "  Refine";
        QTest::newRow("time label") << "timeLabel" << QByteArray("text") << "000:00:00";
        // Tells the two labels with the object name "label_25" apart: this member shows "15.0",
        // while the one called timeLabel shows the clock text of the row before.
        QTest::newRow("the other label_25") << "label_25" << QByteArray("text") << "15.0";
        QTest::newRow("save hint") << "saveProfileHintLabel" << QByteArray("text") << "* Please provide a file name";
        QTest::newRow("view 1") << "View1Tb" << QByteArray("toolTip") << "Input Waveform";
        QTest::newRow("view 6") << "View6Tb" << QByteArray("toolTip") << "Output Spectogram";
        QTest::newRow("help page") << "helpDialog" << QByteArray("windowTitle") << "Perceptual Tonemill Help";
        QTest::newRow("about title") << "aboutTitleLabel" << QByteArray("text") << "Perceptual Tonemill";
        QTest::newRow("update question") << "updateProfileLabel" << QByteArray("text") << "Do you want to continue?";
        QTest::newRow("confirm title") << "saveConfirmDialog" << QByteArray("windowTitle") << "PcTonemill";
        QTest::newRow("10 bands dialog") << "tenBandGUIOpenDialog" << QByteArray("windowTitle") << "10 Bands GUI";
        QTest::newRow("unit labels stay empty") << "unitYAxisOutWaveform" << QByteArray("text") << "";
    }
    void texts()
    {
        QFETCH(QString, widget);
        QFETCH(QByteArray, property);
        QFETCH(QString, text);
        QCOMPARE(member(widget)->property(property).toString(), text);
    }

    // Sizes of the pictures the form sets; an empty size: no picture.
    void pictures_data()
    {
        QTest::addColumn<QString>("widget");
        // Expecting QSize() means no picture. It is the invalid size (-1, -1), the value that
        // pictures() reduces all empty results to.
        QTest::addColumn<QSize>("size");
        QTest::newRow("background, drawn unscaled") << "BackgroundLabel" << QSize(580, 864);
        QTest::newRow("extension, scaled to the label") << "drclabel" << QSize(400, 864);
        QTest::newRow("customer logo") << "label_27Logo" << QSize(80, 39);
        QTest::newRow("moving logo") << "movingLogoLabel" << QSize(100, 97);
        QTest::newRow("logo") << "label_3" << QSize(160, 40);
        QTest::newRow("close button") << "toolButton_4" << QSize(25, 25);
        QTest::newRow("window icon: not a built-in picture") << "window" << QSize();
        QTest::newRow("splash: not a built-in picture") << "splashScreen" << QSize();
        QTest::newRow("error OK: not a built-in picture") << "errorOKTb" << QSize();
        QTest::newRow("device picture: frame_8's file") << "devicePictureLabel" << QSize();
    }
    void pictures()
    {
        QFETCH(QString, widget);
        QFETCH(QSize, size);
        QWidget *w = member(widget);
        QVERIFY(w);
        QSize actual;
        // The picture sits in a different place for each kind of widget: a label and a splash
        // screen hold a pixmap, a button holds an icon, and for anything else the window icon is
        // taken. value(0) on an empty list of sizes gives an invalid size and doesn't fail.
        if (auto *l = qobject_cast<QLabel *>(w))
            actual = l->pixmap(Qt::ReturnByValue).size();
        else if (auto *s = qobject_cast<QSplashScreen *>(w))
            actual = s->pixmap().size();
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            actual = b->icon().availableSizes().value(0);
        else
            actual = w->windowIcon().availableSizes().value(0);
        // A null pixmap reports the size (0, 0), which is valid but empty, while a missing icon
        // gives (-1, -1). The two are not equal, so both are turned into QSize() before the
        // comparison.
        if (!actual.isValid() || actual.isEmpty())
            actual = QSize();
        QCOMPARE(actual, size);
    }

    // Picture files beside the program: the form shows them and the empty texts
    // leave them; without them the form builds silently.
    void pictureFiles_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("files present") << true;
        QTest::newRow("files absent") << false;
    }
    // Runs the set-up in a folder of its own, once with picture files and once without, and
    // records what the form picked up. The steps run in a strict order, because the current
    // folder, the message handler and the shared form are all changed on the way and put back.
    void pictureFiles()
    {
        QFETCH(bool, present);
        TestEnv env;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(env.root());
        if (present) {
            // Created relative to the current folder, which by now is the temporary environment's
            // root.
            QDir().mkpath("Photoshop");
            // Size and colour don't matter; the checks below only ask whether a picture is there
            // at all.
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            for (const char *f : {"Photoshop/Technology1.png", "Photoshop/Samples.png", "Photoshop/Logo.png",
                                  "Photoshop/Pause.png"})
                QVERIFY(img.save(f));
        }
        QStringList messages;
        // Static for the same reason as in foreignReceivers(): the handler can't capture. It has
        // to be set again in each run, since the list it points to is a local of that run.
        static QStringList *sink;
        sink = &messages;
        // Installed just around the build, so the list holds what was reported while the form was
        // being applied and nothing else.
        const QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &m) { sink->append(m); });
        // The manager's screen made afresh in this folder; the other checks get
        // the one of the test's own folder back.
        applyForm();
        qInstallMessageHandler(old);
        // The old folder has to be current again before the second applyForm() below, or that form
        // would look for its pictures in the temporary folder too.
        QDir::setCurrent(previous);
        // This is a reference to the shared form and not a copy. The second applyForm() changes
        // what it refers to, so the findings are stored in plain flags before that.
        const TuningScreenForm &f = m_ui->form;
        const bool label4 = !f.label_4->pixmap(Qt::ReturnByValue).isNull();
        const bool label5 = !f.label_5->pixmap(Qt::ReturnByValue).isNull();
        const bool label2 = !f.label_2->pixmap(Qt::ReturnByValue).isNull();
        const bool pause = !f.pauseButton->icon().availableSizes().isEmpty();
        const bool ziv = !f.zivButton->icon().availableSizes().isEmpty();
        // Comes before the comparisons on purpose: a failing QCOMPARE leaves the function at once,
        // and the later tests would then work on the form built from the temporary folder.
        applyForm();

        // Must hold in both runs: missing picture files are no reason for a message.
        QCOMPARE(messages, QStringList());
        QCOMPARE(label4, present);
        QCOMPARE(label5, present);
        QCOMPARE(label2, present);
        QCOMPARE(pause, present);
        // No file is written for this button, so it has no icon in either run.
        QVERIFY(!ziv);
    }

    // Hidden at the end of the set-up: label_42, the wide dynamics panel, the scale
    // without a container of its own, and every separate window. Nothing disabled.
    void visibility()
    {
        QList<QObject *> found;
        walk(m_window, found);
        // The children of the window that the form hides itself. Separate windows are not listed,
        // as the loop recognises them by isWindow().
        const QSet<QWidget *> hidden{m_ui->form.label_42, m_ui->form.drcframe, m_ui->form.dbAxisScale};
        for (QObject *o : found) {
            // The walk also returns layouts, which have no visibility; the cast gives null for
            // them.
            auto *w = qobject_cast<QWidget *>(o);
            if (!w)
                continue;
            // isHidden() is about the widget's own state: a child that merely waits for its window
            // to be shown is not hidden. So the test doesn't need the window on the screen, and a
            // button inside a closed dialog is expected to be not hidden while the dialog is.
            const bool expectHidden = hidden.contains(w) || w->isWindow();
            // Written out with QFAIL because a failed comparison of two bools would not say which
            // widget is meant.
            if (w->isHidden() != expectHidden)
                QFAIL(qPrintable(QString("%1 %2 hidden: %3").arg(w->metaObject()->className(), w->objectName())
                                     .arg(w->isHidden())));
            // isEnabled() is also false when a parent is disabled, so a single disabled frame
            // would show up at its children as well.
            QVERIFY(w->isEnabled());
        }
        // Shows that dbAxisScale is in the set of hidden widgets because it was hidden itself: it
        // lies inside frame_6 and is no window.
        QCOMPARE(m_ui->form.dbAxisScale->parentWidget(), m_ui->form.frame_6);
        QVERIFY(!m_ui->form.dbAxisScale->isWindow());
    }

    // Expected property values. Enums are given as int, and properties of type double are written
    // with a decimal point, because the type of the expected value decides how settings()
    // compares.
    void settings_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        auto row = [](const char *name, const char *w, const char *p, const QVariant &v) {
            QTest::newRow(name) << w << QByteArray(p) << v;
        };
        row("volume starts at 100", "volumeSlider", "value", 100);
        row("volume controls inverted", "volumeSlider", "invertedControls", true);
        row("volume horizontal", "volumeSlider", "orientation", int(Qt::Horizontal));
        row("bank slider range", "horizontalSlider_42", "maximum", 99);
        row("bank slider fills", "horizontalSlider_41", "autoFillBackground", true);
        row("play position page step", "playPositionSlider", "pageStep", 1);
        row("tonal slider range", "verticalSlider_16", "maximum", 10);
        row("fine-tune slider value", "verticalSlider_3", "value", 0);
        row("teep starts at its minimum", "teepSlider", "value", 4);
        row("teep single step", "teepSlider", "singleStep", 2);
        row("teep thermometer range", "teepThermo", "upperBound", 10.0);
        row("teep thermometer horizontal", "teepThermo", "orientation", int(Qt::Horizontal));
        row("tonal thermometer scale left", "tonalThermo", "scalePosition", int(QwtThermo::TrailingScale));
        row("level meter range", "Thermo", "upperBound", 90.0);
        row("level meter alarm level", "Thermo_2", "alarmLevel", -3.0);
        row("level meter alarm on", "Thermo", "alarmEnabled", true);
        row("level meter without scale", "Thermo", "scalePosition", int(QwtThermo::NoScale));
        row("play thermometer range", "horizontalThermo", "lowerBound", -100.0);
        row("play thermometer alarm on", "horizontalThermo", "alarmEnabled", true);
        row("progress maximum", "progressBar", "maximum", 99);
        row("profile name length", "saveProfileName", "maxLength", 35);
        row("remove list single selection", "removeProfilesLst", "selectionMode",
            int(QAbstractItemView::SingleSelection));
        row("sample-rate list no scroll bar", "sampleRatesLst", "verticalScrollBarPolicy",
            int(Qt::ScrollBarAlwaysOff));
        row("empty dialog not modal", "frame7Dialog", "modal", false);
        row("error frame shape", "errorFrame", "frameShape", int(QFrame::StyledPanel));
        row("plot frames raised", "noPlotFrame", "frameShadow", int(QFrame::Raised));
        row("demo frame sunken", "frame_2", "frameShadow", int(QFrame::Sunken));
        row("extension picture", "drclabel", "geometry", QRect(577, 0, 400, 864));
        row("main panel", "frame_6", "geometry", QRect(10, 10, 531, 780));
        row("wide dynamics panel", "drcframe", "geometry", QRect(577, 40, 773, 864));
        // Geometry is relative to the parent, so this scale starts 120 pixels above the top edge
        // of Scale. With a height of 161 it covers the rows -120 to 40, of which at most 41 lie
        // inside the parent.
        row("scale beyond its parent", "Scale_2", "geometry", QRect(20, -120, 16, 161));
        row("last view button", "View6Tb", "geometry", QRect(470, 202, 30, 30));
        row("view icon size", "View1Tb", "iconSize", QSize(35, 35));
        row("demo icon size", "adobeSelectButton", "iconSize", QSize(91, 23));
        row("close icon size", "toolButton_4", "iconSize", QSize(20, 20));
        row("plots of no size", "inSpectrumPlotLeft", "geometry", QRect(0, 0, 0, 0));
        // The style sheet is compared as text, with its double blanks. The two literals are joined
        // without anything between them, so the blank after "stop: 1" has to stay.
        row("confirm button style", "saveConfirmYesTb", "styleSheet",
            "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 "
            "#540808);border:1px solid  #ddd2c5;border-radius:10;color: #ddd2c5;}");
        row("confirm dialog style", "saveConfirmDialog", "styleSheet", "background-color:#540808;");
    }
    void settings()
    {
        QFETCH(QString, widget);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QWidget *w = member(widget);
        QVERIFY(w);
        QVariant actual = w->property(property);
        // property() returns an invalid value when the widget has no property of that name.
        // Stopping here names the property instead of reporting a confusing difference in values.
        QVERIFY2(actual.isValid(), property);
        // Enum properties come back with their own type, so they are turned into int when an int
        // is expected. A double would be converted as well: a row expecting 10 instead of 10.0
        // would accept an upper bound of 10.4, which is why such rows are written as doubles.
        if (value.userType() == QMetaType::Int && actual.userType() != QMetaType::Int)
            actual = actual.toInt();
        QCOMPARE(actual, value);
    }

    void alignments()
    {
        const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
        QCOMPARE(m_ui->form.label_21->alignment(), topLeft);
        QCOMPARE(m_ui->form.label_25->alignment(), topLeft);
        QCOMPARE(m_ui->form.unitXAxisOutWaveform->alignment(), topLeft);
        QCOMPARE(m_ui->form.label_32->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        // Compared with a fresh QLabel, so what is expected is the default alignment, whatever
        // value Qt gives it.
        QCOMPARE(m_ui->form.timeLabel->alignment(), QLabel().alignment());
    }

    // The meters' colours: the level meters' alarm level lies below their range,
    // so the liquid stays green; the play thermometer at 0 is full.
    void meters()
    {
        OrviThermo *level = m_ui->form.Thermo;
        QCOMPARE(level->fillColor(), QColor(0, 255, 0));
        QCOMPARE(level->alarmColor(), QColor(255, 0, 0));
        // 90 is the upper bound of this meter. Even there no alarm range may appear, and the
        // filled part has to reach the full value.
        level->setValue(90.0);
        QVERIFY(!level->alarmInterval().isValid());
        QCOMPARE(level->fillInterval().maxValue(), 90.0);
        // The meter is shared with the tests that follow, so it doesn't stay at full level.
        level->setValue(0.0);
        OrviThermo *play = m_ui->form.horizontalThermo;
        QCOMPARE(play->alarmColor(), QColor(Qt::white));
        // No value is set for this meter here, so the fill from -100 to 0 is the state the form
        // leaves it in.
        QCOMPARE(play->fillInterval().minValue(), -100.0);
        QCOMPARE(play->fillInterval().maxValue(), 0.0);
        QCOMPARE(m_ui->form.tonalThermo->fillColor(), QColor(0, 255, 0));
        QVERIFY(!m_ui->form.tonalThermo->alarmEnabled());
        QProgressBar *bar = m_ui->form.progressBar;
        bar->setValue(99);
        // The bar's maximum is 99, and QProgressBar ignores a value outside its range rather than
        // cutting it down. After 99, the call with 100 changes nothing and value() stays at 99.
        bar->setValue(100);
        QCOMPARE(bar->value(), 99);
        // Takes the bar back to showing no progress, since it belongs to the shared form.
        bar->reset();
    }

    // The form connects no signal: whatever a widget's signals reach is the widget
    // itself (its own private wiring).
    void noSignalConnections()
    {
        QList<QObject *> found;
        walk(m_window, found);
        // The walk starts below the window, so the window is added to have its own signals checked
        // as well.
        found << m_window;
        for (QObject *o : found) {
            const QStringList foreign = foreignReceivers(o);
            // The message lists class, object name and the signal with its receiver, enough to
            // find the connection.
            if (!foreign.isEmpty())
                QFAIL(qPrintable(QString("%1 %2: %3").arg(o->metaObject()->className(), o->objectName(), foreign.join("; "))));
        }
    }

    // One pointer per widget: widgets that share an object name stay apart.
    void sharedNamesAreDistinctMembers()
    {
        const TuningScreenForm &f = m_ui->form;
        QVERIFY(f.timeLabel != f.label_25);
        // The names are equal and the pointers are not: both labels are called "label_25", so
        // looking one up by object name alone would be ambiguous.
        QCOMPARE(f.timeLabel->objectName(), f.label_25->objectName());
        QVERIFY(f.devicePictureLabel->parentWidget() == f.frame_8);
        // findChildren() returns the matches in the order of the children, so comparing lists
        // checks which member is the earlier frame as well as that there are exactly two. The
        // search is limited to direct children to keep frames of that name deeper down out of the
        // result.
        QCOMPARE(f.frame_6->findChildren<QFrame *>("InputWaveformFrame", Qt::FindDirectChildrenOnly),
                 (QList<QFrame *>{f.InputWaveformFrameSpare, f.InputWaveformFrame}));
        QCOMPARE(m_window->findChildren<QFrame *>("drcframe", Qt::FindDirectChildrenOnly),
                 (QList<QFrame *>{f.drcframe, f.drcframe2}));
        // The layout is not in the member map, which holds widgets, so its values are checked here
        // through the form's own pointer.
        QCOMPARE(f.hboxLayout->spacing(), 6);
        QCOMPARE(f.hboxLayout->contentsMargins(), QMargins());
        QCOMPARE(f.hboxLayout->count(), 0);
    }
};

// Supplies main() with a QApplication, which the widgets and the uses of qApp above need. The
// include that follows brings in the meta-object code for the class; since the class is defined in
// a source file and not in a header, it has to come after the definition.
QTEST_MAIN(TstTuningForm)
#include "tst_tuning_form.moc"
