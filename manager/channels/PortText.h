#pragma once
#include <QRegularExpression>
#include <QString>

// The text of a stream port field. A text that reads as 0 (empty, letters, "0")
// stands for the default port; a number that names no port (negative, above
// 65535, or too long for any port) cannot be stored or sent as typed.
namespace PortText {

// Only digits: what the field's own check lets pass as editing ends.
inline bool Digits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^([0-9]+)$"));
    return digits.match(text).hasMatch();
}

// A number, read as the store reads it (blanks around it, a sign), that is
// neither 0 nor a port from 1 to 65535.
inline bool NoPort(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)0*([0-9]*)\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return false;
    const QString digits = m.captured(2);
    if (digits.isEmpty())
        return false;   // 0
    if (digits.size() > 5 || m.captured(1) == QLatin1String("-"))
        return true;
    return digits.toInt() > 65535;
}

// What the field's check refuses as editing ends: text that is not all digits,
// and digits that name no port.
inline bool Refused(const QString &text)
{
    return !Digits(text) || NoPort(text);
}

}
