#pragma once
#include <QList>
#include <QPointer>
#include <QtGlobal>

class MyDialog;
class QAction;

// State of the tuning screen's profile screens and device slots beside the
// window. GUI thread only.
struct ProfileScreens {
    // The device menus' entries (entry i carries i as its data), filled by the
    // device-menu step of the channel profile, and the devices chosen.
    QList<QPointer<QAction>> inputEntries;
    QList<QPointer<QAction>> outputEntries;
    int chosenInput = 0;
    int chosenOutput = 0;
    // The highest sample rate (Hz) each device supports, by device index.
    QList<quint32> highestRates;
    int chosenRate = 48000;
};

ProfileScreens &Screens();

// Connects the profile menu's "Save Profile" entry to the save frame, and the
// buttons of the save frame, the remove page, the save question and the
// modification question's "Yes" to the slots beside them.
void ConnectProfileScreens(MyDialog *screen, QAction *saveEntry);

// The stored name of a profile without its layout prefix ("Custom-24-",
// "Custom-10-", "Preset-24-", "Preset-10-"): its first 10 characters, whatever
// they are.
QByteArray WithoutLayoutPrefix(const QByteArray &name);
