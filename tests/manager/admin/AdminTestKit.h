#pragma once
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class CentralTestDatabase;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class StationAdmin;
class Ui_qAdminPanelDialog;

// Types into a line edit as the user does: printable characters as key presses,
// anything else pasted in.
void enterText(QLineEdit *edit, const QString &text);
void click(QAbstractButton *button);
void chooseItem(QComboBox *combo, const QString &text);
void setTicked(QCheckBox *box, bool ticked);
// Clicks the items with these texts, the first alone, the others with Ctrl.
void selectItems(QListWidget *list, const QStringList &texts);
QStringList itemTexts(const QListWidget *list);

// Stands in for the administration's modal dialogs: while a dialog "runs" (shown),
// the handler registered for its object name works its widgets (and may open the
// next dialog); message boxes are recorded.
class AdminDialogs
{
public:
    AdminDialogs();
    void on(const QString &objectName, std::function<void(QDialog *)> handler) { m_handlers[objectName] = handler; }
    // Runs while a message box (a dialog without an object name) is up, before its
    // answer is taken: what happens meanwhile happens while it waits.
    void whileMessage(std::function<void(QDialog *)> hook) { m_messageHook = std::move(hook); }
    // The result the next dialog or box gives (e.g. 1 for YES).
    void answerNext(int result) { m_dialogs.answer(result); }
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    // The names of the dialogs run so far, in order.
    QStringList dialogsRun() const { return m_run; }
    void clear();

private:
    ScriptedDialogs m_dialogs;
    QHash<QString, std::function<void(QDialog *)>> m_handlers;
    std::function<void(QDialog *)> m_messageHook;
    QStringList m_run;
};

// Station "RadioOne" run by "chief" (password "chiefpass1") with "anna" and "benny",
// all in each other's phonebooks; "boss" runs "RadioTwo". On the North America
// server (1) the passwords are stored salted and the phonebooks key by `username`.
void fillStations(CentralTestDatabase &db, int serverIndex = 0);

// The manager as start-up builds it, for the administration: its tuning screen's
// controls are not built (nothing here opens it). `files` writes files of the run
// (e.g. "AdminInfo.txt") before it starts.
ManagerWindow::Start adminStart(std::function<void(TestEnv &)> files = {});
// The station administration of the manager's window.
StationAdmin &managerAdmin();
// Opens the entry `entry` ("Admin Panel", "Station Email Panel") of the window's Tools menu.
void chooseTool(const QString &entry);

// Signs in through the sign-in dialog, opened from the Tools menu, as the
// administrator does; `inPanel` runs while the panel is open.
void signInAs(AdminDialogs &dialogs, const QString &server, const QString &id, const QString &password, bool remember,
              std::function<void(Ui_qAdminPanelDialog &)> inPanel);
