#pragma once
#include <QPixmap>

class QColor;
class QString;

// Buttons and a slider thumb of both programs show single characters of the
// symbol fonts "webdings" and "wingdings 3" (a play triangle, a stop square, a
// wrench...). Linux has no such fonts and would show the plain letters ("4",
// "<", "@"). We draw our own picture of each glyph in its place: the widget
// keeps its text, font and tool tip; only what is painted changes.
namespace SymbolGlyphs {

// Paints the pictures from now on, for every button and label of the
// application whose font is a symbol font and that has no icon or pixmap of
// its own. Called by DesktopFonts::Install().
void Install();

// Our picture of `text` in the symbol font `family`, `size` pixels square, in
// `color`; a null pixmap when we have none (the text is then drawn as it is).
QPixmap Picture(const QString &family, const QString &text, int size, const QColor &color);

}
