#pragma once
#include <QByteArray>
#include <QString>

class QLineEdit;
class QToolButton;

// What the Play button of a channel row collects from its row.
struct ChannelRowValues {
    QToolButton *play = nullptr;
    QLineEdit *nameField = nullptr;
    QByteArray name;
    QByteArray inputDevice;
    QByteArray outputDevice;
    QByteArray profile;            // at most 64 characters
    quint8 customProfile = 0;
    QString delayText;
    float delay = 0;
    QString prescaleText;
    float prescale = 0;
    QString sampleRateText;        // "32000", "44100", "48000" or empty
    quint64 channelId = 0;         // 0: not configured
};

namespace ChannelRates {
// "32000" -> 0, "44100" -> 1, "48000" -> 2; -1 for any other text.
int IndexOf(const QString &rate);
QString TextOf(int index);         // "" outside 0..2
}
