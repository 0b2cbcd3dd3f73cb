// The main window's side of the shell services: about box, trace log switches,
// help, update check, the request for a new ORVI ID, the peer message channel
// and the release of the process-wide service objects.

#include "AboutOrvi.h"
#include "CryptHelper.h"
#include "DialogSeam.h"
#include "LanMessageChannel.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "RegistryAccess.h"
#include "RequestUserIdForm.h"
#include "ServerFinder.h"
#include "SpeakerMuteWatcher.h"
#include "TraceLog.h"
#include "UpdateCheck.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

void MainScreen::OnAboutORVI()
{
    OpenAboutOrvi(g_MainForm.pAboutOrvi, [this] { OnAboutOrviOK(); });
}

void MainScreen::OnAboutOrviOK()
{
    CloseAboutOrvi(g_MainForm.pAboutOrvi);
}

void MainScreen::OnCriticalLogging()
{
    if (CriticalLoggingAction && VerboseLoggingAction)
        OnCriticalLoggingToggled(CriticalLoggingAction, VerboseLoggingAction);
}

void MainScreen::OnVerboseLogging()
{
    if (CriticalLoggingAction && VerboseLoggingAction)
        OnVerboseLoggingToggled(CriticalLoggingAction, VerboseLoggingAction);
}

void MainScreen::OnORVIHelp()
{
    OpenOrviHelp();
}

void MainScreen::CheckForUpdates()
{
    ::CheckForUpdates();
}

// ---- Request for a new ORVI ID (the login page's "Don't Have ORVI ID?") ------

namespace {

const char *const HintLook = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)";
const char *const HintErrorLook = "border: 0px solid #380202; font: bold 10px; color: rgb(255, 0, 0)";

bool Matches(const char *pattern, const QString &text)
{
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

bool IdLengthFits(const QString &text)
{
    const int length = text.toLatin1().size();
    return length >= 4 && length <= 32;
}

void Trace(int line, const char *method, const char *text)
{
    TraceCritical(line, QStringLiteral(" -> in MainScreen::") + QLatin1String(method) + QStringLiteral("()"),
                  QLatin1String(text) + QStringLiteral("\n"));
}

}

void MainScreen::RequestUserID()
{
    RequestUserIdForm *&holder = g_MainForm.pRequestUserIdForm;
    delete holder;
    holder = new RequestUserIdForm;
    connect(holder->qRequestIDButton, &QPushButton::clicked, this, &MainScreen::OnRequestUserDialogOK);
    ConnectToWindow(holder->qRequestIDButton, "pressed()", "SetStyleSheetOnButton");
    connect(holder->qCancelButton, &QPushButton::clicked, this, &MainScreen::OnRequestUserDialogCancel);
    connect(holder->qNameEdit, &QLineEdit::editingFinished, this, &MainScreen::OnRequestUserDialogNameEditCompleted);
    TraceVerbose(__LINE__, QStringLiteral(" -> in MainScreen::RequestUserID()"),
                 QStringLiteral(" ORVI User ID requested.\n"));
    DialogSeam::exec(holder->qRequestUserDialog);
}

void MainScreen::OnRequestUserDialogNameEditCompleted()
{
    RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
    if (auto *edit = qobject_cast<QLineEdit *>(sender()); edit && form) {
        const QString base = edit->text().toLower().simplified().remove(QLatin1Char(' '));
        form->qHostIDEdit->setText(base + QStringLiteral("host"));
        form->qReporterIDEdit->setText(base + QStringLiteral("rep"));
    }
    Trace(__LINE__, "OnRequestUserDialogNameEditCompleted", " Request User ID Dialog Name Edit Completed");
}

void MainScreen::OnRequestUserDialogCancel()
{
    Trace(__LINE__, "OnRequestUserDialogCancel", " Request User ID Dialog Closed");
    if (RequestUserIdForm *form = g_MainForm.pRequestUserIdForm)
        form->qRequestUserDialog->close();
}

void MainScreen::OnRequestUserDialogOK()
{
    RequestUserIdForm *form = g_MainForm.pRequestUserIdForm;
    if (!form)
        return;
    // The ID hints are left as the last press painted them.
    const struct {
        QLabel *hint;
        QString text;
    } resets[] = {{form->qNameErrLbl, QStringLiteral("Charactes only")},
                  {form->qEmailErrLbl, RequestUserIdForm::EmailExample()},
                  {form->qPhoneErrLbl, QStringLiteral("Numbers only")}};
    for (const auto &r : resets) {
        r.hint->setStyleSheet(QString::fromLatin1(HintLook));
        r.hint->setText(r.text);
    }

    const QString name = form->qNameEdit->text();
    const QString email = form->qEmailEdit->text();
    const QString phone = form->qPhoneEdit->text();
    const QString host = form->qHostIDEdit->text();
    const QString reporter = form->qReporterIDEdit->text();
    const char *idPattern = "^([a-z,A-Z,0-9]+)$";
    const struct {
        bool passes;
        QLineEdit *edit;
        QLabel *hint;
        const char *message;
        const char *trace;
    } checks[] = {
        {Matches("^([a-z,A-Z, ]+)$", name) && !name.startsWith(QLatin1Char(' ')), form->qNameEdit, form->qNameErrLbl,
         "Fill First Name correctly.", " Name Not Filled Correctly"},
        {Matches("^([a-z,A-Z,0-9,\\-,_,.]+[@]{1,1}[a-z,A-Z,\\-,_]+[.]{1,1}[a-z,A-Z]+[.]*[a-z,A-Z]*)\\S+$", email),
         form->qEmailEdit, form->qEmailErrLbl, "Fill Email correctly.", " Email Entered Is Incorrect"},
        {Matches("^([0-9]+)$", phone), form->qPhoneEdit, form->qPhoneErrLbl, "Fill Phone correctly.",
         " Phone Entered Is Incorrect"},
        {Matches(idPattern, host), form->qHostIDEdit, form->qHostIDErrLbl, "Fill Host ID correctly.",
         " Host ID Entered Is Incorrect"},
        {IdLengthFits(host), form->qHostIDEdit, form->qHostIDErrLbl, "Should be > 3 & < 33 characters.",
         " Host ID Entered does not have character count between 3 to 33"},
        {Matches(idPattern, reporter), form->qReporterIDEdit, form->qReporterIDErrLbl, "Fill Reporter ID correctly.",
         " Reporter ID Entered Is Incorrect"},
        {IdLengthFits(reporter), form->qReporterIDEdit, form->qReporterIDErrLbl, "Should be > 3 & < 33 characters.",
         " Reporter ID Entered does not have character count between 3 to 33"},
    };
    for (const auto &c : checks) {
        if (c.passes)
            continue;
        c.hint->setStyleSheet(QString::fromLatin1(HintErrorLook));
        c.hint->setText(QString::fromLatin1(c.message));
        c.edit->setFocus();
        Trace(__LINE__, "OnRequestUserDialogOK", c.trace);
        return;
    }
    form->Submit();
}

// ---- Peer message channel and the service objects ----------------------------

void MainScreen::CloseLanMessageSocket()
{
    CLanMessageChannel::instance()->CloseSocket();
}

void MainScreen::ReleaseShellServices()
{
    // A receive still waiting would use the channel after it is gone.
    if (!g_RecvIMThread.isRunning())
        CLanMessageChannel::ReleaseInstance();
    CRegistryKey::ReleaseInstance();
    CServerFinder::ReleaseInstance();
    CSpeakerMuteWatcher::ReleaseInstance();
    CCryptHelper::ReleaseInstance();
}

void SendIMThread::run()
{
    SendIMThreadRun(Mode, PeerAddress, Text);
}
