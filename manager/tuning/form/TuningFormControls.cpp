// Tonal, refine and fine-tune sliders, the thermometers, the teep slider, the logo
// and the view buttons of the main panel.
#include "TuningFormRows.h"

#include "OrviThermo.h"

#include <QLabel>
#include <QSlider>
#include <QToolButton>

namespace TuningForm {
namespace {

using F = Form;

// The tonal and refine sliders and the ten sliders of the fine-tune row.
void scaleSlider(QWidget *w)
{
    // The cast is unchecked: a row may name this setup only if its member is a QSlider, since the
    // table itself does not check the match.
    auto *s = static_cast<QSlider *>(w);
    s->setOrientation(Qt::Vertical);
    // The minimum stays at the slider's default of 0, so the range is 0 to 10, the same as the
    // scale formThermo sets.
    s->setMaximum(10);
    s->setSingleStep(1);
    s->setTickPosition(QSlider::NoTicks);
}

// Raising the minimum to 4 moves the value from 0 to 4.
void teep(QWidget *w)
{
    auto *s = static_cast<QSlider *>(w);
    s->setMinimum(4);
    s->setMaximum(8);
    // The arrow keys go 4, 6, 8. The step does not bind the mouse, so a drag can still leave the
    // value at 5 or 7.
    s->setSingleStep(2);
    s->setOrientation(Qt::Vertical);
    s->setTickPosition(QSlider::NoTicks);
}

// Vertical with the scale on the left, border 2, pipe 10, spacing 3 and the alarm
// off are the thermometer's own defaults.
void formThermo(QWidget *w)
{
    auto *t = static_cast<OrviThermo *>(w);
    // Spans the same 0 to 10 as the tonal and refine sliders, so a slider value can be shown
    // without conversion: 5 reaches the middle of the pipe.
    t->setScale(0.0, 10.0);
    t->setFillColor(QColor(0x00, 0xff, 0x00));
}

// Takes the scale and colour from formThermo, then changes what differs. The scale stays 0 to 10
// although the teep slider runs from 4 to 8, so a value of 4 would reach 40 % of the pipe and 8
// would reach 80 %.
void teepThermo(QWidget *w)
{
    formThermo(w);
    auto *t = static_cast<OrviThermo *>(w);
    t->setOrientation(Qt::Horizontal);
    // The row for this thermometer is only 4 pixels high, which leaves no room for a scale beside
    // the pipe.
    t->setScalePosition(QwtThermo::NoScale);
}

// Shared by the six view buttons at the end of controlRows, whose own rectangles are 30 by 30.
constexpr QSize Icon35 = {35, 35};

} // namespace

// These rows are children of frame_6, which in<> reads from the form when a row is built, so
// panelRows has to run first. In the fine-tune row each slider is 12 wide on a step of 14, which
// leaves a gap of 2: i = 0 covers x 365 to 376 and i = 1 starts at 379. The numbers in the member
// names do not follow the position: from the left they run 12, 15, 13, 14, 11, 10, 9, 8, and then
// 5 and 3 in controlRows.
FormTable sliderRows()
{
    // Static because FormTable holds only a pointer to the rows and a count; a plain local array
    // would be gone when the caller reads it.
    static const FormRow rows[] = {
        {make<&F::verticalSlider_16>, in<&F::frame_6>, "verticalSlider_16", {299, 413, 12, 100}, P14, NoFont, scaleSlider},
        {make<&F::verticalSlider_17>, in<&F::frame_6>, "verticalSlider_17", {321, 413, 12, 100}, P14, NoFont, scaleSlider},
        {make<&F::timeLabel>, in<&F::frame_6>, "label_25", {150, 683, 164, 35}, P15},
        {make<&F::label_10>, in<&F::frame_6>, "label_10", {287, 518, 33, 16}, P15, Arial7},
        {make<&F::label_11>, in<&F::frame_6>, "label_11", {318, 518, 33, 16}, P10, Arial7},
        {make<&F::label_21>, in<&F::frame_6>, "label_21", {333, 415, 19, 10}, P10, ShellDlg6, alignTopLeft},
        {make<&F::label_20>, in<&F::frame_6>, "label_20", {335, 502, 19, 10}, P10, ShellDlg6, alignTopLeft},
        {make<&F::label_31>, in<&F::frame_6>, "label_31", {355, 405, 10, 5}, P10, Arial6, alignTopLeft},
        {make<&F::label_13>, in<&F::frame_6>, "label_13", {375, 520, 118, 12}, P10, Arial7},
        // Fine-tune row at x = 365 + 14 i; its last two sliders follow below.
        {make<&F::verticalSlider_12>, in<&F::frame_6>, "verticalSlider_12", {365 + 14 * 0, 400, 12, 101}, P14, NoFont, scaleSlider},
        {make<&F::verticalSlider_15>, in<&F::frame_6>, "verticalSlider_15", {365 + 14 * 1, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_13>, in<&F::frame_6>, "verticalSlider_13", {365 + 14 * 2, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_14>, in<&F::frame_6>, "verticalSlider_14", {365 + 14 * 3, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_11>, in<&F::frame_6>, "verticalSlider_11", {365 + 14 * 4, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_10>, in<&F::frame_6>, "verticalSlider_10", {365 + 14 * 5, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_9>, in<&F::frame_6>, "verticalSlider_9", {365 + 14 * 6, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_8>, in<&F::frame_6>, "verticalSlider_8", {365 + 14 * 7, 400, 12, 101}, P16, NoFont, scaleSlider},
    };
    return table(rows);
}

// Has to follow sliderRows, because later siblings stack above earlier ones. The tonal slider
// covers x 299 to 310 and its thermometer 305 to 310, so the thermometer is drawn over the
// slider's right half; the refine pair at 321 and 326 works the same way. The monitor button and
// the two play buttons also overlap, with playButtonZIV2 on top, so a lower one is seen only while
// those above it are hidden.
FormTable controlRows()
{
    // Several scale labels are 150 high but aligned to the top left, so only their top edge places
    // the text: label_25 at y 405 and label_24 at y 509 mark the upper and lower ends of the teep
    // slider, which spans 403 to 517.
    static const FormRow rows[] = {
        {make<&F::verticalSlider_5>, in<&F::frame_6>, "verticalSlider_5", {365 + 14 * 8, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::verticalSlider_3>, in<&F::frame_6>, "verticalSlider_3", {365 + 14 * 9, 400, 12, 101}, P16, NoFont, scaleSlider},
        {make<&F::label_22>, in<&F::frame_6>, "label_22", {496, 498, 10, 15}, P10, Arial6, alignTopLeft},
        {make<&F::label_23>, in<&F::frame_6>, "label_23", {496, 399, 10, 150}, P10, Arial6, alignTopLeft},
        {make<&F::label_7>, in<&F::frame_6>, "label_7", {358, 399, 10, 150}, P10, Arial6, alignTopLeft},
        {make<&F::label_8>, in<&F::frame_6>, "label_8", {358, 498, 10, 15}, P10, Arial6, alignTopLeft},
        {make<&F::label_14>, in<&F::frame_6>, "label_14", {284, 502, 19, 10}, P10, ShellDlg6, alignTopLeft},
        {make<&F::label_12>, in<&F::frame_6>, "label_12", {284, 415, 19, 10}, P10, ShellDlg6, alignTopLeft},
        {make<&F::label_16>, in<&F::frame_6>, "label_16", {192, 448, 22, 12}, P10, Arial7},
        {make<&F::label_15>, in<&F::frame_6>, "label_15", {192, 520, 48, 12}, P10, Arial7},
        {make<&F::label_25>, in<&F::frame_6>, "label_25", {204, 405, 15, 150}, P10, Arial6, alignTopLeft},
        {make<&F::teepSlider>, in<&F::frame_6>, "teepSlider", {214, 403, 12, 115}, P17, NoFont, teep},
        {make<&F::teepThermo>, in<&F::frame_6>, "teepSlider", {25, 590, 150, 4}, P17, NoFont, teepThermo},
        {make<&F::tonalThermo>, in<&F::frame_6>, "tonalThermo", {305, 410, 6, 112}, P17, NoFont, formThermo},
        {make<&F::refineThermo>, in<&F::frame_6>, "refineThermo", {326, 410, 6, 112}, P17, NoFont, formThermo},
        {make<&F::label_24>, in<&F::frame_6>, "label_24", {200, 509, 10, 150}, P10, Arial6, alignTopLeft},
        {make<&F::label_3>, in<&F::frame_6>, "label_3", {405, 685, 160, 40}, P5, NoFont, nullptr, nullptr, ":/images/JUX_labsLogo.png"},
        {make<&F::monitorButtonZIV>, in<&F::frame_6>, "monitorButtonZIV", {269, 561, 55, 30}, P18, NoFont, nullptr, nullptr, nullptr, {55, 30}},
        {make<&F::byPassZIV>, in<&F::frame_6>, "byPassZIV", {50, 600, 95, 40}, P19, NoFont, nullptr, nullptr, nullptr, {95, 40}},
        {make<&F::playButtonZIV>, in<&F::frame_6>, "playButtonZIV", {268, 562, 55, 30}, P18, NoFont, noMouseTracking, nullptr, nullptr, {55, 30}},
        {make<&F::playButtonZIV2>, in<&F::frame_6>, "playButtonZIV", {268, 562, 55, 30}, P18, NoFont, noMouseTracking, nullptr, nullptr, {55, 30}},
        {make<&F::View1Tb>, in<&F::frame_6>, "View1Tb", {470, 31, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Input Waveform"},
        {make<&F::View2Tb>, in<&F::frame_6>, "View2Tb", {470, 67, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Output Waveform"},
        {make<&F::View3Tb>, in<&F::frame_6>, "View3Tb", {470, 97, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Input Spectrum"},
        {make<&F::View4Tb>, in<&F::frame_6>, "View4Tb", {470, 132, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Output Spectrum"},
        {make<&F::View5Tb>, in<&F::frame_6>, "View4Tb", {470, 167, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Input Spectogram"},
        {make<&F::View6Tb>, in<&F::frame_6>, "View4Tb", {470, 202, 30, 30}, P20, NoFont, nullptr, nullptr, nullptr, Icon35, "Output Spectogram"},
    };
    // The row count is deduced from the array, so a row can be added or removed without changing a
    // number elsewhere.
    return table(rows);
}

} // namespace TuningForm
