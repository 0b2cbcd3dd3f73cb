#include "RequestUserIdForm.h"

#include "MainScreen.h"
#include "WebBrowser.h"

#include "CMsgBox.h"
#include "Config.h"
#include "Timings.h"
#include "ui_qRequestUserDialog.h"

#include <QDialog>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

RequestUserIdForm::Navigator &navigator()
{
    static RequestUserIdForm::Navigator n;
    return n;
}

// The request goes out through a hidden web view, a child of the main window
// while it exists. The web forms confirm whatever the service answered: any HTTP
// answer within the wait counts, a redirect or an error page included; only a
// request that met no answer at all was not received.
bool getThroughHiddenView(const QUrl &url)
{
    return WebBrowser::NavigateAndWait(MainScreen::existingInstance(), url, Timings::ms(Timings::WebRequestWait))
        .answered;
}

QByteArray encoded(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}

}

RequestUserIdForm::RequestUserIdForm()
{
    qRequestUserDialog = new QDialog;
    Ui_qRequestUserDialog ui;
    ui.setupUi(qRequestUserDialog);
    qInfoMsg = ui.qInfoMsg;
    qLogo = ui.qLogo;
    qPackagesGroup = ui.qPackagesGroup;
    qNameLabel = ui.qNameLabel;
    qNameErrLbl = ui.qNameErrLbl;
    qNameEdit = ui.qNameEdit;
    qEmailLabel = ui.qEmailLabel;
    qEmailErrLbl = ui.qEmailErrLbl;
    qEmailEdit = ui.qEmailEdit;
    qPhoneLabel = ui.qPhoneLabel;
    qPhoneEdit = ui.qPhoneEdit;
    qPhoneErrLbl = ui.qPhoneErrLbl;
    qHostIDLabel = ui.qHostIDLabel;
    qReporterIDLabel = ui.qReporterIDLabel;
    qHostIDErrLbl = ui.qHostIDErrLbl;
    qReporterIDErrLbl = ui.qReporterIDErrLbl;
    qHostIDEdit = ui.qHostIDEdit;
    qReporterIDEdit = ui.qReporterIDEdit;
    qRequestIDButton = ui.qRequestIDButton;
    qCancelButton = ui.qCancelButton;

    qNameEdit->setFocus();
    qNameErrLbl->setText(QStringLiteral("Characters only"));
    qEmailErrLbl->setText(EmailExample());
    qPhoneErrLbl->setText(QStringLiteral("Numbers only"));
    qHostIDErrLbl->setText(IdHint());
    qReporterIDErrLbl->setText(IdHint());
}

// The widgets are the dialog's children and go with it.
RequestUserIdForm::~RequestUserIdForm()
{
    delete qRequestUserDialog;
}

void RequestUserIdForm::SetNavigator(Navigator n)
{
    navigator() = std::move(n);
}

QUrl RequestUserIdForm::WebFormUrl(const char *path, const QList<QPair<const char *, QString>> &fields)
{
    QString base = Config::text("Web/ServiceHost", "http://www.orvi.example");
    while (base.endsWith('/'))
        base.chop(1);
    // Typed text never changes the request's shape: "&", "=", "#" and "+" in an
    // entry arrive as that entry's characters.
    QByteArray query;
    for (const auto &field : fields)
        query += (query.isEmpty() ? "" : "&") + QByteArray(field.first) + '=' + encoded(field.second);
    return QUrl::fromEncoded(base.toUtf8() + path + '?' + query, QUrl::StrictMode);
}

bool RequestUserIdForm::SendWebForm(const char *path, const QList<QPair<const char *, QString>> &fields)
{
    const QUrl url = WebFormUrl(path, fields);
    return navigator() ? navigator()(url) : getThroughHiddenView(url);
}

QUrl RequestUserIdForm::RequestUrl() const
{
    return WebFormUrl("/phpnew/use/OrviNewUser/process.php",
                      {{"Name", qNameEdit->text() + " from Desktop"}, {"Email", qEmailEdit->text()},
                       {"Phone", qPhoneEdit->text()}, {"HostID", qHostIDEdit->text()},
                       {"RepID", qReporterIDEdit->text()}});
}

void RequestUserIdForm::Submit()
{
    const QUrl url = RequestUrl();
    // The user cannot close or replace the form while it waits; should it go all
    // the same, its request ends here.
    const QPointer<QDialog> dialog = qRequestUserDialog;
    const bool answered = navigator() ? navigator()(url) : getThroughHiddenView(url);
    if (!dialog)
        return;
    if (!answered) {
        CMsgBox box("Information", FailedText());
        return;
    }
    CMsgBox box("Information", RequestedText());
    qRequestUserDialog->close();
}
