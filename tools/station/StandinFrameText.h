#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Field-by-field readings of the frames the stand-ins receive, for their logs.
// Written apart from the manager's own codecs so that a fault in one is not
// mirrored in the other.
namespace StandinFrameText {

// Reads fields of a frame at fixed offsets; a field beyond the frame reads empty.
struct Fields {
    const QByteArray &frame;
    QStringList lines;
    void text(const char *name, int offset, int size);
    void byte(const char *name, int offset);
    void bigEndian32(const char *name, int offset);
    void littleEndian64(const char *name, int offset);
    void raw(const char *name, int offset, int size);   // printable text as is
    QString joined() const;
};

// Station messages: the header, then the payload of the device query (2) and the
// channel start (4); other types show their payload length.
QString DescribeStationMessage(const QByteArray &frame);
// Processing requests: the header, then the payload of the restart (0) and the
// profile selection (1).
QString DescribeProcessingRequest(const QByteArray &frame);

}
