/*
 * Builds the form's palettes and fonts and hands them out by reference. A palette starts as a copy
 * of the P1 table, takes the rows of Differences that carry its scheme, and is then written into a
 * QPalette role by role. All palettes are made together in the first call of schemePalette, and
 * all fonts in the first call of formFont; later calls only index an array. The enum values serve
 * as indices, so enums, tables and array sizes have to change together.
 */
#include "TuningSchemes.h"

#include <array>
#include <initializer_list>

namespace TuningForm {
namespace {

using R = QPalette::ColorRole;

// Role numbers are Qt's own ColorRole values and serve as the row index of P1Table, as bit numbers
// in the role masks and as loop counters. Moving a row of P1Table would therefore give its colours
// to another role.
constexpr int RoleCount = 17; // WindowText (0) .. AlternateBase (16)

// P1, the window's scheme: Active, Inactive, Disabled per role.
constexpr unsigned P1Table[RoleCount][3] = {
    {0x000000, 0x000000, 0x76746c}, // WindowText
    {0x7c684d, 0x7c684d, 0x7c684d}, // Button
    {0xaaaa7f, 0xaaaa7f, 0xaaaa7f}, // Light
    {0xf1efe2, 0xf1efe2, 0xf5f4eb}, // Midlight
    {0xaca899, 0xaca899, 0xaca899}, // Dark
    {0x9d9b90, 0x9d9b90, 0x9d9b90}, // Mid
    {0x000000, 0x000000, 0x76746c}, // Text
    {0xffffff, 0xffffff, 0xffffff}, // BrightText
    {0x000000, 0x000000, 0x76746c}, // ButtonText
    {0xaca899, 0xaca899, 0x7c684d}, // Base
    {0x7c684d, 0x7c684d, 0x7c684d}, // Window
    {0x716f64, 0x716f64, 0x000000}, // Shadow
    {0x316ac5, 0xece9d8, 0x316ac5}, // Highlight
    {0xffffff, 0x000000, 0xffffff}, // HighlightedText
    {0x0000ff, 0x0000ff, 0x0000ff}, // Link
    {0xff00ff, 0xff00ff, 0xff00ff}, // LinkVisited
    {0x9c998b, 0x9c998b, 0x9c998b}, // AlternateBase
};

enum Groups : unsigned { A = 1, I = 2, D = 4, AI = A | I, All = A | I | D };

// Turns a list of roles into a mask with one bit per role. Button is 1 and Window is 10 in Qt's
// enum, so roles({R::Button, R::Window}) gives 2 + 1024 = 1026. Roles from RoleCount upwards would
// set bits that build never looks at.
constexpr unsigned roles(std::initializer_list<R> list)
{
    unsigned mask = 0;
    for (R r : list)
        mask |= 1u << r;
    return mask;
}
// Bits 0 to 16 set, which is 131071.
constexpr unsigned EveryRole = (1u << RoleCount) - 1;

// Where a scheme differs from P1.
struct Difference {
    Scheme scheme;
    // A mask of Groups bits, not a QPalette::ColorGroup; Qt numbers its groups differently.
    unsigned groups;
    unsigned roles;
    // Written as 0xRRGGBB, without an alpha part.
    unsigned rgb;
};

// "As P18" for the Disabled group of P18, P19 and P21.
constexpr unsigned P18Disabled = roles({R::WindowText, R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Text,
                                        R::ButtonText, R::Base, R::Window, R::Shadow, R::AlternateBase});

// Only cells that differ from P1 need a row; P1 itself has none. In P4, Button becomes 0x550000 in
// all groups and Base 0x7c684d in Active and Inactive, while Disabled Base keeps P1's value, which
// is also 0x7c684d. No two rows of a scheme set the same cell at present, so their order has no
// effect; if two did, the later one would win. A change to P1Table shows in every scheme that does
// not override the cell.
constexpr Difference Differences[] = {
    {P2, AI, roles({R::Button, R::Window}), 0x550000},
    {P2, D, roles({R::Button, R::Base, R::Window}), 0x550000},

    {P3, AI, roles({R::Button, R::Light, R::Midlight, R::Base, R::Window, R::Highlight, R::Link}), 0x550000},
    {P3, D, roles({R::Button, R::Light, R::Midlight, R::Base, R::Window, R::Link}), 0x550000},
    {P3, D, roles({R::Highlight}), 0x470000},

    {P4, A | I | D, roles({R::Button}), 0x550000},
    {P4, AI, roles({R::Base}), 0x7c684d},

    {P5, All, roles({R::Button}), 0x550000},
    {P5, AI, roles({R::Base}), 0xaaa271},
    {P5, All, roles({R::Window}), 0xaaaa7f},
    {P5, D, roles({R::Base}), 0xaaaa7f},

    {P6, AI, roles({R::WindowText}), 0x540d09},
    {P6, All, roles({R::Button, R::Window}), 0xaaaa7f},
    {P6, All, roles({R::Midlight}), 0x7c684d},
    {P6, All, roles({R::BrightText}), 0x3b0606},
    {P6, AI, roles({R::ButtonText}), 0xffffff},
    {P6, AI, roles({R::Base}), 0x3b0606},
    {P6, D, roles({R::Base}), 0xaaaa7f},

    {P7, AI, roles({R::WindowText}), 0x540d09},
    {P7, AI, roles({R::ButtonText, R::Base}), 0x3b0606},
    {P7, All, roles({R::Light, R::Midlight, R::BrightText, R::HighlightedText}), 0x3b0606},

    {P8, All, roles({R::BrightText}), 0x7c684d},

    {P9, AI, roles({R::Button, R::Light, R::Midlight, R::Dark, R::BrightText}), 0x550000},
    {P9, AI, roles({R::Text, R::ButtonText, R::HighlightedText}), 0x7c684d},
    {P9, D, roles({R::WindowText, R::Button, R::Light, R::Midlight, R::Dark, R::Text, R::BrightText, R::ButtonText}),
     0x550000},
    {P9, D, roles({R::HighlightedText}), 0x7c684d},

    {P10, AI, roles({R::WindowText}), 0x7c684d},

    {P11, AI, roles({R::WindowText}), 0x7c684d},
    {P11, A, roles({R::Midlight, R::Dark, R::Mid, R::Text}), 0xdbd1c2},

    {P12, All, roles({R::Light, R::Midlight}), 0x7c684d},
    {P12, All, roles({R::Window}), 0x3b0606},
    {P12, D, roles({R::Base}), 0x3b0606},

    {P13, AI, roles({R::WindowText}), 0xdbd0c0},

    {P14, AI, roles({R::WindowText, R::Base}), 0x7c684d},

    {P15, AI, roles({R::WindowText}), 0x7c684d},
    {P15, I, roles({R::Highlight}), 0x316ac5},
    {P15, I, roles({R::HighlightedText}), 0xffffff},

    {P16, AI, roles({R::Base}), 0x7c684d},

    {P17, AI, roles({R::WindowText, R::Base}), 0x7c684d},
    {P17, AI, roles({R::Light, R::Midlight, R::Dark}), 0x3b0606},
    {P17, I, roles({R::Highlight}), 0x316ac5},
    {P17, I, roles({R::HighlightedText}), 0xffffff},

    {P18, AI, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Base, R::Window, R::Shadow,
                     R::AlternateBase}),
     0x3b0606},
    {P18, D, P18Disabled, 0x3b0606},

    {P19, AI, roles({R::Base, R::Shadow, R::AlternateBase}), 0x3b0606},
    {P19, A, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Window}), 0x540808},
    {P19, I, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Window}), 0x3b0606},
    {P19, D, P18Disabled, 0x3b0606},

    {P20, AI, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Window, R::Shadow, R::AlternateBase}),
     0x000000},
    {P20, A, roles({R::Base}), 0x000000},
    {P20, I, roles({R::Base}), 0x3b0606},
    // The form's Disabled Midlight of this scheme is no valid colour; black like
    // the scheme's other disabled roles.
    {P20, D, roles({R::WindowText, R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Text, R::ButtonText, R::Base,
                    R::Window, R::AlternateBase}),
     0x000000},

    {P21, AI, roles({R::Base, R::Window, R::AlternateBase}), 0x3b0606},
    {P21, A, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Shadow}), 0x550000},
    {P21, I, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::Shadow}), 0x3b0606},
    {P21, D, P18Disabled, 0x3b0606},

    {P22, A, roles({R::WindowText, R::Text, R::ButtonText}), 0xffffff},
    {P22, A, roles({R::Button, R::Window}), 0x000000},
    {P22, I, roles({R::WindowText}), 0x7c684d},

    {P23, All, roles({R::Light, R::Midlight, R::Dark, R::Mid, R::Shadow}), 0x7c684d},
    {P23, D, roles({R::WindowText, R::Text, R::ButtonText}), 0x7c684d},
    {P23, All, roles({R::BrightText}), 0xdbd0c0},
    {P23, AI, roles({R::Base}), 0xffffff},
    {P23, D, roles({R::Base}), 0x3b0606},
    {P23, All, roles({R::Window}), 0x3b0606},
    {P23, AI, roles({R::Highlight}), 0xdbd0c0},
    {P23, D, roles({R::Highlight}), 0xb7aea0},

    {P24, All, roles({R::BrightText, R::Window}), 0x000000},
    {P24, AI, roles({R::ButtonText}), 0xdbd0c0},
    {P24, A, roles({R::WindowText}), 0xc8c8c8},
    {P24, A, roles({R::Button, R::Light, R::Midlight, R::Dark, R::Mid, R::HighlightedText, R::LinkVisited}), 0x000000},
    {P24, A, roles({R::Text}), 0xffffff},
    {P24, I | D, roles({R::Light, R::Midlight}), 0x7c684d},
    {P24, I, roles({R::Text}), 0xdbd0c0},
    {P24, D, roles({R::Base, R::HighlightedText}), 0x000000},

    {P25, All, roles({R::Light, R::Midlight}), 0x7c684d},
    {P25, All, roles({R::Window}), 0xdbd0c0},
    {P25, A, roles({R::WindowText}), 0xffffff},
    {P25, D, roles({R::Base}), 0xdbd0c0},

    {P26, A, EveryRole, 0xe0d6cd},
    {P26, I | D, roles({R::Light, R::Midlight}), 0x7c684d},
    {P26, I | D, roles({R::Window}), 0xffffff},
    {P26, D, roles({R::Base}), 0xffffff},
};

// Qt's enum runs Active, Disabled, Inactive, whereas the columns here run Active, Inactive,
// Disabled. Casting the column number to a group would swap the last two.
constexpr QPalette::ColorGroup GroupOf[3] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Works on a plain array of colours first and creates the brushes at the end, so each role and
// group is set once in the palette, whatever the number of rows that touched it.
QPalette build(Scheme scheme)
{
    unsigned colour[RoleCount][3];
    for (int r = 0; r < RoleCount; ++r)
        for (int g = 0; g < 3; ++g)
            colour[r][g] = P1Table[r][g];
    for (const Difference &d : Differences) {
        if (d.scheme != scheme)
            continue;
        // A row covers every pairing of its roles with its groups: two roles with AI change four
        // cells.
        for (int r = 0; r < RoleCount; ++r)
            for (int g = 0; g < 3; ++g)
                if ((d.roles & (1u << r)) && (d.groups & (1u << g)))
                    colour[r][g] = d.rgb;
    }
    QPalette palette;
    // QColor ignores the alpha byte of a QRgb, so these values come out opaque although their top
    // byte is 0.
    for (int r = 0; r < RoleCount; ++r)
        for (int g = 0; g < 3; ++g)
            palette.setBrush(GroupOf[g], QPalette::ColorRole(r), QBrush(QColor(QRgb(colour[r][g]))));
    return palette;
}

// Switching attributes off explicitly is not idle: QFont remembers which attributes were set, and
// those are not taken over from the parent widget's font. The weight follows setBold and agrees
// with it, 75 being bold and 50 normal.
QFont make(const char *family, int pointSize, bool bold)
{
    QFont font;
    font.setFamily(QString::fromLatin1(family));
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setWeight(bold ? 75 : 50);
    font.setStrikeOut(false);
    return font;
}

} // namespace

// The scheme is used as an index without a check, so it has to be one of the enum's values.
// Inherit yields a default QPalette, since the loop starts at P1 and leaves slot 0 alone. The
// reference stays valid until the program ends.
const QPalette &schemePalette(Scheme scheme)
{
    // A local static is filled on the first call, not at program start, so the application object
    // can exist before any palette is made.
    static const std::array<QPalette, P26 + 1> palettes = [] {
        std::array<QPalette, P26 + 1> all;
        for (int s = P1; s <= P26; ++s)
            all[s] = build(Scheme(s));
        return all;
    }();
    return palettes[scheme];
}

const QFont &formFont(FormFont font)
{
    // The entries have to follow the order of FormFont, with the default font in slot 0 for
    // NoFont. An enumerator added after ShellDlg8 needs both an entry here and a larger array
    // bound.
    static const std::array<QFont, ShellDlg8 + 1> fonts = {
        QFont(),
        make("Times New Roman", 10, false),
        make("MS Shell Dlg", 12, true),
        make("Arial", 6, false),
        make("Arial", 7, false),
        make("MS Shell Dlg", 6, false),
        make("MS Shell Dlg", 8, false),
    };
    return fonts[font];
}

} // namespace TuningForm
