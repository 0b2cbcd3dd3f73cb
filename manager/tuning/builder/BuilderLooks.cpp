// The palettes and fonts of the layout builder. Roles in QPalette order: WindowText,
// Button, Light, Midlight, Dark, Mid, Text, BrightText, ButtonText, Base, Window,
// Shadow, Highlight, HighlightedText, Link, LinkVisited, AlternateBase.
#include "BuilderRows.h"

#include "TuningPalette.h"

#include <array>

namespace TuningBuild {

namespace {

using TuningPalette::Roles;

// The disabled group that the shared palettes have in common.
constexpr Roles CommonDisabled = {0x76746c, 0x7c684d, 0xaaaa7f, 0xf5f4eb, 0xaca899, 0x9d9b90, 0x76746c, 0xffffff, 0x76746c,
                                  0x7c684d, 0x7c684d, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};

// Works on a copy, so the table passed in stays as it was and one table can serve several
// palettes. The role's enum value is the index, which is why the tables have to keep QPalette
// order. Pass only roles up to AlternateBase, the last one the tables list.
constexpr Roles with(Roles r, std::initializer_list<std::pair<QPalette::ColorRole, QRgb>> changes)
{
    // Changes apply in list order, so if a role appears twice the later colour wins.
    for (const auto &c : changes)
        r[size_t(c.first)] = c.second;
    return r;
}

using R = QPalette;

// The values are 0xrrggbb with no alpha byte.
constexpr Roles White = {0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff,
                         0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff, 0xffffff};
// Two tables below repeat this one with a single role changed: ThresholdActive has another Window
// and ScaleActive another WindowText. A change meant for section captions in general has to be
// made in all three.
constexpr Roles Section = {0xdbd0c0, 0x7c684d, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                           0xaca899, 0x7c684d, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
// Light, Midlight, Dark and Shadow are one colour, so a bevel drawn with them shows no light and
// dark edge.
constexpr Roles Meters = {0x7c684d, 0x7c684d, 0x522525, 0x522525, 0x522525, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                          0x7c684d, 0x7c684d, 0x522525, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
constexpr Roles SectionMeters = {0x7c684d, 0x7c684d, 0x522525, 0x3b0606, 0x3b0606, 0x9d9b90, 0x000000, 0xffffff,
                                 0x000000, 0x7c684d, 0x7c684d, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                 0x9c998b};

// WindowText and Window are the same colour, so whatever is drawn in WindowText disappears on a
// Window ground, while Text stays white.
constexpr Roles KnobActive = {0x7c684d, 0x7c684d, 0xffffff, 0xffe8b8, 0x51362d, 0x9d9b90, 0xffffff, 0xffffff, 0x550000,
                              0xaa776b, 0x7c684d, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
// Button, Window and the shading roles share one colour, which leaves the button's picture without
// a visible bevel.
constexpr Roles ArrowButtonActive = {0x000000, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x000000, 0xffffff,
                                     0x000000, 0xaca899, 0x522525, 0x522525, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                     0x9c998b};
// SectionMeters with a darker Light and with pale yellow for WindowText and Text.
constexpr Roles DrcMeterActive = {0xfdfdc8, 0x7c684d, 0x3b0606, 0x3b0606, 0x3b0606, 0x9d9b90, 0xfdfdc8, 0xffffff,
                                  0x000000, 0x7c684d, 0x7c684d, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                  0x9c998b};
constexpr Roles ThresholdActive = {0xdbd0c0, 0x7c684d, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff,
                                   0x000000, 0xaca899, 0x692b2b, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                   0x9c998b};
constexpr Roles StatusActive = {0x000000, 0x7c684d, 0x7c684d, 0x7c684d, 0xaca899, 0x9d9b90, 0x000000, 0xffffff,
                                0x000000, 0xaca899, 0x3b0606, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                0x9c998b};
// Plain zeros for the 17 roles; the Arrow look uses it as it is, and WaveformLabel with one role
// changed.
constexpr Roles Black = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr Roles ArrowInactive = {0x000000, 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x000000, 0xffffff,
                                 0x000000, 0xaca899, 0x3b0606, 0x3b0606, 0xece9d8, 0x000000, 0x0000ff, 0xff00ff,
                                 0x9c998b};
// The text roles have the same colour as Button and Window, so the text of a disabled widget
// disappears.
constexpr Roles ArrowDisabled = {0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0xffffff,
                                 0x3b0606, 0x3b0606, 0x3b0606, 0x3b0606, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                 0x9c998b};
constexpr Roles ScaleActive = {0xbeb4a0, 0x7c684d, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff,
                               0x000000, 0xaca899, 0x7c684d, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                               0x9c998b};
// The selection colour is light here, so HighlightedText is black instead of the white most tables
// use.
constexpr Roles SampleActive = {0x000000, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0, 0xaca899, 0x9d9b90, 0x000000, 0xffffff,
                                0x000000, 0xffffff, 0x3b0606, 0x716f64, 0xdbd0c0, 0x000000, 0x0000ff, 0xff00ff,
                                0x9c998b};
constexpr Roles SampleDisabled = {0x76746c, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0, 0xaca899, 0x9d9b90, 0x76746c, 0xffffff,
                                  0x76746c, 0x3b0606, 0x3b0606, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                  0x9c998b};
constexpr Roles MenuBarActive = {0xffffff, 0x692b2b, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0, 0xdbd0c0,
                                 0xdbd0c0, 0xaca899, 0xffffff, 0x716f64, 0xd2a9a9, 0xffffff, 0x0000ff, 0xff00ff,
                                 0x9c998b};
// Also the inactive group of the Menus look, so a change here shows in the menus as well as in the
// menu bar.
constexpr Roles MenuBarInactive = with(MenuBarActive, {{R::Button, 0x692b2b}, {R::Light, 0x692b2b},
                                                       {R::Midlight, 0x692b2b}, {R::Dark, 0x692b2b},
                                                       {R::Mid, 0x692b2b}, {R::Window, 0x692b2b},
                                                       {R::Text, 0xffffff}, {R::BrightText, 0xffffff}});
// CommonDisabled with Button, Base and Window replaced by the menu bar's 0x692b2b.
constexpr Roles MenuBarDisabled = {0x76746c, 0x692b2b, 0xaaaa7f, 0xf5f4eb, 0xaca899, 0x9d9b90, 0x76746c, 0xffffff,
                                   0x76746c, 0x692b2b, 0x692b2b, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                   0x9c998b};
// A selected entry is the reverse of a normal one: 0x692b2b on white becomes white on 0x692b2b.
// Keep Text, Window and the two highlight roles in step.
constexpr Roles MenusActive = {0x692b2b, 0xdcd1c3, 0x000000, 0xdcd1c3, 0xdcd1c3, 0xdcd1c3, 0x692b2b, 0xdbd0c0,
                               0x692b2b, 0xaca899, 0xffffff, 0x716f64, 0x692b2b, 0xffffff, 0x0000ff, 0xff00ff,
                               0x9c998b};
constexpr Roles MenusDisabled = {0xdcd1c3, 0xe6e6e6, 0xe6e6e6, 0xe6e6e6, 0xe6e6e6, 0xe6e6e6, 0x76746c, 0xffffff,
                                 0xe6e6e6, 0x692b2b, 0x692b2b, 0x000000, 0xf5f5f5, 0xffffff, 0x0000ff, 0xff00ff,
                                 0x9c998b};
// Surfaces and shading are one colour and the text is black; the disabled table also turns the
// text to the surface colour, which hides it.
constexpr Roles ResetActive = {0x000000, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x000000, 0xffffff,
                               0x000000, 0x522525, 0x522525, 0x522525, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                               0x522525};
constexpr Roles ResetDisabled = {0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0xffffff,
                                 0x522525, 0x522525, 0x522525, 0x522525, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                 0x522525};
// One colour for each role, so a frame or title drawn from this palette does not stand out from a
// ground of that colour.
constexpr Roles GroupBoxActive = {0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525,
                                  0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525,
                                  0x522525};
// The first ten roles match the active table; from Window on, the last seven are 0x7c684d.
constexpr Roles GroupBoxDisabled = {0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525, 0x522525,
                                    0x522525, 0x522525, 0x7c684d, 0x7c684d, 0x7c684d, 0x7c684d, 0x7c684d, 0x7c684d,
                                    0x7c684d};
constexpr Roles SpectrumActive = {0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x9d9b90, 0x000000, 0xffffff,
                                  0x000000, 0x000000, 0x000000, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                  0x9c998b};
// CommonDisabled with Button, Base and Window set to black, so a disabled widget keeps the black
// ground.
constexpr Roles SpectrumDisabled = {0x76746c, 0x000000, 0xaaaa7f, 0xf5f4eb, 0xaca899, 0x9d9b90, 0x76746c, 0xffffff,
                                    0x76746c, 0x000000, 0x000000, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff,
                                    0x9c998b};

// Qt uses the inactive group for windows without keyboard focus. Both roles change together: the
// white text of the usual selection would hardly show on the pale 0xece9d8.
constexpr Roles inactiveHighlight(Roles r)
{
    return with(r, {{R::Highlight, 0xece9d8}, {R::HighlightedText, 0x000000}});
}

// The three arguments have the same type, so swapping two groups still compiles; keep the order
// active, inactive, disabled.
QPalette make(const Roles &active, const Roles &inactive, const Roles &disabled)
{
    return TuningPalette::Make(active, inactive, disabled);
}

// Only the active group's colours; the other roles and groups keep the application's.
QPalette password(QRgb windowText)
{
    QPalette p;
    // The eleven roles listed become white, WindowText among them. The line after the loop has to
    // stay after it, or the caller's colour would be overwritten.
    for (R::ColorRole r : {R::WindowText, R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Text, R::BrightText,
                           R::ButtonText, R::Base, R::Window})
        p.setColor(R::Active, r, Qt::white);
    // The QColor constructor for a QRgb ignores the alpha byte, so 0x000000 gives opaque black and
    // not a transparent colour.
    p.setColor(R::Active, R::WindowText, QColor(windowText));
    return p;
}

// setColor without a group sets the active, inactive and disabled groups at once, so unlike
// password() this look does not change when the window loses focus.
QPalette redOnWhite()
{
    QPalette p;
    p.setColor(R::Window, Qt::white);
    p.setColor(R::WindowText, Qt::red);
    return p;
}

// Indexes the table directly with the look, without a range check. A new Look placed after
// Spectrum needs a larger array, and one without an assignment below yields a default palette.
const QPalette &builderPalette(Look look)
{
    // Built once, on the first call, and kept until the program ends, so returned references stay
    // valid. Building it this late also matters for password() and redOnWhite(), which start from
    // the application's default palette.
    static const std::array<QPalette, Spectrum + 1> palettes = [] {
        std::array<QPalette, Spectrum + 1> p;
        p[Knob] = make(KnobActive, inactiveHighlight(KnobActive),
                       with(KnobActive, {{R::Text, 0xd4d4d4}, {R::Window, 0xd4d4d4}}));
        p[ArrowButton] = make(ArrowButtonActive, inactiveHighlight(ArrowButtonActive),
                              with(ArrowButtonActive, {{R::WindowText, 0x522525}, {R::Text, 0x522525},
                                                       {R::ButtonText, 0x522525}, {R::Base, 0x522525}}));
        // The inactive group turns WindowText to the Window colour, so text drawn in that role
        // disappears when the window loses focus. The disabled changes add up to the values of
        // CommonDisabled.
        p[DrcMeter] = make(DrcMeterActive, with(DrcMeterActive, {{R::WindowText, 0x7c684d}, {R::Text, 0x000000}}),
                           with(DrcMeterActive, {{R::WindowText, 0x76746c}, {R::Light, 0xaaaa7f},
                                                 {R::Midlight, 0xf5f4eb}, {R::Dark, 0xaca899}, {R::Text, 0x76746c},
                                                 {R::ButtonText, 0x76746c}, {R::Shadow, 0x000000}}));
        // The inactive group nests two changes: the highlight pair first, then Window and Shadow.
        // They touch different roles, so neither overwrites the other.
        p[ThresholdLabel] =
            make(ThresholdActive,
                 with(inactiveHighlight(ThresholdActive), {{R::Window, 0x7c684d}, {R::Shadow, 0x692b2b}}),
                 with(ThresholdActive, {{R::WindowText, 0x76746c}, {R::Midlight, 0xf5f4eb}, {R::Text, 0x76746c},
                                        {R::ButtonText, 0x76746c}, {R::Base, 0x7c684d}, {R::Window, 0x7c684d},
                                        {R::Shadow, 0x692b2b}}));
        p[RedOnWhite] = redOnWhite();
        // The active table serves as the inactive group too, so the status lines do not change
        // when focus moves to another window.
        p[StatusLine] = make(StatusActive, StatusActive,
                             with(StatusActive, {{R::WindowText, 0x76746c}, {R::Text, 0x76746c},
                                                 {R::ButtonText, 0x76746c}, {R::Base, 0x3b0606},
                                                 {R::Shadow, 0x000000}}));
        p[Arrow] = make(Black, ArrowInactive, ArrowDisabled);
        p[Password] = password(0xffffff);
        p[PasswordEdit] = password(0x000000);
        p[ScaleLabel] = make(ScaleActive, ScaleActive,
                             with(ScaleActive, {{R::WindowText, 0x76746c}, {R::Text, 0x76746c},
                                                {R::ButtonText, 0x76746c}, {R::Midlight, 0xf5f4eb},
                                                {R::Base, 0x7c684d}, {R::Shadow, 0x000000}}));
        // Only Highlight has to change for the inactive group, because HighlightedText is already
        // black.
        p[SampleList] = make(SampleActive, with(SampleActive, {{R::Highlight, 0xece9d8}}), SampleDisabled);
        // WindowText is white in each of the three groups, so the caption stays readable on the
        // dark ground when inactive or disabled.
        p[WaveformLabel] = make(with(Black, {{R::WindowText, 0xffffff}}),
                                with(ArrowInactive, {{R::WindowText, 0xffffff}}),
                                with(ArrowDisabled, {{R::WindowText, 0xffffff}}));
        p[MenuBar] = make(MenuBarActive, MenuBarInactive, MenuBarDisabled);
        p[Menus] = make(MenusActive, MenuBarInactive, MenusDisabled);
        p[ResetButton] = make(ResetActive, inactiveHighlight(ResetActive), ResetDisabled);
        p[GroupBox] = make(GroupBoxActive, GroupBoxActive, GroupBoxDisabled);
        p[Spectrum] = make(SpectrumActive, SpectrumActive, SpectrumDisabled);
        return p;
    }();
    return palettes[look];
}

} // namespace

// Has to run before palette() is asked for one of the five looks kept in the Ui, and before code
// reads those fields directly, as buildSectionLabels does.
void fillSharedLooks(Ui &ui)
{
    ui.whiteTextPalette = make(White, with(White, {{R::Highlight, 0xece9d8}}), CommonDisabled);
    ui.sectionLabelPalette = make(Section, inactiveHighlight(Section), CommonDisabled);
    ui.meterPalette = make(Meters, Meters, CommonDisabled);
    ui.sectionMeterPalette = make(SectionMeters, with(SectionMeters, {{R::Light, 0x3b0606}}), CommonDisabled);
    // A copy, so sectionLabelPalette has to be filled first; later changes to one do not reach the
    // other.
    ui.dbLabelPalette = ui.sectionLabelPalette;
    ui.dbLabelFont = font({Arial, 6});
}

// Five looks come from fields of the Ui and follow a later change of those fields; the rest come
// from the table shared by the whole process. The result is a reference, so for those five it is
// valid only as long as the Ui.
const QPalette &palette(const Ui &ui, Look look)
{
    switch (look) {
    case WhiteText: return ui.whiteTextPalette;
    case SectionLabel: return ui.sectionLabelPalette;
    case Meter: return ui.meterPalette;
    case SectionMeter: return ui.sectionMeterPalette;
    case DbLabel: return ui.dbLabelPalette;
    // A new look that is stored in the Ui needs its own case above; otherwise it ends here and
    // gets the table's entry instead.
    default: return builderPalette(look);
    }
}

} // namespace TuningBuild
