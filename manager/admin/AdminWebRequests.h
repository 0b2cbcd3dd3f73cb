#pragma once
#include <QString>
#include <QUrl>

class QWidget;

// The GETs the station administration sends to the account service and the alert
// service. Hosts and keys are settings; every value is percent-encoded.
namespace AdminWebRequests {

// "/newusercreate.php?tblname=<ID>&pkey=<key>" on the North America account host.
QUrl NewUserCreate(const QString &userId);
// "/deluserdetails.php?PrivateKey=<key>&StationID=<station>&username=<ID>" on the
// account host of the server.
QUrl DeleteUser(int serverIndex, const QString &stationId, const QString &userId);
// "/phpnew/use/mailsend/orviidalert.php?MsgID=<0 created, 1 deleted>&&AdminID=...
// &&StationID=...&&OrviID=..." on the alert host.
QUrl IdAlert(int messageId, const QString &adminLabel, const QString &stationId, const QString &orviId);

// Sends through a hidden view, a child of `parent`, waiting up to `ms`; true when
// the page the request ends on, its redirects followed, came with an HTTP
// success status.
bool Send(QWidget *parent, const QUrl &url, int ms);

}
