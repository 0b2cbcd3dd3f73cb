#pragma once
// The row tables of the layout builders. A row is one widget family: it creates one
// widget per index of its loop, stores it in its member (element i of an array, or
// the single pointer), and gives it object name, rectangle (x advancing by `step`
// per index), palette, font, text, picture, tool tip, the settings of its kind and
// its start visibility. The rows of one table run interleaved, index by index, so
// a table reproduces the order in which the screen's siblings stack. Widgets the
// rows cannot say are written out beside the tables.

#include "TuningScreenUi.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QRect>

#include <cstddef>
#include <type_traits>
#include <utility>

class QGroupBox;
class QRadioButton;
class QWidget;
class ThumbLabel;
class ZIVSlider;

namespace TuningBuild {

using Ui = TuningScreenUi;
using L = TuningScreenLayout;
using F = TuningScreenForm;

// Palettes the rows give. The first five are the shared members of the screen
// object; the others belong to the builder.
enum Look : unsigned char {
    NoLook,
    WhiteText,
    SectionLabel,
    Meter,
    SectionMeter,
    DbLabel,
    Knob,
    ArrowButton,
    DrcMeter,
    ThresholdLabel,
    RedOnWhite,   // only Window white and WindowText red; the rest follows the parent
    StatusLine,
    Arrow,
    Password,
    PasswordEdit,
    ScaleLabel,
    SampleList,
    WaveformLabel,
    MenuBar,
    Menus,
    ResetButton,
    GroupBox,
    Spectrum,
};
const QPalette &palette(const Ui &ui, Look look);
// Fills the screen object's shared palettes and fonts.
void fillSharedLooks(Ui &ui);

enum Family : unsigned char { NoFont, DefaultFamily, Arial, ShellDlg };
struct Type {
    Family family;
    int points;
    int weight = 50;
    bool bold = false;
    bool underline = false;
};
// Built once per kind and shared; never italic or struck out.
const QFont &font(const Type &type);

struct Row;
// Creates element i on its parent and stores it.
using Make = QWidget *(*)(Ui &ui, QWidget *parent, const Row &row, int i);
// The parent: a form member, a builder member or none.
using Ref = QWidget *(*)(Ui &ui);
// The settings of a kind of widget, after the common ones.
using Setup = void (*)(QWidget *w, const Row &row, int i);

constexpr int Shown = 1 << 20;

// A row names what it needs and leaves the rest to these defaults.
struct Row {
    Make make;
    Ref parent;
    const char *name;       // object name; nullptr: none
    QRect rect;             // element 0's; null: the widget keeps its own geometry
    int step = 0;           // x advance per index
    Look look = {};
    Type type = {};
    const char *text = nullptr;     // label, button or line-edit text, a dialog's title; "%d": index + 1
    const char *toolTip = nullptr;
    int arg = 0;            // thumbs and sliders: the id of element 0; buttons and links: the
                            // kind; meters: the top of the range
    int hiddenFrom = Shown; // elements from this index on start hidden (0: all)
    Setup setup = nullptr;
    const char *picture = nullptr;  // a label's picture, a button's icon; thumbs have a default
    int first = 0;          // the first index of the loop the row takes part in
    int count = Shown;      // how many indexes from `first` on
    int stepY = 0;          // y advance per index
};

// Runs the rows for the indexes 0 .. loop - 1, every row of the table per index.
void run(Ui &ui, const Row *rows, std::size_t count, int loop = 1);
template <std::size_t N>
void run(Ui &ui, const Row (&rows)[N], int loop = 1)
{
    run(ui, rows, N, loop);
}

// The constructor's number: a thumb's id and a slider's parameter index advance with
// the index; a button's or link's kind does not.
template <class T>
constexpr bool IdPerIndex = std::is_same_v<T, ThumbLabel> || std::is_same_v<T, ZIVSlider>;

void thumbDefaults(QWidget *thumb);

template <class T>
T *create(QWidget *parent, const Row &row, int i)
{
    if constexpr (IdPerIndex<T>) {
        auto *w = new T(parent, row.arg + i);
        if constexpr (std::is_same_v<T, ThumbLabel>)
            thumbDefaults(w);
        return w;
    } else if constexpr (std::is_constructible_v<T, QWidget *, int>) {
        return new T(parent, row.arg);
    } else {
        return new T(parent);
    }
}

template <class M>
struct Element;
template <class T>
struct Element<T *> {
    using Type = T;
    static T *&at(T *&m, int) { return m; }
};
template <class T, std::size_t N>
struct Element<T *[N]> {
    using Type = T;
    static T *&at(T *(&m)[N], int i) { return m[i]; }
};

// A widget kept in a builder member: the single pointer or element i of the array.
template <auto Member>
QWidget *make(Ui &ui, QWidget *parent, const Row &row, int i)
{
    using M = std::remove_reference_t<decltype(ui.*Member)>;
    using E = Element<M>;
    auto *w = create<typename E::Type>(parent, row, i);
    E::at(ui.*Member, i) = w;
    return w;
}

// Element i of one side of a pair array ([band][side]).
template <auto Member, int Side>
QWidget *side(Ui &ui, QWidget *parent, const Row &, int i)
{
    auto *w = new QLabel(parent);
    (ui.*Member)[i][Side] = w;
    return w;
}

// Element i of a grid walked row by row ([i / columns][i % columns]).
template <auto Member>
QWidget *grid(Ui &ui, QWidget *parent, const Row &, int i)
{
    constexpr int columns = int(std::extent_v<std::remove_reference_t<decltype(ui.*Member)>, 1>);
    auto *w = new QLabel(parent);
    (ui.*Member)[i / columns][i % columns] = w;
    return w;
}

// A widget no member keeps; its parent alone reaches it.
template <class T>
QWidget *loose(Ui &, QWidget *parent, const Row &row, int i)
{
    return create<T>(parent, row, i);
}

template <auto Member>
QWidget *in(Ui &ui)
{
    return ui.form.*Member;
}

template <auto Member>
QWidget *own(Ui &ui)
{
    return ui.*Member;
}

inline QWidget *none(Ui &)
{
    return nullptr;
}

// Settings shared by several tables.
void enable(QWidget *w, const Row &, int);
void tick(QWidget *w, const Row &, int);
void readOnly(QWidget *w, const Row &, int);
// Meters from 0 to the row's arg, filled green.
void plainMeter(QWidget *w, const Row &row, int);       // the widget's own orientation
void horizontalMeter(QWidget *w, const Row &row, int);  // horizontal, no scale
void indexProperty(QWidget *w, const Row &, int i);     // "INDEX" = i
// Picture buttons: the icon as large as the button; the arrow and toggle buttons
// also follow the pointer.
void iconSized(QWidget *w, const Row &row, int);
void pictureButton(QWidget *w, const Row &row, int);
void selectorFont(QWidget *w);
// A radio button made without a parent, enabled, with its object name and font.
QRadioButton *radio(const char *name, const Type &type);
// A titleless group box holding the buttons left to right in a horizontal layout,
// which makes the box their parent, so they exclude each other.
QGroupBox *radioGroup(QWidget *parent, const QRect &rect, std::initializer_list<QRadioButton *> buttons);

// Builder parts; each runs its rows in the screen's order.
void buildHeader(Ui &ui);              // title, logo, menu bar, help and contact pages
void buildStartState(Ui &ui);          // the form's widgets as the screen starts
void buildStatusAndThumbs(Ui &ui);     // single thumbs, bypass, status lines, password panel
void buildSelectors(Ui &ui);           // band, delay, band-count and genre selectors
void hideUnusedSingles(Ui &ui);        // tonal and refine controls, the scale labels
void buildSections(Ui &ui);            // knobs, section switches, delay arrows, section meters
void buildEqualiserAndThumbs(Ui &ui);  // equaliser meters, scale, thumbs, section thumbs
void buildSectionLabels(Ui &ui);       // section captions, toggle, switches, colour choice
void buildAxisTexts(Ui &ui);           // DLFR axis, band axis, the fifteen axis texts, captions
void buildStartFrequencies(Ui &ui);    // the two start-frequency scales
void buildBaseProfileCaption(Ui &ui);
void buildBandStrip(Ui &ui);           // band headers, track bars, link boxes, sliders, dials, captions
void buildBandMetersAndThumbs(Ui &ui); // the wide panel's band meters, the band thumbs
void buildResetButtons(Ui &ui);
void buildBandLabels(Ui &ui);          // band boxes, frequency, scale and range labels, "Set Default"
void buildLevelMeters(Ui &ui);         // marks, DLFR meters and thumbs, output meters
void buildLocks(Ui &ui);               // lock boxes and the coupling choice
void buildSpectrum(Ui &ui);            // spectrum bars, level scale, level markers
void buildFloatingRow(Ui &ui);
void hideBandsAboveTen(Ui &ui);        // the 10-band start layout

} // namespace TuningBuild
