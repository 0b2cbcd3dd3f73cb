#include "DesktopFonts.h"

#include "SymbolGlyphs.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

namespace {

// Debian's fonts-wine keeps its faces outside fontconfig's folders.
const char *const WineFonts[] = {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"};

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
    for (const char *path : WineFonts)
        if (QFile::exists(QString::fromLatin1(path)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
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
