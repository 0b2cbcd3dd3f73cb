#pragma once
#include "AdminTestKit.h"
#include "CentralTestDatabase.h"
#include "DatabaseRelay.h"

#include <QStringList>

class CStationAlertEmailDetails;
class QAbstractButton;
class Ui_qCreateUserDialog;
class WebStandin;

// What the tests of the administration's waits on the central database share.

inline const char *const kGlobal = "JUX Labs Global Server";
inline const QStringList kServers{kGlobal, "JUX Labs North America Server"};
// What a loaded machine adds to a wait, at most.
constexpr int kSlack = 1000;
// A connect ends at this limit, an action's statements together at the next; the
// second lies past the first's slack, so that each row tells which one ended its
// wait.
constexpr int kConnectLimit = 500;
constexpr int kActionLimit = kConnectLimit + kSlack;
// A press's bound that a loaded machine's statements keep within before an
// answer held back or slowed by another session, the server busy with its own
// share of the load: such a press waits to this bound.
constexpr int kPatientLimit = 2 * kActionLimit;
// A connect's bound in which a loaded machine settles a lost answer (a connect
// and a few statements) and does what follows a change found done (a profile's
// new names into the phonebooks), for rows whose server can still be reached:
// the press ends once that is done.
constexpr int kSettlingLimit = kPatientLimit;

// The limits of a press that is to get through, in rows about what it does
// rather than where its limits lie: a loaded machine's connect and statements
// take what they need (several times the limits above), and a press that hangs
// still ends.
void roomForThePress();

// The manager's window against the private server behind a relay, with the
// limits above.
struct Setup {
    explicit Setup(int serverIndex = 0);
    ~Setup();

    ManagerWindow manager;
    CentralTestDatabase db;
    DatabaseRelay relay;
    StationAdmin &admin;
    AdminDialogs dialogs;
};

// The account and alert services, all on `web`.
bool servesWebHosts(WebStandin &web);

// What one press that waited on the database left.
struct Press {
    qint64 ms = -1;
    int cursorShown = 0;    // times the wait cursor came up meanwhile
    bool formKept = false;  // its form is still there with what was typed
};

// Presses the button and times it; the press returns once its wait is over.
Press timedClick(QAbstractButton *button);

// The Station Email Panel opened from its menu entry with RadioOne's ID and
// password typed; null when it does not show.
CStationAlertEmailDetails *emailPanelForRadioOne(Setup &s);

// The server takes longer over the statements of `when` ("BEFORE UPDATE ON
// chief") than an action may wait (`limit`), past its slack: a press that waited
// for one would show.
bool slowOver(CentralTestDatabase &db, const QString &when, int limit = kActionLimit);

// A new user's form filled in as an administrator types it.
void fillNewUser(Ui_qCreateUserDialog &ui);
