#pragma once
#include "../login/LoginTestKit.h"

#include "ContactRowWidgets.h"
#include "MenuChoice.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "ViewState.h"

#include <QMenu>
#include <QTableWidget>
#include <memory>

// A signed-in main window against a stand-in engine of its own that plays the
// demo station, with the presence timings shortened. Each test gets a new one.
struct PhonebookBench {
    std::unique_ptr<LoginBench> bench = std::make_unique<LoginBench>();
    MainScreen *w = nullptr;

    static constexpr int PresencePollMs = 30;
    static constexpr int RepaintMs = 150;

    EngineStandin &engine() { return bench->engine; }

    // Signs in from the login page; true once the post-login set-up has ended.
    bool signIn(const QString &server = "Demo Server")
    {
        Timings::set(Timings::PresencePoll, PresencePollMs);
        Timings::set(Timings::PresenceRepaint, RepaintMs);
        if (!bench->start())
            return false;
        w = bench->build();
        w->show();
        LoginBench::logIn("demo-user", "secret", server);
        return WaitForStep([this] { return LoginBench::setUpFinished(w) && LoginDataLoaded; });
    }

    ~PhonebookBench()
    {
        LoginBench::reset();
        Timings::reset();
    }

    // The status poll's reply with this presence list ("alice$1$0#bob$2$0"; empty: "-1").
    static QByteArray statusReply(const QByteArray &presence, const QByteArray &callState = "Idle",
                                  const QByteArray &outgoingCodec = "AAC128")
    {
        return (presence.isEmpty() ? QByteArray("-1") : presence) + "+10$0$0$0$0+" + callState + "+++"
               + outgoingCodec;
    }
    void reportPresence(const QByteArray &presence)
    {
        engine().script("42", EngineStandin::Response::accept(statusReply(presence)));
    }

    QTableWidget *table() const { return g_MainForm.qPhonebookTable; }
    int row(const QString &name) const
    {
        for (int i = 0; i < w->PhonebookContacts.size(); ++i) {
            if (w->PhonebookContacts[i].Name == name)
                return i;
        }
        return -1;
    }
    QWidget *statusIcon(int row) const { return w->PhonebookRows.at(row).rowTable->cellWidget(0, 0); }
    QStringList visibleNames() const
    {
        QStringList names;
        for (int i = 0; i < w->PhonebookContacts.size(); ++i) {
            if (!table()->isRowHidden(i))
                names << w->PhonebookContacts[i].Name;
        }
        return names;
    }
    // The rows, the contact list, the row widgets and the row counter agree.
    bool aligned() const
    {
        const int n = w->PhonebookContacts.size();
        if (table()->rowCount() != n || w->PhonebookRows.size() != n || w->PhonebookRowCount != n)
            return false;
        for (int i = 0; i < n; ++i) {
            if (table()->cellWidget(i, 0) != w->PhonebookRows[i].rowTable
                || w->PhonebookRows[i].rowTable->property("ProfileIdentity") != w->PhonebookContacts[i].Identity
                || w->PhonebookRows[i].rowTable->property("OneRowCount") != i)
                return false;
        }
        return true;
    }

    // Clicks a row's name, as the operator selects a contact.
    void select(const QString &name) const
    {
        QTest::mouseClick(w->PhonebookRows.at(row(name)).nameLabel, Qt::LeftButton);
    }

    static bool choose(QMenu *menu, const QString &text) { return ChooseMenuEntry(menu, text); }

    // A submenu of the menu whose title is `title`.
    static QMenu *submenu(QMenu *menu, const QString &title)
    {
        for (QAction *a : menu->actions()) {
            if (a->menu() && a->text() == title)
                return a->menu();
        }
        return nullptr;
    }
};
