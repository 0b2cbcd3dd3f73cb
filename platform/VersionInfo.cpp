#include "VersionInfo.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>

namespace {
const quint32 kFixedInfoSignature = 0xFEEF04BD;
const int kFixedInfoSize = 52;   // thirteen double words
}

namespace VersionInfo {

QString installed()
{
#ifdef ORVI_VERSION
    return QStringLiteral(ORVI_VERSION);
#else
    return QString();
#endif
}

QString ofBytes(const QByteArray &bytes)
{
    // A Windows program, or a Linux setup script that carries the same block
    // after its last line (the shell never reads that far).
    if (!bytes.startsWith("MZ") && !bytes.startsWith("#!"))
        return QString();
    // The signature in little-endian order, as it lies in the file.
    const char sig[4] = {char(0xBD), char(0x04), char(0xEF), char(0xFE)};
    const QByteArray signature(sig, 4);
    for (int at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
        // A later match would have even fewer bytes behind it, so the search ends.
        if (at + kFixedInfoSize > bytes.size())
            break;
        const uchar *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
        if (qFromLittleEndian<quint32>(p) != kFixedInfoSignature)
            continue;
        // Each double word packs two numbers: 0x00120001 gives 18 and 1.
        const quint32 ms = qFromLittleEndian<quint32>(p + 8);
        const quint32 ls = qFromLittleEndian<quint32>(p + 12);
        return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xFFFF).arg(ls >> 16).arg(ls & 0xFFFF);
    }
    return QString();
}

QString ofFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return ofBytes(file.readAll());
}

QVector<int> parse(const QString &text)
{
    const QStringList parts = text.split('.');
    if (parts.isEmpty() || parts.size() > 4)
        return {};
    QVector<int> out;
    for (const QString &p : parts) {
        // Five digits hold 65535 and cannot overflow toInt. An empty text splits into one empty
        // part and fails here.
        if (p.isEmpty() || p.size() > 5)
            return {};
        for (QChar c : p)
            if (c < '0' || c > '9')
                return {};
        const int v = p.toInt();
        if (v > 65535)
            return {};
        out << v;
    }
    return out;
}

int compare(const QVector<int> &a, const QVector<int> &b)
{
    // {18, 1} equals {18, 1, 0, 0}.
    for (int i = 0; i < 4; ++i) {
        const int x = i < a.size() ? a[i] : 0;
        const int y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}
