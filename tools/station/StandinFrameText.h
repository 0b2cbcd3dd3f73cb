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
    void hex(const char *name, int offset, int size);
    void littleEndian16(const char *name, int offset);
    void hidden(const char *name);                      // a secret: never its bytes
    QString joined() const;
};

// Station messages: the header, then the payload of the channel start (4), the
// server information (6), the HLS stream values (12, password hidden), the
// network settings (28) and the HLS settings (29); other types show the header.
QString DescribeStationMessage(const QByteArray &frame);
// Processing requests: the header, then the payload of the restart (0), the
// profile selection (1), the HLS stream values (10, password hidden) and the HLS
// settings (26).
QString DescribeProcessingRequest(const QByteArray &frame);

}
