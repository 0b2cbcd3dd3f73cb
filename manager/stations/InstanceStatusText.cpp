#include "InstanceStatusText.h"

#include "DiscoveryDatagram.h"

InstanceStatusText::InstanceStatusText(const QByteArray &text) : m_fields(text.split(',')) {}

QString InstanceStatusText::field(int n) const
{
    return QString::fromLatin1(m_fields.value(n));
}

int InstanceStatusText::number(int n) const
{
    return DiscoveryDatagram::LeadingNumber(m_fields.value(n));
}

InstanceStatusText::State InstanceStatusText::state() const
{
    if (field(OnCall).compare(QLatin1String("1"), Qt::CaseInsensitive) == 0)
        return State::OnCall;
    if (field(LoginState) == QLatin1String("0"))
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
