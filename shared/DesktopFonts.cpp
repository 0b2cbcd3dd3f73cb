#include "DesktopFonts.h"

#include "SymbolGlyphs.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QtEndian>

namespace {

// Debian's fonts-wine keeps its faces outside fontconfig's folders. Its
// Tahoma Bold (tahomabd.ttf) is not used: only its bitmap strikes are bold,
// while its outlines, which Qt draws for smoothed text, are those of the
// regular face set in the bold face's wider advances, so every bold text came
// out thin with a gap after each letter ("/ work/ walk/"). The bold face is
// made from the regular one instead (BoldFromRegular()).
const char *const WineTahoma = "/usr/share/wine/fonts/tahoma.ttf";

quint32 be32(const QByteArray &b, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(b.constData() + at));
}
quint16 be16(const QByteArray &b, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(b.constData() + at));
}

// Offset and length of the table `tag` of a TrueType file; false when it has
// none or the table does not lie inside the file.
bool FindTable(const QByteArray &font, const char *tag, int *offset, int *length)
{
    if (font.size() < 12)
        return false;
    const int tables = be16(font, 4);
    for (int i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const int entry = 12 + 16 * i;
        if (font.mid(entry, 4) != tag)
            continue;
        const quint32 at = be32(font, entry + 8), size = be32(font, entry + 12);
        if (at > quint32(font.size()) || size > quint32(font.size()) - at)
            return false;
        *offset = int(at);
        *length = int(size);
        return true;
    }
    return false;
}

}

// Wine's Tahoma carries bitmap strikes for 8 to 16 pixels, and FreeType takes a
// strike's line metrics for its size: 8 above and 2 below the baseline at 10
// pixels, where the desktop the forms come from ignores a strike's metrics and
// uses the face's (10 and 2). Wrapped lines would be drawn two pixels closer
// than the forms were laid out for, into each other. Each strike gets the face's
// ascent and descent scaled to its size; its glyphs and their widths stay.
QByteArray DesktopFonts::WithFaceLineMetrics(QByteArray font)
{
    int head = 0, headSize = 0, os2 = 0, os2Size = 0, eblc = 0, eblcSize = 0;
    if (!FindTable(font, "head", &head, &headSize) || headSize < 20 || !FindTable(font, "OS/2", &os2, &os2Size)
        || os2Size < 78 || !FindTable(font, "EBLC", &eblc, &eblcSize) || eblcSize < 8)
        return font;
    const int unitsPerEm = be16(font, head + 18);
    const int winAscent = be16(font, os2 + 74), winDescent = be16(font, os2 + 76);
    if (unitsPerEm <= 0)
        return font;
    qToBigEndian<qint16>(qint16(winAscent), reinterpret_cast<uchar *>(font.data() + os2 + 68));
    qToBigEndian<qint16>(qint16(-winDescent), reinterpret_cast<uchar *>(font.data() + os2 + 70));
    qToBigEndian<qint16>(qint16(0), reinterpret_cast<uchar *>(font.data() + os2 + 72));
    const quint32 strikes = be32(font, eblc + 4);
    for (quint32 i = 0; i < strikes && 8 + 48 * (i + 1) <= quint32(eblcSize); ++i) {
        const int strike = eblc + 8 + 48 * int(i);
        const int ppem = uchar(font.at(strike + 45));
        const int ascent = (winAscent * ppem + unitsPerEm / 2) / unitsPerEm;
        const int descent = (winDescent * ppem + unitsPerEm / 2) / unitsPerEm;
        font[strike + 16] = char(qBound(0, ascent, 127));
        font[strike + 17] = char(-qBound(0, descent, 127));
    }
    return font;
}

// Qt thickens the outlines of a face lighter than bold when a bold text asks
// for it (by 1/24 of the em on each glyph, as FreeType does), keeping the
// glyphs' advances, so thickened letters would touch. The copy of the regular
// face registers as the family's bold face ("Bold", a weight class that
// fontconfig counts as bold and Qt still thickens: above the middle between
// semibold and bold, below bold) and gives each glyph that has an outline the
// room its thickening takes, so bold letters stand as far apart as regular ones.
QByteArray DesktopFonts::BoldFromRegular(QByteArray font)
{
    int head = 0, headSize = 0, hhea = 0, hheaSize = 0, hmtx = 0, hmtxSize = 0, maxp = 0, maxpSize = 0;
    int loca = 0, locaSize = 0, os2 = 0, os2Size = 0, name = 0, nameSize = 0;
    if (!FindTable(font, "head", &head, &headSize) || headSize < 54 || !FindTable(font, "hhea", &hhea, &hheaSize)
        || hheaSize < 36 || !FindTable(font, "hmtx", &hmtx, &hmtxSize) || !FindTable(font, "maxp", &maxp, &maxpSize)
        || maxpSize < 6 || !FindTable(font, "loca", &loca, &locaSize) || !FindTable(font, "OS/2", &os2, &os2Size)
        || os2Size < 6 || !FindTable(font, "name", &name, &nameSize) || nameSize < 6)
        return QByteArray();
    const int unitsPerEm = be16(font, head + 18);
    const bool longOffsets = be16(font, head + 50) != 0;
    const int metrics = be16(font, hhea + 34), glyphs = be16(font, maxp + 4);
    if (unitsPerEm <= 0 || metrics > glyphs || 4 * metrics > hmtxSize || (glyphs + 1) * (longOffsets ? 4 : 2) > locaSize)
        return QByteArray();
    auto put16 = [&font](int at, quint16 value) { qToBigEndian<quint16>(value, reinterpret_cast<uchar *>(font.data() + at)); };
    auto glyphStart = [&](int glyph) {
        return longOffsets ? be32(font, loca + 4 * glyph) : 2u * be16(font, loca + 2 * glyph);
    };

    const int thickening = (unitsPerEm + 12) / 24;
    for (int glyph = 0; glyph < metrics; ++glyph) {
        if (glyphStart(glyph + 1) <= glyphStart(glyph))
            continue; // a space: nothing to thicken
        put16(hmtx + 4 * glyph, quint16(qMin(0xFFFF, be16(font, hmtx + 4 * glyph) + thickening)));
    }
    put16(hhea + 10, quint16(qMin(0xFFFF, be16(font, hhea + 10) + thickening)));
    put16(os2 + 4, 690);

    // Every style name reads "Bold": Qt tells a family's faces apart by it.
    const int records = be16(font, name + 2), strings = name + be16(font, name + 4);
    for (int i = 0; i < records && 6 + 12 * (i + 1) <= nameSize; ++i) {
        const int record = name + 6 + 12 * i;
        if (be16(font, record + 6) != 2)
            continue;
        const bool wide = be16(font, record) != 1; // Unicode and Windows: UTF-16; Macintosh: one byte a letter
        const QByteArray bold = wide ? QByteArray("\0B\0o\0l\0d", 8) : QByteArray("Bold");
        const qint64 at = qint64(strings) + be16(font, record + 10);
        if (be16(font, record + 8) < bold.size() || at + bold.size() > qint64(name) + nameSize)
            continue;
        font.replace(int(at), bold.size(), bold);
        put16(record + 8, quint16(bold.size()));
    }
    return font;
}

namespace {

// The forms' point sizes are those of a 96-dpi desktop: 8 points are 11
// pixels, 10 points 13, 19 points 25. Qt takes the dots per inch of the X
// screen (Xvfb and many monitors say 100 or more) and would draw every point
// size a pixel or more larger, wider than the room the forms give it. Qt reads
// its font resolution once, while the application object sets up its screens,
// so it is asked for before main() runs; a resolution the user chose stays.
// Install() takes the setting out of the environment again, so that the
// programs this one starts find the user's own.
const bool DesktopDpiAsked = [] {
    if (qEnvironmentVariableIsSet("QT_FONT_DPI"))
        return false;
    qputenv("QT_FONT_DPI", QByteArray::number(DesktopFonts::DotsPerInch));
    return true;
}();

struct Substitute {
    const char *family;
    const char *face;
};
// "MS Shell Dlg 2" is Tahoma on the desktop the forms come from; "MS Shell Dlg"
// is drawn with the same face (its own, Microsoft Sans Serif, has near the same
// widths at dialog sizes and no free twin).
const Substitute Substitutes[] = {
    {"MS Shell Dlg 2", "Tahoma"},
    {"MS Shell Dlg", "Tahoma"},
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
};

}

namespace DesktopFonts {

void Install()
{
    static bool done = false;
    if (done || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    done = true;
    if (DesktopDpiAsked)
        qunsetenv("QT_FONT_DPI");
    QFile tahoma(QString::fromLatin1(WineTahoma));
    if (tahoma.open(QIODevice::ReadOnly)) {
        const QByteArray regular = WithFaceLineMetrics(tahoma.readAll());
        QFontDatabase::addApplicationFontFromData(regular);
        const QByteArray bold = BoldFromRegular(regular);
        if (!bold.isEmpty())
            QFontDatabase::addApplicationFontFromData(bold);
    }
    for (const Substitute &s : Substitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.family), QString::fromLatin1(s.face));
    // The desktop's dialog font, which every widget without a font of its own
    // (and every style sheet that names only a size) was laid out with.
    QGuiApplication::setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    SymbolGlyphs::Install();
}

QString FaceFor(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}

}
