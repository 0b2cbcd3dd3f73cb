// The console's local files as they are read back: lines of "key:value" (the
// server configuration, the local login with its shifted values, the automatic
// login file) and the instance count file. The server configuration's reader is
// left out: it resolves the host names it reads.

#include "FuzzSupport.h"

#include "InstanceCountFile.h"
#include "LocalFiles.h"
#include "Paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // One folder for the whole run, kept for its length.
    static QTemporaryDir *home = new QTemporaryDir;
    qputenv("ORVI_HOME", home->path().toLocal8Bit());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);
    const QString folder = Paths::tempFolder();

    FUZZ_EXPECT(put(folder + "fuzz" + LocalFiles::LocalLoginSuffix, bytes));
    LocalLoginValues values;
    int status = 1;
    ReadLocalLogin("fuzz", values, status);
    FUZZ_EXPECT(status == 0 || status == 1);

    const QString autoLogin = folder + "fuzz" + LocalFiles::AutoLoginSuffix;
    FUZZ_EXPECT(put(autoLogin, bytes));
    ReadAutoLoginProcessId(autoLogin);

    QList<QByteArray> lines;
    FUZZ_EXPECT(LocalFiles::ReadLines(autoLogin, &lines));
    for (const QByteArray &line : lines) {
        FUZZ_EXPECT(!line.contains('\0'));
        FUZZ_EXPECT(LocalFiles::InverseShiftBytes(LocalFiles::ShiftBytes(LocalFiles::ValueOf(line)))
                    == LocalFiles::ValueOf(line));
        LocalFiles::KeyOf(line);
    }

    const QString instances = InstanceCountFile::Path();
    FUZZ_EXPECT(put(instances, bytes));
    QList<InstanceCountFile::Slot> slotList;
    if (InstanceCountFile::Read(instances, &slotList)) {
        FUZZ_EXPECT(slotList.size() == InstanceCountFile::SlotCount);
        for (const InstanceCountFile::Slot &s : slotList)
            FUZZ_EXPECT(s.window.right() >= s.window.left() - 1 && s.window.bottom() >= s.window.top() - 1);
    }
    return 0;
}
