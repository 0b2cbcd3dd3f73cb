#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The signed-in user: written by the reply of the sign-in ("0$") and again by
// the identity of the login data ("43"); read by the labels, the SIP account and every
// logged-in feature. GUI thread only.
struct LoginIdentityRecord {
    QString UserId;
    QString UserPassword;
    QString FirstName;
    QString LastName;
    QString StationId;
    QString LocalIp;
    QString ServerName;
    int SipPort = 0;
};
extern LoginIdentityRecord LoginIdentity;

// Set once the identity of the login data has been applied; a sign-in while it is set
// only fetches the login data again. Cleared by logout.
extern bool LoginDataLoaded;
// Raised once the server contact rows exist (at once in local login). Cleared by logout.
extern bool PhonebookLoaded;
// Capture and playback device names of the login data; the same lists as
// InputDeviceNames and OutputDeviceNames of the logged-in screen.
extern QStringList &InputDeviceList;
extern QStringList &OutputDeviceList;

// One fixed-IP contact: name, IPv4 address, port, interface name.
struct FixedIpContact {
    QString Name;
    QString Address;
    QString Port;
    QString Interface;
    bool operator==(const FixedIpContact &o) const
    {
        return Name == o.Name && Address == o.Address && Port == o.Port && Interface == o.Interface;
    }
};

// The engine's replies to the sign-in and to the login-data request, read by
// pure functions: each takes the received text and gives the values or nothing
// when the text cannot be used. No reader goes past what was received.
namespace LoginData {

// "0$" reply: first name, last name, station, local address, SIP port, then the
// fixed-IP records ("#"-list). Fewer than five fields: nothing (the identity stays
// as it was). The port is read as a decimal number, 0 when it is none or lies
// outside 0..65535; the other fields are kept either way.
struct SignInReply {
    QString firstName, lastName, stationId, localIp;
    int sipPort = 0;
    QStringList fixedIpItems;   // empty when the sixth field is missing or empty
};
std::optional<SignInReply> ParseSignInReply(const QByteArray &reply);

// "#"-items of name, address, port and interface joined by ",". Empty items are
// skipped; an item without all four parts is skipped too (it names no reachable peer).
QList<FixedIpContact> ParseFixedIpItems(const QStringList &items);

// The identity (first of the eight): user, password, first and last name, station, local address, server
// name, SIP port, then the fixed-IP records. Fewer than eight fields: nothing.
// The port is read as in the sign-in reply.
struct IdentityPart {
    LoginIdentityRecord identity;
    QStringList fixedIpItems;   // empty when field 8 is missing or empty
};
std::optional<IdentityPart> ParseIdentityPart(const QString &part);

// The contacts (second): "#"-items of id, first name, last name and a fourth text, flattened to
// four texts per contact. Items without an id are dropped; an item with fewer
// fields is padded and one with more is cut, so later contacts keep their place.
QStringList ParseContactsPart(const QString &part);

// The capture and playback devices (third and fourth): the non-empty "#"-items.
QStringList ParseDeviceListPart(const QString &part);

// The codecs (fifth): the "$"-items in codec index order, empty items kept.
QStringList ParseCodecPart(const QString &part);

// The settings (sixth): values, auto-dial list and allowed callers, separated by "%&".
// Any other number of sections: nothing.
std::optional<QStringList> ParseSettingsSections(const QString &part);

// The engine's current device and codec state (eighth): "$"-fields, at least 30.
// Indexes that are not numbers read -1 (no selection); volumes and mutes read 0.
struct DeviceState {
    QString saveCaption;        // field 0
    QString inputDeviceName;    // field 4
    int inputDeviceIndex = -1;  // field 5
    int inputVolume = 0;        // field 7
    int inputMute = 0;          // field 8
    int onAirDeviceIndex = -1;  // field 15
    int onAirVolume = 0;        // field 17
    int onAirMute = 0;          // field 18
    int outgoingCodecIndex = -1;// field 28
    int incomingCodecIndex = -1;// field 29
};
enum : int { DeviceStateMinFields = 30 };
std::optional<DeviceState> ParseDeviceStatePart(const QString &part);

// Whether a split reply can be applied at all. Anything but Complete is refused
// with the login-data failure text before a single value is applied.
enum class Check { Complete, WrongPartCount, BadIdentity, TruncatedDeviceState };
Check CheckParts(const QStringList &parts);

}

// True after the add-contact form was closed with OK, false after Cancel; the
// code that ran the form reads it and clears it.
extern bool g_bAddUser;
