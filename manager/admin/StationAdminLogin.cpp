#include "StationAdmin.h"

#include "CAdminDetails.h"
#include "CMySQLConnect.h"
#include "CentralDatabase.h"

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

    // Every attempt is written down; the flag decides whether the next opening of
    // the dialog shows the ID and password again. The password is kept on disk
    // only when the administrator asked for it: nothing reads it back otherwise.
    m_adminInfo.remember = ui.qSaveDetailsCB->isChecked() ? 1 : 0;
    m_adminInfo.id = id;
    m_adminInfo.password = m_adminInfo.remember ? password : QString();
    m_adminInfo.serverLabel = label;
    m_adminInfo.write(m_adminInfoPath);

    m_adminDetails->hide();
    const bool online = IsInternetConnected();
    const int chosen = CentralDatabase::ServerIndexOfLabel(label);
    if (chosen >= 0)
        DatabaseServerIndex = chosen;
    const bool northAmerica = DatabaseServerIndex == 1;
    CentralDatabase::Configure(GetDBConnection(), northAmerica ? 1 : 0, online);

    if (northAmerica) {
        auto refuse = [](const char *text) {
            Inform(QString::fromLatin1(text));
            ReleaseDBConnection();
        };
        QStringList exists;
        if (!GetDBConnection()->SelectQuery(
                QStringLiteral("SELECT EXISTS(SELECT username from subscriber WHERE username = ?)"), exists, 1, {id})) {
            refuse(kConnectionError);
            return;
        }
        if (exists.value(0) == QLatin1String("0")) {
            refuse(kNoSuchAdmin);
            return;
        }
        if (exists.value(0) != QLatin1String("1"))
            return;
        // The stored password is the digest of the digest of the password and the salt in `ha1`.
        QStringList matches;
        if (!GetDBConnection()->SelectQuery(
                QStringLiteral("SELECT SHA2(CONCAT(SHA2(?, 256), ha1), 256) = password FROM subscriber WHERE username = ?"),
                matches, 1, {password, id})) {
            refuse(kConnectionError);
            return;
        }
        if (matches.value(0) != QLatin1String("1")) {
            refuse(kWrongPassword);
            return;
        }
        QStringList stations;
        if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT rpid from subscriber WHERE username = ?"), stations,
                                            1, {id})) {
            refuse(kConnectionError);
            return;
        }
        stations << CentralDatabase::FallbackStationId();
        const QString station = stations.first();
        QStringList host;
        if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT station_host FROM Station WHERE station_id = ?"),
                                            host, 1, {station})
            || host.isEmpty() || host.first() != id) {
            refuse(kNotAdmin);
            return;
        }
        ShowAdminPanel(id, station);
        return;
    }

    QStringList user;
    if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT username, password, ha1, ha1b, first_name, last_name, "
                                                       "rpid, loggedin from subscriber WHERE username = ?"),
                                        user, 8, {id})) {
        Inform(QString::fromLatin1(kConnectionError));
        return;
    }
    if (user.size() < 8) {
        Inform(QString::fromLatin1(kNoSuchAdmin));
        return;
    }
    if (password != user.at(1)) {
        Inform(QString::fromLatin1(kWrongPassword));
        return;
    }
    const QString username = user.at(0);
    const QString station = user.at(6);
    QStringList host;
    if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT station_host FROM Station WHERE station_id = ?"), host,
                                        1, {station})
        || host.isEmpty() || host.first() != username) {
        Inform(QString::fromLatin1(kNotAdmin));
        return;
    }
    ShowAdminPanel(username, station);
}

void StationAdmin::ClearAdminDetails()
{
    m_adminInfo.id.clear();
    m_adminInfo.password.clear();
    m_adminInfo.remember = 0;
    m_adminInfo.write(m_adminInfoPath);
    m_adminDetails->hide();
}
