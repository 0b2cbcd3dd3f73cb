#include "StationAdmin.h"

#include "CAdminDetails.h"
#include "CMySQLConnect.h"
#include "CentralDatabase.h"
#include "Separators.h"

#include <tuple>

namespace {
const char *const kConnectionError = "Connection Error..";
const char *const kNoSuchAdmin = "Admin ID does not exist.";
const char *const kWrongPassword = "Admin ID & Password do not match.";
const char *const kNotAdmin = "This is not a Valid Admin ID..";
}

void StationAdmin::OnAdminPanel()
{
    Ui_AdminDetailsSettingDialog &ui = m_adminDetails->ui;
    const bool remembered = m_adminInfo.remember == 1;
    ui.qSaveDetailsCB->setChecked(remembered);
    ui.adminIDlineEdit->setText(remembered ? m_adminInfo.id : QString());
    ui.adminPasswordlineEdit->setText(remembered ? m_adminInfo.password : QString());
    m_adminDetails->show();
}

void StationAdmin::CheckAdminDetails()
{
    Ui_AdminDetailsSettingDialog &ui = m_adminDetails->ui;
    const QString id = ui.adminIDlineEdit->text();
    const QString password = ui.adminPasswordlineEdit->text();
    const QString label = ui.ServercomboBox->currentText();
    if (id.isEmpty() || password.isEmpty()) {
        Inform(QStringLiteral("Please Fill Username and password.."));
        return;
    }
    // The details file keeps one byte a character: a character beyond Latin-1
    // would be kept, and shown the next time, as "?". The form stays with what
    // was typed, and the file as it was.
    using Separators::Field;
    for (const auto &[text, field, kind] : {std::tuple{&id, "Admin ID", Field::Plain},
                                            std::tuple{&password, "Password", Field::Secret}}) {
        if (const QString refusal = Separators::beyondLatin1RefusalText(QString::fromLatin1(field), *text, kind);
            !refusal.isEmpty()) {
            Inform(refusal);
            return;
        }
    }

    // Every attempt is written down; the flag decides whether the next opening of
    // the dialog shows the ID and password again. The password is kept on disk
    // only when the administrator asked for it: nothing reads it back otherwise.
    m_adminInfo.remember = ui.qSaveDetailsCB->isChecked() ? 1 : 0;
    m_adminInfo.id = id;
    m_adminInfo.password = m_adminInfo.remember ? password : QString();
    m_adminInfo.serverLabel = label;
    m_adminInfo.write(m_adminInfoPath);

    QString admin, station;
    if (SignInChecked(id, password, label, &admin, &station))
        ShowAdminPanel(admin, station);
}

// The statements of the check, one wait. The form stays, with what was typed,
// until the database has told who signs in: a check that met no answer leaves it
// there for another try; an answer hides it, as OK always did, before its message
// or the panel.
bool StationAdmin::SignInChecked(const QString &id, const QString &password, const QString &label, QString *admin,
                                 QString *station)
{
    auto answered = [this] { m_adminDetails->hide(); };
    const DatabaseAction action;
    const bool online = IsInternetConnected();
    const int chosen = CentralDatabase::ServerIndexOfLabel(label);
    if (chosen >= 0)
        DatabaseServerIndex = chosen;
    const bool northAmerica = DatabaseServerIndex == 1;
    CentralDatabase::Configure(GetDBConnection(), northAmerica ? 1 : 0, online);
    // Whether `user` runs `stationId`; `checked` tells whether the database said.
    auto runsStation = [](const QString &stationId, const QString &user, bool *checked) {
        QStringList host;
        *checked = GetDBConnection()->SelectQuery(
            QStringLiteral("SELECT station_host FROM Station WHERE station_id = ?"), host, 1, {stationId});
        return *checked && !host.isEmpty() && host.first() == user;
    };

    if (northAmerica) {
        auto refuse = [&](const char *text, bool known) {
            if (known)
                answered();
            Inform(QString::fromLatin1(text));
            ReleaseDBConnection();
            return false;
        };
        QStringList exists;
        if (!GetDBConnection()->SelectQuery(
                QStringLiteral("SELECT EXISTS(SELECT username from subscriber WHERE username = ?)"), exists, 1, {id}))
            return refuse(kConnectionError, false);
        if (exists.value(0) == QLatin1String("0"))
            return refuse(kNoSuchAdmin, true);
        if (exists.value(0) != QLatin1String("1")) {
            answered();
            return false;
        }
        // The stored password is the digest of the digest of the password and the salt in `ha1`.
        QStringList matches;
        if (!GetDBConnection()->SelectQuery(
                QStringLiteral("SELECT SHA2(CONCAT(SHA2(?, 256), ha1), 256) = password FROM subscriber WHERE username = ?"),
                matches, 1, {password, id}))
            return refuse(kConnectionError, false);
        if (matches.value(0) != QLatin1String("1"))
            return refuse(kWrongPassword, true);
        QStringList stations;
        if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT rpid from subscriber WHERE username = ?"), stations,
                                            1, {id}))
            return refuse(kConnectionError, false);
        stations << CentralDatabase::FallbackStationId();
        bool checked = false;
        if (!runsStation(stations.first(), id, &checked))
            return refuse(kNotAdmin, checked);
        answered();
        *admin = id;
        *station = stations.first();
        return true;
    }

    QStringList user;
    if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT username, password, ha1, ha1b, first_name, last_name, "
                                                       "rpid, loggedin from subscriber WHERE username = ?"),
                                        user, 8, {id})) {
        Inform(QString::fromLatin1(kConnectionError));
        return false;
    }
    if (user.size() < 8) {
        answered();
        Inform(QString::fromLatin1(kNoSuchAdmin));
        return false;
    }
    if (password != user.at(1)) {
        answered();
        Inform(QString::fromLatin1(kWrongPassword));
        return false;
    }
    bool checked = false;
    if (!runsStation(user.at(6), user.at(0), &checked)) {
        if (checked)
            answered();
        Inform(QString::fromLatin1(kNotAdmin));
        return false;
    }
    answered();
    *admin = user.at(0);
    *station = user.at(6);
    return true;
}

void StationAdmin::ClearAdminDetails()
{
    m_adminInfo.id.clear();
    m_adminInfo.password.clear();
    m_adminInfo.remember = 0;
    m_adminInfo.write(m_adminInfoPath);
    m_adminDetails->hide();
}
