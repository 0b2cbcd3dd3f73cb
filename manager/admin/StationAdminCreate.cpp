#include "StationAdmin.h"

#include "AdminFieldChecks.h"
#include "AdminWebRequests.h"
#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "CreateUserDialog.h"
#include "FieldChecks.h"
#include "Timings.h"

#include <QDialog>
#include <QUuid>

#include <algorithm>

namespace {

const char *const kGreyHint = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)";
const char *const kRedHint = "border: 0px solid #380202; font: bold 10px; color: rgb(255, 0, 0)";
const char *const kEmailExample = "eg:john@orvi.example";

// The first value of a one-row query; empty when it failed or gave none.
QString firstValue(const QString &statement, const QVariantList &values = QVariantList())
{
    QStringList out;
    if (!GetDBConnection()->SelectQuery(statement, out, 0, values) || out.isEmpty())
        return QString();
    return out.first();
}

bool run(const QString &statement, const QVariantList &values = QVariantList())
{
    return GetDBConnection()->Query(statement, values);
}

// Creations of one ID on the server take turns, each from its existence check
// to its end, those of other administrators' managers too: a phonebook table of
// the ID found in a turn is no running creation's, and every earlier one is over,
// its rows in or surely not. The turn is its session's: the server lets it go as
// that session ends, also one cut off, which the manager ends once it is
// connected again. Taken and let go inside a DatabasePin.
class CreationTurn
{
public:
    // Waits for the turn as long as the press can, but for the time it needs to
    // say why it has none.
    explicit CreationTurn(const QString &id)
        : m_id(id)
        , m_taken(firstValue(QStringLiteral("SELECT GET_LOCK(%1, %2)")
                                 .arg(QLatin1String(kName))
                                 .arg(QString::number(double(turnWait()) / 1000, 'f', 3)),
                             {id})
                  == QLatin1String("1"))
    {
    }
    ~CreationTurn()
    {
        if (m_taken)
            run(QStringLiteral("DO RELEASE_LOCK(%1)").arg(QLatin1String(kName)), {m_id});
    }
    CreationTurn(const CreationTurn &) = delete;
    CreationTurn &operator=(const CreationTurn &) = delete;
    bool Taken() const { return m_taken; }

private:
    static qint64 turnWait()
    {
        const qint64 left = DatabaseAction::TimeLeft();
        return std::max<qint64>(0, left - DatabaseAction::SettlingTime(left));
    }
    // The lock of the ID's turn, one for the database whatever the letter case.
    static constexpr const char *kName = "CONCAT('orvi.create.', SHA1(CONCAT(DATABASE(), '/', LOWER(?))))";
    QString m_id;
    bool m_taken;
};

// 32 lower-case hexadecimal digits of a fresh random UUID.
QString uuidText()
{
    return QUuid::createUuid().toString().remove(QLatin1Char('-')).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

const char *const kSubscriberInsert =
    "INSERT INTO subscriber (username, domain, password, email_address, ha1, ha1b, rpid, first_name, last_name, "
    "loggedin, dateofcreation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?)";
const char *const kMonitorInsert =
    "INSERT INTO orvimon (stationid, orviid, status, modified, inputvu, outputvu, silence, mode, reset) "
    "VALUES (?, ?, 0, ?, 0, 0, 0, 0, 0)";
const char *const kStatusInsert = "INSERT INTO userstatus (username, status, datetimemodified) VALUES (?, '0', ?)";

// The station monitor's row of a new user, inside the creation's transaction. Its
// refusal is not used: a row the monitor keeps for the ID (the account service may
// leave it after a deletion) does not stop the creation. A lost connection still
// does, and so does a refusal that took the whole transaction back (a deadlock),
// after which the rows would go in without the user's. Which of the two a refusal
// was, the server's own status tells, on every server of the protocol.
bool monitorRow(const QString &stationId, const QString &id, const QString &modified)
{
    return run(QString::fromLatin1(kMonitorInsert), {stationId, id, modified})
           || GetDBConnection()->InTransaction() == std::optional<bool>(true);
}

// Whether the database holds the user `id` as the creation whose random piece is
// `ha1b` wrote him; empty when the read failed.
std::optional<bool> holdsUserAsWritten(const QString &id, const QString &ha1b)
{
    QStringList found;
    if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT COUNT(*) FROM subscriber WHERE username = ? AND ha1b = ?"),
                                        found, 1, {id, ha1b})
        || found.size() != 1)
        return std::nullopt;
    return found.first() != QLatin1String("0");
}

// In the ID's turn, a phonebook table of the ID that holds no contact, with no
// user of the ID, is no creation's: the one a creation that is surely not in
// made goes again.
void dropUnusedPhonebook(const QString &id, const QString &table)
{
    DatabasePin session;
    if (!session.Begin())
        return;
    const CreationTurn turn(id);
    QStringList users;
    if (turn.Taken()
        && GetDBConnection()->SelectQuery(QStringLiteral("SELECT COUNT(*) FROM subscriber WHERE username = ?"), users,
                                          1, {id})
        && users == QStringList{QStringLiteral("0")}
        && firstValue(QStringLiteral("SELECT COUNT(*) FROM ") + table) == QLatin1String("0"))
        run(QStringLiteral("DROP TABLE ") + table);
}

const char *const kExists = "This userid already exists. Please try with a different userid.";

// Whether the database holds the user `id` as named; a read needs no turn.
bool holdsUser(const QString &id)
{
    QStringList found;
    return GetDBConnection()->SelectQuery(QStringLiteral("SELECT username from subscriber WHERE username = ?"), found, 1,
                                          {id})
           && found.value(0) == id;
}

}

void StationAdmin::OnLoginDialogOK()
{
    if (!m_createUser)
        return;
    Ui_qCreateUserDialog &ui = m_createUser->ui;
    const QString grey = QString::fromLatin1(kGreyHint);
    for (QLabel *hint : {ui.qFirstNameErrLbl, ui.qLastNameErrLbl, ui.qORVIIDErrLbl, ui.qPassErrLbl, ui.qEmailErrLbl})
        hint->setStyleSheet(grey);
    ui.qFirstNameErrLbl->setText(QStringLiteral("Charactes only"));
    ui.qLastNameErrLbl->setText(QStringLiteral("Charactes only"));
    ui.qORVIIDErrLbl->setText(QStringLiteral("Length between 4 to 33 (characters and numbers only)"));
    ui.qPassErrLbl->setText(QStringLiteral("Length between 5 to 25 (characters,numbers ,@,#,$,%,^,&,* only)"));
    ui.qEmailErrLbl->setText(QString::fromLatin1(kEmailExample));
    ui.qRePassErrLbl->setText(QStringLiteral(" "));

    const QString first = ui.qFirstNameEdit->text();
    const QString last = ui.qLastNameEdit->text();
    const QString id = ui.qORVIIDEdit->text();
    const QString password = ui.qPassEdit->text();
    const QString repeated = ui.qRePassEdit->text();
    const QString email = ui.qEmailEdit->text();
    const QVector<FieldCheck> checks = {
        {ui.qFirstNameEdit, ui.qFirstNameErrLbl,
         [&] { return FieldRules::Name(first) && !first.startsWith(QLatin1Char(' ')); }, "Fill First Name correctly."},
        {ui.qLastNameEdit, ui.qLastNameErrLbl,
         [&] { return FieldRules::Name(last) && !last.startsWith(QLatin1Char(' ')); }, "Fill Last Name correctly."},
        {ui.qORVIIDEdit, ui.qORVIIDErrLbl, [&] { return FieldRules::OrviIdChars(id); }, "Fill ORVI ID correctly."},
        {ui.qORVIIDEdit, ui.qORVIIDErrLbl, [&] { return FieldRules::OrviIdLength(id); },
         "Should be > 3 & < 33 characters."},
        {ui.qPassEdit, ui.qPassErrLbl, [&] { return FieldRules::PasswordChars(password); }, "Fill Password correctly."},
        {ui.qPassEdit, ui.qPassErrLbl, [&] { return FieldRules::PasswordLength(password); },
         "Should be > 4 & < 25 characters."},
        {ui.qRePassEdit, ui.qRePassErrLbl, [&] { return repeated == password; }, "Passwords do not match."},
        {ui.qEmailEdit, ui.qEmailErrLbl, [&] { return AdminFieldChecks::IsEmail(email); }, "Fill Email correctly."},
    };
    if (!RunFieldChecks(checks, QString::fromLatin1(kRedHint)))
        return;
    CreateStationUser();
}

void StationAdmin::OnLoginDialogCancel()
{
    if (m_createUser)
        m_createUser->dialog->close();
}

void StationAdmin::CreateStationUser()
{
    if (!m_createUser)
        return;
    CreateUserDialog *form = m_createUser;
    const Ui_qCreateUserDialog &ui = form->ui;
    NewUser user;
    user.id = ui.qORVIIDEdit->text();
    user.password = ui.qPassEdit->text();
    user.email = ui.qEmailEdit->text();
    user.stationId = ui.qStationIDEdit->text();
    user.firstName = ui.qFirstNameEdit->text();
    user.lastName = ui.qLastNameEdit->text();

    // The creation's statements are one wait; the form stays open with what was
    // typed whatever became of them, for another try.
    Creation outcome = Creation::Failed;
    const int serverIndex = DatabaseServerIndex;
    {
        const DatabaseAction action;
        outcome = serverIndex == 1 ? CreateNorthAmericaUser(user) : CreateGlobalUser(user);
    }
    switch (outcome) {
    case Creation::Stopped:
        return;
    case Creation::Exists:
        Inform(QString::fromLatin1(kExists));
        return;
    case Creation::Failed:
        Inform(QStringLiteral("User not created. Please try again."));
        return;
    case Creation::Unknown:
        Inform(QStringLiteral("No answer from the database: it is not known whether ") + user.id
               + QStringLiteral(" was created."));
        return;
    case Creation::Created:
        break;
    }
    // On this server the account service makes the new user's phonebook table.
    if (serverIndex == 1)
        AdminWebRequests::Send(m_window, AdminWebRequests::NewUserCreate(user.id), Timings::ms(Timings::WebRequestWait));
    form->createdUser[0] = user.id;
    form->createdUser[1] = user.stationId;
    form->createdUser[2] = user.firstName;
    form->createdUser[3] = user.lastName;
    Inform(QStringLiteral("User successfully created."));
    form->dialog->close();
}

// Global server: the password as typed in `subscriber`, a salted digest in `usrsec`,
// and a phonebook table of the user's own. The creation is one session's, in the
// ID's turn. The rows go in as one transaction; the table, which the server
// cannot take back with them, is dropped again when they surely are not in, and
// kept when they may be. An empty phonebook table of the ID that an earlier try
// left (it may have had no time left to drop it) is taken as the user's, and left
// as it was when this try fails too.
StationAdmin::Creation StationAdmin::CreateGlobalUser(NewUser &user)
{
    const QString table = CentralDatabase::PhonebookTable(user.id);
    DatabasePin session;
    if (!session.Begin())
        return Creation::Failed;
    bool made = false;
    Creation outcome = Creation::Failed;
    {
        const CreationTurn turn(user.id);
        if (turn.Taken())
            outcome = WriteGlobalUser(user, table, &made);
        else if (!session.Lost() && holdsUser(user.id))
            // The turn may be held by a session that is no creation's any more.
            outcome = Creation::Exists;
        if (!session.Lost()) {
            if (outcome == Creation::Failed && made)
                run(QStringLiteral("DROP TABLE ") + table);
            return outcome;
        }
    }
    return SettleLostCreation(session, user, outcome, made ? table : QString());
}

StationAdmin::Creation StationAdmin::WriteGlobalUser(NewUser &user, const QString &table, bool *made)
{
    QStringList found;
    const bool looked = GetDBConnection()->SelectQuery(
        QStringLiteral("SELECT username from subscriber WHERE username = ?"), found, 1, {user.id});
    if (!found.isEmpty()) {
        // The server compares names without letter case; the message names only the
        // same name, and a name taken in another case stops the creation silently.
        return found.first() == user.id ? Creation::Exists : Creation::Stopped;
    }
    const QString uuid = uuidText();
    const QString ha1 = uuid.left(8);
    user.ha1b = uuid.left(9);
    const QString date = firstValue(QStringLiteral("SELECT CURRENT_DATE"));
    const QString hashed = firstValue(QStringLiteral("SELECT SHA2(?, 256)"), {user.password}).toUpper();
    const QString salt = firstValue(QStringLiteral("SELECT HEX(RANDOM_BYTES(16))"));
    const QString pass = firstValue(QStringLiteral("SELECT SHA2(?, 256)"), {hashed + salt}).toUpper();
    const QString time = CurrentTimeText();
    if (date.isEmpty() || hashed.isEmpty() || salt.isEmpty() || pass.isEmpty() || time.isEmpty() || table.isEmpty())
        return Creation::Failed;

    const DatabaseOutcome tableMade = GetDBConnection()->Write(
        QStringLiteral("CREATE TABLE ") + table
        + QStringLiteral("(identity varchar(64), first_name varchar(40), last_name varchar(40), addedstatus "
                         "varchar(2), presence varchar(4), datetimemodified varchar(26), PRIMARY KEY(identity))"));
    // One whose answer was lost may be there: it goes again with the creation.
    *made = tableMade != DatabaseOutcome::Failed;
    if (tableMade == DatabaseOutcome::Unknown)
        return Creation::Failed;
    // With no user of the ID, a phonebook of the ID that holds no contact is,
    // in this turn, no one's but an earlier try's.
    if (!*made
        && !(looked
             && !CentralDatabase::ExistingPhonebookTable(GetDBConnection(), user.id, 0, nullptr).isEmpty()
             && firstValue(QStringLiteral("SELECT COUNT(*) FROM ") + table) == QLatin1String("0")))
        return Creation::Failed;
    DatabaseTransaction rows;
    const bool written =
        rows.Begin()
        && run(QString::fromLatin1(kSubscriberInsert),
               {user.id, CentralDatabase::ServiceAddress(0), user.password, user.email, ha1, user.ha1b,
                user.stationId, user.firstName, user.lastName, date})
        && monitorRow(user.stationId, user.id, date)
        && run(QStringLiteral("INSERT INTO usrsec (username, pass, salt, authenticated) VALUES (?, ?, ?, 0)"),
               {user.id, pass, salt})
        && GetDBConnection()->StoreUserImage(QString(), QStringLiteral("userImage"), QStringLiteral("image"), user.id,
                                             QStringLiteral("INSERT"))
        && run(QString::fromLatin1(kStatusInsert), {user.id, time});
    // What is not committed is taken back as `rows` ends, before the table may be
    // dropped: the DROP would commit what is still open.
    return written ? CommitCreation(rows) : Creation::Failed;
}

// North America server: the salted digest in `subscriber` with its salt in `ha1`;
// the account service makes the user's phonebook table once the rows are in. The
// creation is one session's.
StationAdmin::Creation StationAdmin::CreateNorthAmericaUser(NewUser &user)
{
    DatabasePin session;
    if (!session.Begin())
        return Creation::Failed;
    const Creation outcome = WriteNorthAmericaUser(user);
    if (!session.Lost())
        return outcome;
    return SettleLostCreation(session, user, outcome, QString());
}

StationAdmin::Creation StationAdmin::WriteNorthAmericaUser(NewUser &user)
{
    QStringList exists;
    GetDBConnection()->SelectQuery(QStringLiteral("SELECT EXISTS(SELECT username from subscriber WHERE username = ?)"),
                                   exists, 1, {user.id});
    // Without an answer the press says that nothing was created, as on the other server.
    if (exists.isEmpty())
        return Creation::Failed;
    if (exists.first() != QLatin1String("0"))
        return Creation::Exists;
    user.ha1b = uuidText().left(9);
    QStringList made;
    GetDBConnection()->SelectQuery(QStringLiteral("SELECT (SELECT NOW()) AS cd, (SELECT SHA2(?, 256)) AS hp, "
                                                  "(SELECT LOWER(HEX(RANDOM_BYTES(32)))) AS s"),
                                   made, 3, {user.password});
    if (made.size() != 3)
        return Creation::Failed;
    const QString created = made.at(0);
    const QString salt = made.at(2);
    QStringList digest;
    GetDBConnection()->SelectQuery(QStringLiteral("SELECT SHA2(?, 256)"), digest, 1, {made.at(1) + salt});
    const QString time = CurrentTimeText();
    if (digest.size() != 1 || digest.first().isEmpty() || created.isEmpty() || salt.isEmpty() || time.isEmpty())
        return Creation::Failed;

    DatabaseTransaction rows;
    const bool written =
        rows.Begin()
        && run(QString::fromLatin1(kSubscriberInsert),
               {user.id, CentralDatabase::ServiceAddress(1), digest.first(), user.email, salt, user.ha1b,
                user.stationId, user.firstName, user.lastName, created})
        && monitorRow(user.stationId, user.id, created)
        && GetDBConnection()->StoreUserImage(QString(), QStringLiteral("userImage"), QStringLiteral("image"), user.id,
                                             QStringLiteral("INSERT"))
        && run(QString::fromLatin1(kStatusInsert), {user.id, time});
    return written ? CommitCreation(rows) : Creation::Failed;
}

StationAdmin::Creation StationAdmin::CommitCreation(DatabaseTransaction &rows)
{
    // A COMMIT whose answer was lost is settled with the creation's session.
    switch (rows.Commit({})) {
    case DatabaseTransaction::Outcome::Done:
        return Creation::Created;
    case DatabaseTransaction::Outcome::Unknown:
        return Creation::Unknown;
    case DatabaseTransaction::Outcome::Failed:
        break;
    }
    return Creation::Failed;
}

StationAdmin::Creation StationAdmin::SettleLostCreation(DatabasePin &session, const NewUser &user, Creation outcome,
                                                        const QString &madeTable)
{
    // Nothing of the creation ran after its connection was lost. Its session ends
    // first, with its turn and its open transaction; a COMMIT that had gone out is
    // then in the database or surely not, as the user's row tells.
    if (!session.EndSession())
        return outcome;
    if (outcome == Creation::Unknown) {
        const std::optional<bool> written = holdsUserAsWritten(user.id, user.ha1b);
        if (!written)
            return Creation::Unknown;
        if (*written)
            return Creation::Created;
        outcome = Creation::Failed;
    }
    if (outcome == Creation::Failed && !madeTable.isEmpty())
        dropUnusedPhonebook(user.id, madeTable);
    return outcome;
}
