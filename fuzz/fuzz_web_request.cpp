// The web stand-in's reading of a request path: the file it names under the
// served folder, which must never lie outside it.

#include "FuzzSupport.h"

#include "WebStandin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
QString g_root;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A served folder with a file and a folder in it, and a file beside it.
    static QTemporaryDir *dir = new QTemporaryDir;
    QDir(dir->path()).mkpath("served/ORVIUpgrade");
    for (const QString name : {"served/ORVIUpgrade/version.ver", "secret"}) {
        QFile f(dir->path() + '/' + name);
        if (f.open(QIODevice::WriteOnly))
            f.write("18.1.1.3");
    }
    g_root = QFileInfo(dir->path() + "/served").canonicalFilePath();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QString path = QString::fromLatin1(FuzzBytes(data, size));
    const QString file = WebStandin::FileUnder(g_root, path);
    FUZZ_EXPECT(file.isEmpty() || file.startsWith(g_root + '/'));
    return 0;
}
