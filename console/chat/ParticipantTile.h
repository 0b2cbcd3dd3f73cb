#pragma once
#include <QString>

class MainScreen;
class QLabel;

// The badge of one chat participant: picture and name from the phonebook
// ("Anonymous" and the default picture for an ID no contact has), and for
// conference chats a small button that drops the participant. The tile carries
// the participant's bare ID as "ParticipantName". A tile of someone who joined an
// open chat has a picture of fixed height 60 and no width limit.
QLabel *MakeParticipantTile(MainScreen *window, const QString &participant, bool withDropButton,
                            bool joinedLater = false);
