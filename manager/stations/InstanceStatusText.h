#pragma once
#include <QByteArray>
#include <QString>
#include <QVarLengthArray>

// The status of one engine instance as a station announces it: fields separated
// by ",", empty fields counted, numbered from 0. Fields the manager reads:
//   0 instance number (1..16)   3 login state ("0" offline, "2" online)
//   4 the instance's ID         5 its name (tool tip)
//   9 on-call flag ("1")        10 call partner
//   12, 13 the two levels (0..100)  14, 15 indicator flags ("1" on)
//   16 name shown               17 twelve statistics separated by ";"
//   18 STL mode (1 or more: STL mode)
// A field the text does not have reads empty.
class InstanceStatusText
{
public:
    enum Field {
        Number = 0, LoginState = 3, Id = 4, Name = 5, OnCall = 9, Partner = 10, Level1 = 12, Level2 = 13,
        Indicator1 = 14, Indicator2 = 15, ShownName = 16, Statistics = 17, StlMode = 18
    };
    enum class State { Online, Offline, OnCall };

    explicit InstanceStatusText(const QByteArray &text);

    QString field(int n) const;
    // A field read as C's atoi reads it (0 when it starts with no digits).
    int number(int n) const;
    // On Call when field 9 is "1" (any case), Offline when field 3 is "0",
    // otherwise Online.
    State state() const;
    static QString StateText(State state);   // "Online", "Offline", "On Call"

private:
    // Field n runs from m_starts[n] to the "," before m_starts[n + 1]; the
    // text is kept shared, not split into copies.
    QByteArray m_text;
    QVarLengthArray<int, 32> m_starts;
    const char *data(int n) const { return m_text.constData() + m_starts[n]; }
    int size(int n) const { return m_starts[n + 1] - 1 - m_starts[n]; }
    bool has(int n) const { return n >= 0 && n + 1 < m_starts.size(); }
};
