#include "StationAdmin.h"

#include "AdminPanelDialog.h"
#include "CAdminDetails.h"
#include "CMsgBox.h"
#include "CMySQLConnect.h"
#include "CStationAlertEmailDetails.h"
#include "CreateUserDialog.h"
#include "EditProfileDialog.h"
#include "Paths.h"

#include <QLabel>
#include <QWidget>

StationAdmin::StationAdmin(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_adminDetails(new CAdminDetails)
    , m_emailDetails(new CStationAlertEmailDetails)
{
    connect(m_adminDetails->ui.qOkBtn, &QToolButton::clicked, this, &StationAdmin::CheckAdminDetails);
    connect(m_adminDetails->ui.qClearButton, &QToolButton::clicked, this, &StationAdmin::ClearAdminDetails);
    connect(m_emailDetails->ui.qApplyBtn, &QToolButton::clicked, this, &StationAdmin::ChangeStationEmail);
    connect(m_emailDetails->ui.qCancelBtn, &QToolButton::clicked, this, &StationAdmin::CloseStationEmailPanel);

    QString folder = Paths::commonData() + QStringLiteral("/JUXLabs");
    Paths::ensureFolder(folder);
    folder += QStringLiteral("/ORVIManager");
    Paths::ensureFolder(folder);
    m_adminInfoPath = folder + QStringLiteral("/AdminInfo.txt");
    m_adminInfo.read(m_adminInfoPath);
}

StationAdmin::~StationAdmin()
{
    delete m_editPhonebook;
    delete m_editProfile;
    delete m_createUser;
    delete m_adminPanel;
    delete m_emailDetails;
    delete m_adminDetails;
    ReleaseDBConnection();
    ReleaseDBConnection2();
}

// The administration's messages carry IDs and names from the database: they
// show as written.
void StationAdmin::Inform(const QString &text, int milliseconds)
{
    if (milliseconds < 0)
        CMsgBox box(QStringLiteral("Information"), text, CMsgBox::AsWritten{});
    else
        CMsgBox box(QStringLiteral("Information"), text, milliseconds, CMsgBox::AsWritten{});
}

// The server's time as hours and minutes without a separator ("1405"); empty when
// the server gave none.
QString StationAdmin::CurrentTimeText()
{
    QStringList now;
    if (!GetDBConnection()->SelectQuery(QStringLiteral("SELECT CURRENT_TIME"), now, 1) || now.isEmpty())
        return QString();
    const QStringList parts = now.first().split(QLatin1Char(':'));
    return parts.size() >= 2 ? parts.at(0) + parts.at(1) : QString();
}

// The count after a user was added or deleted: every user of the station the
// database holds, the administrator included, so one more than the panel counts
// when it opens (the users besides him). A failed query counts none.
void StationAdmin::ShowUserCount()
{
    if (!m_adminPanel)
        return;
    QStringList users;
    GetDBConnection()->SelectQuery(QStringLiteral("SELECT username FROM subscriber WHERE rpid = ?"), users, 1,
                                   {m_stationId});
    m_adminPanel->ui.qUsedORVIIDsLabel->setText(QStringLiteral("ORVI IDs : ") + QString::number(users.size()));
}
