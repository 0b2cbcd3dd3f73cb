#pragma once
#include "ChannelInfo.h"

#include <QList>
#include <QString>

// A saved set of a station's channels (".tmc"):
//   0   50 bytes  "Tonemill Configuration Version5.7", a NUL, 16 zero bytes
//   50  24 bytes  reserved, zero, skipped by the reader
//   74  3104-byte channel records, one after the other, until the end of the file
// There is no count: the file's length gives the number of records.
namespace ChannelConfigFile {

enum { HeaderSize = 50, ReservedSize = 24, RecordsAt = 74 };
extern const char *const HeaderText;      // "Tonemill Configuration Version5.7"
extern const char *const AcceptedText;    // what a readable header contains

QByteArray Header();
// The whole file for `records`, in their order.
QByteArray Encode(const QList<QByteArray> &records);
// Made whole beside the name and moved onto it, so an old file is never half
// overwritten; whatever the name held (a link too) is replaced, never written
// through. False, with the reason, when it was not written.
bool Write(const QString &path, const QList<QByteArray> &records, QString *error = nullptr);

// The records of a file: nothing when it is shorter than its header or its
// header lacks AcceptedText; a trailing part of a record is ignored.
std::optional<QList<ChannelInfo>> Decode(const QByteArray &file, QString *error = nullptr);
std::optional<QList<ChannelInfo>> Read(const QString &path, QString *error = nullptr);

// "<station id>_ChannelConfig.tmc", the file name a station's configuration is
// offered under.
QString DefaultFileName(const QByteArray &stationId);
// "<documents>/ORVIManager/<station id>_ChannelConfig.tmc" (the folder is made).
QString DefaultPath(const QByteArray &stationId);

}
