// What the update host sends: the head of a download answer (status, length and
// range against the resume offset), the version file, the published digest, the
// downloaded setup program's version resource, and the downloader's helpers.
// Input: four lines (status, Content-Length, Content-Range, resume offset), the
// rest of the input the body.

#include "FuzzSupport.h"

#include "UpdateCheck.h"
#include "VersionInfo.h"

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QList<QByteArray> f = FuzzFields(FuzzBytes(data, size), 5);

    const qint64 resume = f[3].toLongLong();
    const DownloadHead head = ReadDownloadHead(f[0].toInt(), f[1], f[2], resume);
    if (head.ok) {
        FUZZ_EXPECT(head.length >= 0 && head.total >= head.length);
        FUZZ_EXPECT(head.total - head.length == (head.restart ? 0 : resume));
        FUZZ_EXPECT(head.complete == (head.length == 0));
        // What the download loop computes from the head.
        const int percent = ProgressPercent(head.total - head.length / 2, head.total);
        FUZZ_EXPECT(percent >= 0 && percent <= 100);
    }
    const int percent = ProgressPercent(f[1].toLongLong(), f[3].toLongLong());
    FUZZ_EXPECT(percent >= 0 && percent <= 100);

    const QByteArray &body = f[4];
    const QVector<int> version = VersionInfo::parse(QString::fromLatin1(body));
    FUZZ_EXPECT(version.size() <= 4);
    for (const int part : version)
        FUZZ_EXPECT(part >= 0 && part <= 65535);
    VersionInfo::compare(version, VersionInfo::parse(VersionInfo::installed()));
    const QString fileVersion = VersionInfo::ofBytes(body);
    FUZZ_EXPECT(fileVersion.isEmpty() || VersionInfo::parse(fileVersion).size() == 4);

    const QByteArray digest = PublishedDigest(body);
    FUZZ_EXPECT(digest.isEmpty() || digest.size() == 64);
    IsHttpVersionAboveOneZero(body);
    FUZZ_EXPECT(FileNameOfUrl(body).size() <= 511);
    IsHttpUrl(body);
    return 0;
}
