#pragma once
#include "ui_qRequestUserDialog.h"

#include <QUrl>
#include <functional>

class QDialog;

// Holder of the request-user-ID form: name, e-mail, phone, host ID and reporter ID,
// sent to the maker's web service as a web-form request. The opener wires the
// buttons and checks the entries before it calls Submit.
class RequestUserIdForm : public Ui_qRequestUserDialog
{
public:
    RequestUserIdForm();
    ~RequestUserIdForm();
    RequestUserIdForm(const RequestUserIdForm &) = delete;
    RequestUserIdForm &operator=(const RequestUserIdForm &) = delete;

    QDialog *Dialog() const { return m_pDialog; }

    static QString EmailExample() { return QStringLiteral("eg: name@example.com"); }
    static QString IdHint() { return QStringLiteral("Length between 4 and 33 \n(Characters and Numbers only)"); }

    // The request for the form's entries: the service's base address (setting
    // "Web/ServiceHost"), "/phpnew/use/OrviNewUser/process.php" and the query
    // Name, Email, Phone, HostID, RepID, every value percent-encoded.
    QUrl RequestUrl() const;

    // Fires the request, waits for its answer (at most the web-request wait),
    // confirms to the user and closes the dialog; the answer is not examined.
    void Submit();

    // How the request is fired; by default a GET that the form waits for. The main
    // window may route it through its hidden web view instead.
    using Navigator = std::function<void(const QUrl &)>;
    static void SetNavigator(Navigator navigator);

private:
    QDialog *m_pDialog = nullptr;
};
