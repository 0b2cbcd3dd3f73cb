#include "StationAdmin.h"

#include "AdminFieldChecks.h"
#include "CMySQLConnect.h"
#include "CStationAlertEmailDetails.h"
#include "CentralDatabase.h"

void StationAdmin::OnStationChangeEmailPanel()
{
    m_emailDetails->show();
}

void StationAdmin::ChangeStationEmail()
{
    const Ui_StationEmailDetailsSettingDialog &ui = m_emailDetails->ui;
    const DatabaseAction action;
    const bool online = IsInternetConnected();
    // The server of this dialog is its own choice; the administrator's login keeps his.
    const int index = CentralDatabase::ServerIndexOfLabel(ui.ServerInAlertcomboBox->currentText());
    CentralDatabase::Configure(GetDBConnection2(), index, online);

    const QString station = ui.stationIDlineEdit->text();
    const QString password = ui.stationPasswordlineEdit->text();
    const QString address = ui.qAlertEmailLineEdit->text();
    const QString choice = ui.qEnableMailAlert->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const QString mode = QString::number(ui.qAlertChoiceCB->currentIndex());
    if (station.isEmpty() || password.isEmpty()) {
        Inform(QStringLiteral("Please Fill Station Id And Password"));
        return;
    }
    QStringList found;
    if (!GetDBConnection2()->SelectQuery(
            QStringLiteral("SELECT stationid from stationmon WHERE stationid = ? AND password = ?"), found, 1,
            {station, password})) {
        Inform(QStringLiteral("Connection Error.."));
        return;
    }
    if (found.isEmpty()) {
        Inform(QStringLiteral("Station ID and Password are not valid."));
        return;
    }
    // A refused update says nothing, as the station's monitor keeps what it had;
    // one the database left without an answer (no time left, or the connection
    // lost) is said, as at the check. One whose answer was lost is done when the
    // station's row holds what was applied.
    auto said = [&action](DatabaseOutcome outcome, const QString &done, const QString &unknown) {
        if (outcome == DatabaseOutcome::Done)
            Inform(done);
        else if (outcome == DatabaseOutcome::Unknown)
            Inform(unknown);
        else if (action.Unanswered() != 0)
            Inform(QStringLiteral("Connection Error.."));
    };
    if (address.isEmpty()) {
        said(CMySQLConnect::Change(
                 GetDBConnection2,
                 QStringLiteral("UPDATE stationmon SET email_choice = ?, alert_mode  = ? WHERE stationid = ?"),
                 {choice, mode, station},
                 RowHolds(GetDBConnection2,
                          QStringLiteral("SELECT email_choice, alert_mode FROM stationmon WHERE stationid = ?"),
                          {station}, {choice, mode})),
             QStringLiteral("Email Alert Choice updated successfully.."),
             QStringLiteral("No answer from the database: it is not known whether the Email Alert Choice was "
                            "updated."));
        return;
    }
    // The address is taken as typed, but only in the database's Latin-1 text: any
    // other character would be stored changed.
    if (!AdminFieldChecks::IsPrintableLatin1(address)) {
        Inform(QStringLiteral("Fill Email correctly."));
        return;
    }
    said(CMySQLConnect::Change(
             GetDBConnection2,
             QStringLiteral("UPDATE stationmon SET email = ?, email_choice  = ?, alert_mode  = ? WHERE stationid = ?"),
             {address, choice, mode, station},
             RowHolds(GetDBConnection2,
                      QStringLiteral("SELECT email, email_choice, alert_mode FROM stationmon WHERE stationid = ?"),
                      {station}, {address, choice, mode})),
         QStringLiteral("Your Email Id and Email Alert Choice is \n updated successfully.."),
         QStringLiteral("No answer from the database: it is not known whether your Email Id and Email Alert Choice "
                        "were updated."));
}

void StationAdmin::CloseStationEmailPanel()
{
    ReleaseDBConnection2();
    m_emailDetails->hide();
}
