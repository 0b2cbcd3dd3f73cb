#include "InstanceStatusText.h"

#include "DiscoveryDatagram.h"

#include <cstring>

// Sixteen rows are read twice a second: the fields are found in place.
InstanceStatusText::InstanceStatusText(const QByteArray &text) : m_text(text)
{
    const char *begin = m_text.constData();
    const char *end = begin + m_text.size();
    m_starts.append(0);
    for (const char *p = begin;;) {
        const char *comma = static_cast<const char *>(std::memchr(p, ',', size_t(end - p)));
        if (!comma)
            break;
        m_starts.append(int(comma + 1 - begin));
        p = comma + 1;
    }
    // Where a field after the last would start: one past the text's end.
    m_starts.append(m_text.size() + 1);
}

QString InstanceStatusText::field(int n) const
{
    // As a byte array becomes text: up to a NUL.
    return has(n) ? QString::fromLatin1(data(n), int(qstrnlen(data(n), uint(size(n))))) : QString();
}

int InstanceStatusText::number(int n) const
{
    return has(n) ? DiscoveryDatagram::LeadingNumber(data(n), size(n)) : 0;
}

InstanceStatusText::State InstanceStatusText::state() const
{
    if (has(OnCall) && size(OnCall) == 1 && data(OnCall)[0] == '1')
        return State::OnCall;
    if (has(LoginState) && size(LoginState) == 1 && data(LoginState)[0] == '0')
        return State::Offline;
    return State::Online;
}

QString InstanceStatusText::StateText(State state)
{
    switch (state) {
    case State::OnCall:
        return QStringLiteral("On Call");
    case State::Offline:
        return QStringLiteral("Offline");
    case State::Online:
        break;
    }
    return QStringLiteral("Online");
}
