#pragma once
// What the fuzz targets share: the input as bytes and as fields, silence for the
// warnings the parsers give on bad input, and checks that must hold for every
// input (a failed one ends the run like a crash, so libFuzzer keeps the input).

#if defined(NDEBUG) || defined(QT_NO_DEBUG)
#error "the fuzz targets are built with assertions on (a debug configuration)"
#endif

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QByteArray FuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

// The input cut at line ends into exactly `count` fields (missing ones empty, the
// last one keeps the rest).
inline QList<QByteArray> FuzzFields(const QByteArray &input, int count)
{
    QList<QByteArray> fields;
    int from = 0;
    for (int i = 0; i < count - 1; ++i) {
        const int end = input.indexOf('\n', from);
        if (end < 0) {
            fields << input.mid(from);
            from = input.size();
            continue;
        }
        fields << input.mid(from, end - from);
        from = end + 1;
    }
    fields << input.mid(from);
    return fields;
}

// Qt's messages and the program's own output go nowhere; libFuzzer reports on
// the error output.
inline void FuzzQuiet()
{
    static const bool quiet = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return std::freopen("/dev/null", "w", stdout) != nullptr;
    }();
    Q_UNUSED(quiet);
}

#define FUZZ_EXPECT(condition)                                                                                       \
    do {                                                                                                             \
        if (!(condition)) {                                                                                          \
            std::fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition);                  \
            std::abort();                                                                                            \
        }                                                                                                            \
    } while (0)
