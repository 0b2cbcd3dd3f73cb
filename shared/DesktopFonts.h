#pragma once
#include <QByteArray>
#include <QString>

// The forms are laid out for the fonts of the desktop they were drawn on: its
// dialog font "MS Shell Dlg 2" at 8 points for everything that names no font,
// and "Arial", "Times New Roman" and "Tahoma" where a form names them. Linux
// has none of them; without help fontconfig falls back to wider faces and the
// texts no longer fit their room. Install() makes the dialog font the
// application's font, maps each name to a face with the same metrics
// (Liberation Sans and Serif, Wine's Tahoma) and draws our own pictures for
// the button glyphs of the symbol fonts. Both programs call it once, right
// after the application object exists; tests that look at texts do the same.
namespace DesktopFonts {

// The font resolution of that desktop: its point sizes become the same whole
// pixel sizes here. Both programs (and every test that links this layer) ask
// Qt for it before their application object exists, unless QT_FONT_DPI says
// otherwise.
constexpr int DotsPerInch = 96;

void Install();

// The face a family name is drawn with after Install() (for messages and tests).
QString FaceFor(const QString &family);

// A TrueType file whose bitmap strikes ("EBLC") carry the line metrics of the
// face itself (its Windows ascent and descent, scaled to each strike's size);
// any other file as it is.
QByteArray WithFaceLineMetrics(QByteArray font);

// The bold face of a family made from its regular TrueType file, for Qt to
// draw thickened; empty when the file is not one.
QByteArray BoldFromRegular(QByteArray font);

}
