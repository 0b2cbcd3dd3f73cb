#include "ZIVCheckBox.h"

#include "TuningPalette.h"

#include <QStyle>
#include <QStyleFactory>

namespace {

using TuningPalette::Roles;

// Roles in QPalette order: WindowText, Button, Light, Midlight, Dark, Mid, Text,
// BrightText, ButtonText, Base, Window, Shadow, Highlight, HighlightedText, Link,
// LinkVisited, AlternateBase.
const Roles Built = {0xdbd0c0, 0xffffff, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                     0xffffff, 0xffffff, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
const Roles EnterActive = {0xe3c99d, 0x550000, 0xf5dd6f, 0xf5dd6f, 0xf5dd6f, 0xf5dd6f, 0x000000, 0xffffff, 0x000000,
                           0xffffff, 0xffffff, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
const Roles EnterInactive = {0xe3c99d, 0x550000, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                             0xaaa271, 0xaaaa7f, 0x716f64, 0xece9d8, 0x000000, 0x0000ff, 0xff00ff, 0x9c998b};
const Roles LeaveActive = {0xdbd0c0, 0x550000, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                           0xffffff, 0xffffff, 0x716f64, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};
const Roles LeaveInactive = {0xdbd0c0, 0x550000, 0xaaaa7f, 0xf1efe2, 0xaca899, 0x9d9b90, 0x000000, 0xffffff, 0x000000,
                             0xaaa271, 0xaaaa7f, 0x716f64, 0xece9d8, 0x000000, 0x0000ff, 0xff00ff, 0x9c998b};
const Roles Disabled = {0x76746c, 0x550000, 0xaaaa7f, 0xf5f4eb, 0xaca899, 0x9d9b90, 0x76746c, 0xffffff, 0x76746c,
                        0xaaaa7f, 0xaaaa7f, 0x000000, 0x316ac5, 0xffffff, 0x0000ff, 0xff00ff, 0x9c998b};

QFont HoverFont(bool bold)
{
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setBold(bold);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// "windowsxp" does not exist on Linux; Fusion stands in. One instance serves every
// box of the screen (a widget does not own the style it is given) and lives as
// long as the process.
QStyle *CheckBoxStyle()
{
    static QStyle *style = [] {
        QStyle *s = QStyleFactory::create(QStringLiteral("windowsxp"));
        return s ? s : QStyleFactory::create(QStringLiteral("Fusion"));
    }();
    return style;
}

}

ZIVCheckBox::ZIVCheckBox(QWidget *parent) : QCheckBox(parent)
{
    setPalette(TuningPalette::Make(Built, Built, Disabled));
    if (QStyle *style = CheckBoxStyle())
        setStyle(style);
    setIconSize(QSize(15, 15));
}

ZIVCheckBox::~ZIVCheckBox() = default;

void ZIVCheckBox::enterEvent(QEvent *event)
{
    setPalette(TuningPalette::Make(EnterActive, EnterInactive, Disabled));
    setFont(HoverFont(true));
    QCheckBox::enterEvent(event);
}

void ZIVCheckBox::leaveEvent(QEvent *event)
{
    setPalette(TuningPalette::Make(LeaveActive, LeaveInactive, Disabled));
    setFont(HoverFont(false));
    QCheckBox::leaveEvent(event);
}
