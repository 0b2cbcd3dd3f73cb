#pragma once
// The row tables that build the form "Dialog": one row per widget, in the order
// of creation, so that later siblings stack above earlier ones as the screen
// expects. A row gives the class (through the member it fills), the parent, the
// object name, the rectangle in the parent's coordinates, the scheme, the font,
// the settings of its kind, and the text, picture and tool tip where it has them.

#include "TuningSchemes.h"
#include "TuningScreenForm.h"

#include <QRect>
#include <QSize>

#include <cstddef>
#include <type_traits>
#include <utility>

class QWidget;

namespace TuningForm {

using Form = TuningScreenForm;

// Creates the widget on its parent and stores it in its member.
using Make = QWidget *(*)(Form &form, QWidget *parent);
// The parent (or, in the texts table, the target) of a row: the window or a member.
using Ref = QWidget *(*)(const Form &form, QWidget *window);
// Settings particular to a kind of widget, applied after the common ones.
using Setup = void (*)(QWidget *widget);

template <auto Member>
using MemberClass = std::remove_pointer_t<std::decay_t<decltype(std::declval<Form &>().*Member)>>;

// A widget held in a member; its class is the member's class.
template <auto Member>
QWidget *make(Form &form, QWidget *parent)
{
    auto *w = new MemberClass<Member>(parent);
    form.*Member = w;
    return w;
}

// A widget without a member (reachable only as its parent's child).
template <class T>
QWidget *loose(Form &, QWidget *parent)
{
    return new T(parent);
}

inline QWidget *window(const Form &, QWidget *w)
{
    return w;
}

template <auto Member>
QWidget *in(const Form &form, QWidget *)
{
    return form.*Member;
}

// A row names what it needs and leaves the rest to these defaults.
struct FormRow {
    Make make;
    Ref parent;
    const char *name;          // object name; nullptr: none
    QRect rect;
    Scheme scheme = Inherit;
    FormFont font = NoFont;
    Setup setup = nullptr;     // nullptr: nothing further
    const char *text = nullptr;    // label or button text, a dialog's title; set as it stands
    const char *picture = nullptr; // a label's picture, a button's icon
    QSize iconSize = {};
    const char *toolTip = nullptr; // translated in the context "Dialog"
};

struct FormTable {
    const FormRow *rows;
    std::size_t count;
};

template <std::size_t N>
constexpr FormTable table(const FormRow (&rows)[N])
{
    return {rows, N};
}

// The tables, in the order setupUi runs them.
FormTable pageRows();         // splash screen and pages
FormTable demoRows();         // demonstration frame
FormTable inputFrameRows();   // input frame
FormTable panelRows();        // window background, main panel, dynamics panels
FormTable sliderRows();       // tonal, refine and fine-tune sliders
FormTable controlRows();      // thermometers, teep slider, logo, view buttons
FormTable plotRows();         // plot frames and plots
FormTable dialogRows();       // error frame and the question dialogs
FormTable unitLabelRows();    // axis-unit labels of the plot frames
FormTable devicePanelRows();  // sample-rate and device panels
FormTable axisRows();         // axis labels, layout box, the label_27 labels
FormTable lateDialogRows();   // frame_7's empty dialog
FormTable meterRows();        // level meters, play progress and the moving logo

// Settings shared by several tables.
void noFramePlain(QWidget *w);
void noFrameRaised(QWidget *w);
void styledPanelRaised(QWidget *w);
void hide(QWidget *w);
void alignTopLeft(QWidget *w);
void noMouseTracking(QWidget *w);
// Fixed both ways, stretch 0; the height-for-width flag stays as it was.
void fixedSize(QWidget *w);

} // namespace TuningForm
