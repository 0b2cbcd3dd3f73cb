#pragma once
#include <QFont>
#include <QPalette>

// The colour schemes and fonts of the tuning screen's form "Dialog".
namespace TuningForm {

// P1..P26; Inherit: the widget gets no palette and shows its parent's.
enum Scheme : unsigned char {
    Inherit, P1, P2, P3, P4, P5, P6, P7, P8, P9, P10, P11, P12, P13,
    P14, P15, P16, P17, P18, P19, P20, P21, P22, P23, P24, P25, P26
};

// A scheme sets the seventeen colour roles (WindowText .. AlternateBase) in the
// Active, Inactive and Disabled groups; the tool-tip roles stay unset, so they
// keep the application's values. Built once, shared by every widget.
const QPalette &schemePalette(Scheme scheme);

enum FormFont : unsigned char {
    NoFont,
    TimesNewRoman10,
    ShellDlg12Bold,
    Arial6,
    Arial7,
    ShellDlg6,
    ShellDlg8,
};

// Family and point size; bold (weight 75) only where the name says so, otherwise
// weight 50; never italic, underlined or struck out.
const QFont &formFont(FormFont font);

} // namespace TuningForm
