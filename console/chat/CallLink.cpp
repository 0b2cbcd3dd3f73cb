/*
 * Forwards a contact toggle or a connect press to slots of the main window, looked up by signature
 * at run time, and does a chat-only version itself when the slot is absent. A toggle without its
 * slot sets the phonebook check boxes and continues into ConnectPressed, which makes its own
 * lookup. The selection lists are shared state on the window.
 */
#include "CallLink.h"

#include "MainScreen.h"

#include <QCheckBox>
#include <QMetaMethod>

namespace {

// The window's slot of that signature, when the call code has provided it.
QMetaMethod CallCodeSlot(MainScreen *window, const char *signature)
{
    // The signature has to be in Qt's normalized form, "QString" for a const reference, or the
    // lookup gives -1.
    const int index = window->metaObject()->indexOfSlot(signature);
    return index < 0 ? QMetaMethod() : window->metaObject()->method(index);
}

}

namespace CallLink {

void ToggleContactSelection(MainScreen *window, const QString &key)
{
    const QMetaMethod slot = CallCodeSlot(window, "ToggleContactSelection(QString)");
    if (slot.isValid()) {
        slot.invoke(window, Qt::DirectConnection, Q_ARG(QString, key));
        return;
    }
    const QStringList fields = key.split(QLatin1Char(':'));
    const bool fixedIp = key.contains(QLatin1Char(':'));
    for (int i = 0; i < window->PhonebookRows.size() && i < window->PhonebookContacts.size(); ++i) {
        const friendsProfile &c = window->PhonebookContacts.at(i);
        // Key "101:5060" needs Identity "101" and Port "5060"; plain "101" is compared with
        // Identity alone.
        const bool match = fixedIp ? c.Identity == fields.value(0) && c.Port == fields.value(1) : c.Identity == key;
        QCheckBox *box = window->PhonebookRows.at(i).chatCheckBox;
        if (box && box->isChecked() != match)
            box->setChecked(match);
    }
    ConnectPressed(window);
}

void ConnectPressed(MainScreen *window)
{
    const QMetaMethod slot = CallCodeSlot(window, "OnConnectPressed()");
    if (slot.isValid()) {
        slot.invoke(window, Qt::DirectConnection);
        return;
    }
    // Emptied first so that an earlier pick cannot join this chat, and again afterwards so that
    // this one is not left over.
    window->CallSelection.clear();
    window->ChatSelection.clear();
    window->BuildSelectedContactList();
    if (!window->ChatSelection.isEmpty())
        window->StartConferenceChat();
    window->CallSelection.clear();
    window->ChatSelection.clear();
}

}
