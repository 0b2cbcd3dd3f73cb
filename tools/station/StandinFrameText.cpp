/*
 * Turns a received binary frame into "name=value" lines for a log. Each describe function wraps
 * the frame in a Fields, reads the header, picks the payload layout by the number in byte 1 and
 * joins the collected lines at the end, so the order of the calls is the order in the log. Station
 * messages have their payload at byte 22 and processing requests at byte 30. The HLS helpers can
 * serve both, since a station message puts an eight-byte channel id before the same data.
 */
#include "StandinFrameText.h"

#include <QStringList>
#include <QtEndian>

namespace StandinFrameText {

void Fields::text(const char *name, int offset, int size)
{
    // mid() clips at the end of the frame, so a field cut short shows what is there and one wholly
    // beyond it shows "". A field filled to its full width has no zero byte and is taken whole.
    QByteArray f = frame.mid(offset, size);
    const int end = f.indexOf('\0');
    if (end >= 0)
        f.truncate(end);
    lines << QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), QString::fromLatin1(f));
}

void Fields::byte(const char *name, int offset)
{
    // -1 marks a byte the frame does not reach; no real value, 0 to 255, can be mistaken for it.
    lines << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(offset < frame.size() ? int(quint8(frame.at(offset))) : -1);
}

void Fields::bigEndian32(const char *name, int offset)
{
    // The 64-bit type leaves room for -1 as the mark of a missing field beside the whole unsigned
    // range: 0xffffffff shows as 4294967295.
    const qint64 v = offset + 4 <= frame.size() ? qint64(qFromBigEndian<quint32>(frame.constData() + offset)) : -1;
    lines << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
}

void Fields::littleEndian64(const char *name, int offset)
{
    // The value is unsigned, so a frame that is too short shows 0 here and not -1.
    const quint64 v = offset + 8 <= frame.size() ? qFromLittleEndian<quint64>(frame.constData() + offset) : 0;
    lines << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
}

void Fields::raw(const char *name, int offset, int size)
{
    QByteArray f = frame.mid(offset, size);
    // Zero bytes are spelled out instead of ending the text, so padding stays visible: "5" and two
    // zero bytes show as 5\0\0.
    f.replace('\0', "\\0");
    lines << QStringLiteral("%1=\"%2\"").arg(QLatin1String(name), QString::fromLatin1(f));
}

void Fields::hex(const char *name, int offset, int size)
{
    lines << QStringLiteral("%1=%2").arg(QLatin1String(name), QString::fromLatin1(frame.mid(offset, size).toHex()));
}

void Fields::littleEndian16(const char *name, int offset)
{
    const int v = offset + 2 <= frame.size() ? int(qFromLittleEndian<quint16>(frame.constData() + offset)) : -1;
    lines << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(v);
}

void Fields::hidden(const char *name)
{
    lines << QStringLiteral("%1=(hidden)").arg(QLatin1String(name));
}

QString Fields::joined() const
{
    return lines.join('\n');
}

namespace {
// From the custom-profile flag to the organisation tag, as both the start and the
// restart carry them; only the stream name's width differs.
void settingsTail(Fields &f, int at, int streamNameSize)
{
    // The tag's place depends on the stream name's width: with at = 318 and 20 bytes it starts at
    // 364, with at = 305 and 50 bytes at 381.
    f.byte("custom", at);
    f.byte("streaming", at + 1);
    f.byte("codec", at + 2);
    f.byte("bitRate", at + 3);
    f.bigEndian32("streamPort", at + 4);
    f.byte("protocol", at + 8);
    f.byte("backup", at + 9);
    f.text("host", at + 10, 16);
    f.text("streamName", at + 26, streamNameSize);
    f.text("tag", at + 26 + streamNameSize, 80);
}
}

// The HLS stream values from byte 30 to the end. The two bit-rate lists have no
// counts, so they are shown with the six values between them as bytes; the
// fields behind them are read from the end.
void hlsStreamValues(Fields &f)
{
    const int end = f.frame.size();
    // 192 is 16 + 50 + 30 + 80 + 16 bytes. In a frame of 300 bytes tail is 108 and numbers is 94,
    // so the hex dump below covers the 61 bytes from 33 to 93.
    const int tail = end - 192;          // host, name, password, tag, interface
    const int numbers = tail - 14;       // D1-D4, on, codec, bit rate, port, protocol, backup, further
    f.byte("valueA", 30);
    f.byte("aacCodecType", 31);
    f.byte("valueB", 32);
    f.hex("aacListValuesCMp3List", 33, numbers - 33);
    f.hex("valuesD", numbers, 4);
    f.byte("streaming", numbers + 4);
    f.byte("codec", numbers + 5);
    f.byte("bitRate", numbers + 6);
    f.bigEndian32("streamPort", numbers + 7);
    f.byte("protocol", numbers + 11);
    f.byte("backup", numbers + 12);
    f.byte("further", numbers + 13);
    f.text("host", tail, 16);
    f.text("streamName", tail + 16, 50);
    f.hidden("password");
    f.text("tag", tail + 96, 80);
    f.text("interface", tail + 176, 16);
}

// The two HLS settings blocks from byte 30 on.
void hlsBlocks(Fields &f)
{
    for (int k = 0; k < 2; ++k) {
        // A block is four texts of 256 bytes, two of 100 and 8 bytes of numbers, 1232 in all; the
        // second one starts at 1262.
        const int at = 30 + 1232 * k;
        const QByteArray p = "block" + QByteArray::number(k + 1) + ".";
        for (int t = 0; t < 6; ++t)
            f.text((p + "text" + QByteArray::number(t + 1)).constData(), at + (t < 4 ? 256 * t : 1024 + 100 * (t - 4)),
                   t < 4 ? 256 : 100);
        f.bigEndian32((p + "number1").constData(), at + 1224);
        f.littleEndian16((p + "number2").constData(), at + 1228);
        f.littleEndian16((p + "number3").constData(), at + 1230);
    }
}

QString DescribeStationMessage(const QByteArray &frame)
{
    Fields f{frame, {}};
    f.byte("flags", 0);
    f.byte("type", 1);
    f.text("station", 2, 16);
    f.bigEndian32("length", 18);
    if (quint8(frame.size() > 1 ? frame.at(1) : 0) == 4) {
        f.text("name", 22, 20);
        f.text("input", 42, 100);
        f.byte("rateIndex", 142);
        f.text("output", 143, 100);
        f.raw("delay", 243, 5);
        f.raw("prescale", 248, 6);
        f.text("profile", 254, 64);
        settingsTail(f, 318, 20);
        if (frame.size() == 490) {
            // The loading job's start: a 50-byte stream name and the interface.
            f.lines.removeLast();
            // settingsTail added the stream name and the tag last, so dropping two lines takes
            // away just these, read with the 20-byte width. With 50 bytes the tag moves to 394 and
            // the interface to 474, which ends at 490, the size tested above.
            f.lines.removeLast();
            f.text("streamName", 344, 50);
            f.text("tag", 394, 80);
            f.text("interface", 474, 16);
        }
    }
    switch (quint8(frame.size() > 1 ? frame.at(1) : 0)) {
    case 6:
        f.text("computer", 22, 16);
        break;
    case 12:
        f.littleEndian64("channel", 22);
        hlsStreamValues(f);
        break;
    case 28:
        f.byte("dhcp", 22);
        f.byte("interface", 23);
        f.text("address", 24, 16);
        f.text("mask", 40, 16);
        f.text("gateway", 56, 16);
        f.text("dns1", 72, 16);
        f.text("dns2", 88, 16);
        break;
    case 29:
        f.littleEndian64("channel", 22);
        hlsBlocks(f);
        break;
    case 20:
        f.bigEndian32("fileTimeHigh", 22);
        f.bigEndian32("fileTimeLow", 26);
        f.text("profile", 30, 64);
        break;
    default:
        break;
    }
    return f.joined();
}

QString DescribeProcessingRequest(const QByteArray &frame)
{
    Fields f{frame, {}};
    const int code = quint8(frame.size() > 1 ? frame.at(1) : 0);
    f.byte("flags", 0);
    f.byte("code", 1);
    f.text("station", 2, 16);
    f.littleEndian64("channel", 18);
    // For code 3 the bytes behind the channel id are not read as a length.
    if (code == 3)
        return f.joined();
    f.bigEndian32("length", 26);
    if (code == 0) {
        f.text("input", 30, 100);
        f.byte("rateIndex", 130);
        f.text("output", 131, 100);
        f.raw("delay", 231, 4);
        f.raw("prescale", 235, 6);
        f.text("profile", 241, 64);
        settingsTail(f, 305, 50);
    } else if (code == 1) {
        f.text("profile", 30, 64);
        f.byte("custom", 94);
    } else if (code == 7 || code == 8) {
        f.bigEndian32("timeHigh", 30);
        f.bigEndian32("timeLow", 34);
        f.text("profile", 38, 64);
        if (code == 7) {
            // The parameters that are not zero, as "index:value".
            QStringList set;
            // The loop ends at the last whole float in the frame, at most 1024 of them. The float
            // at byte 114 has index (114 - 102) / 4 = 3, so 0.5 there shows as "3:0.5".
            for (int k = 0; k < 1024 && 102 + 4 * k + 4 <= frame.size(); ++k) {
                const float v = qFromLittleEndian<float>(frame.constData() + 102 + 4 * k);
                if (v != 0)
                    set << QStringLiteral("%1:%2").arg(k).arg(double(v));
            }
            f.lines << QStringLiteral("parameters=%1").arg(set.join(','));
        }
    } else if (code == 10) {
        hlsStreamValues(f);
    } else if (code == 26) {
        hlsBlocks(f);
    }
    return f.joined();
}

}
