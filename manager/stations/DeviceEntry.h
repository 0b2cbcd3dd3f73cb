#pragma once
#include <QByteArray>
#include <QtGlobal>

// One audio device of a station, as its device reports give it (108 bytes on the
// wire: a flag byte, three reserved bytes, an int32 the manager does not use and a
// 100-byte name). The channel table reads and writes the wire form.
struct DeviceEntry {
    quint8 flag = 0;        // not 0: not offered in a new row's output-device selector
    qint32 unused = 0;
    QByteArray name;        // at most 99 characters
};
