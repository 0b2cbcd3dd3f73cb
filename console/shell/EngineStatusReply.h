#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The engine's answer to the status poll "42": six fields separated by "+":
//   1. presence: "#"-items of "id$code$extra", or "-1" when none is reported
//   2. levels: five decimal integers separated by "$"
//   3. call state, 4. codec name, 5. and 6. two more status texts
struct EngineStatusReply {
    QStringList presence;      // flat: id, code, extra, id, code, extra, ...
    int levels[5] = {0, 0, 0, 0, 0};
    QString callState;
    QString codec;
    QString status5;
    QString status6;
};

// Reads one reply. False, with `out` untouched, when the reply does not have
// exactly six fields or its levels field has fewer than five parts; a level
// that is no number reads 0, a presence item without exactly three parts is
// dropped.
bool ParseEngineStatusReply(const QByteArray &reply, EngineStatusReply &out);
