#pragma once
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Holder of the request-user-ID form "qRequestUserDialog": name, e-mail, phone,
// host ID and reporter ID, sent to the maker's web service as a web-form request.
// The opener wires the buttons and checks the entries before it calls Submit.
// Members are named like the form's objects.
class RequestUserIdForm
{
public:
    RequestUserIdForm();
    ~RequestUserIdForm();
    RequestUserIdForm(const RequestUserIdForm &) = delete;
    RequestUserIdForm &operator=(const RequestUserIdForm &) = delete;

    static QString EmailExample() { return QStringLiteral("eg: name@example.com"); }
    static QString IdHint() { return QStringLiteral("Length between 4 and 33 \n(Characters and Numbers only)"); }

    // The request for the form's entries: the service's base address (setting
    // "Web/ServiceHost"), "/phpnew/use/OrviNewUser/process.php" and the query
    // Name, Email, Phone, HostID, RepID, every value percent-encoded.
    QUrl RequestUrl() const;

    // Fires the request and waits for its answer (at most the web-request wait);
    // meanwhile the user can neither press Request ID again nor close or replace
    // the form. A request the service answered, whatever it answered (an error
    // page or a redirect included, which is followed), is confirmed to the user
    // and closes the dialog; one that met no answer at all is reported as failed
    // and the dialog stays open for another try.
    void Submit();
    static QString RequestedText() { return QStringLiteral("User ID Requested. You will receive an email from us soon."); }
    static QString FailedText() { return QStringLiteral("User ID could not be requested. Please try again later."); }

    // How the request is fired: true when the service answered it at all.
    // By default a GET that the form waits for; the main window may route it
    // through its hidden web view instead.
    using Navigator = std::function<bool(const QUrl &)>;
    static void SetNavigator(Navigator navigator);

    // Any web form of the maker's service: the base address, `path` ("/phpnew/...
    // process.php"), "?" and the fields as key=value joined by "&", every value
    // percent-encoded. Fired as the request above is; true when it was answered.
    static QUrl WebFormUrl(const char *path, const QList<QPair<const char *, QString>> &fields);
    static bool SendWebForm(const char *path, const QList<QPair<const char *, QString>> &fields);

    QLabel *qInfoMsg = nullptr;
    QLabel *qLogo = nullptr;
    QGroupBox *qPackagesGroup = nullptr;
    QLabel *qNameLabel = nullptr;
    QLabel *qNameErrLbl = nullptr;
    QLineEdit *qNameEdit = nullptr;
    QLabel *qEmailLabel = nullptr;
    QLabel *qEmailErrLbl = nullptr;
    QLineEdit *qEmailEdit = nullptr;
    QLabel *qPhoneLabel = nullptr;
    QLineEdit *qPhoneEdit = nullptr;
    QLabel *qPhoneErrLbl = nullptr;
    QLabel *qHostIDLabel = nullptr;
    QLabel *qReporterIDLabel = nullptr;
    QLabel *qHostIDErrLbl = nullptr;
    QLabel *qReporterIDErrLbl = nullptr;
    QLineEdit *qHostIDEdit = nullptr;
    QLineEdit *qReporterIDEdit = nullptr;
    QPushButton *qRequestIDButton = nullptr;
    QPushButton *qCancelButton = nullptr;
    QDialog *qRequestUserDialog = nullptr;
};
