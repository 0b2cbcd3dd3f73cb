// The stations' FTP log upload: kept in "FTPPanelSettings.txt" and sent to every
// station that is alive when the operator saves.

#include "CMsgBox.h"
#include "CSettings.h"
#include "DialogSeam.h"
#include "DiscoveryDatagram.h"
#include "FtpPanelSettings.h"
#include "Ports.h"
#include "Separators.h"
#include "ServerDialog.h"
#include "ServiceCommand.h"
#include "StationLists.h"
#include "WaitSign.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include <tuple>

namespace {

FtpPanelSettings &record()
{
    static FtpPanelSettings settings;
    return settings;
}

// The host as the stations want it: a leading "ftp://" (any case) removed, then
// every ":" and "/". The letters "ftp" elsewhere belong to the name
// ("ftp.example.org").
QString cleanHost(QString host)
{
    if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        host.remove(0, 6);
    host.remove(':');
    host.remove('/');
    return host;
}

// A field goes into a ","-separated command and a 256-byte text of the record.
bool acceptable(const QString &value, const QString &field, Separators::Field kind)
{
    if (!Separators::checkField(value, field, {QStringLiteral(",")}, kind))
        return false;
    if (value.size() > FtpPanelSettings::MaxText) {
        CMsgBox box(QStringLiteral("Information"), Separators::lengthRefusalText(field, FtpPanelSettings::MaxText));
        return false;
    }
    return true;
}

// Digits naming a port, 1 to 65535.
bool isPort(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool number = false;
    const int port = text.toInt(&number);
    return digits.match(text).hasMatch() && number && port >= 1 && port <= 65535;
}

}

void ServerDialog::OptionsInsideTools()
{
    delete m_pFtpSettings;
    m_pFtpSettings = nullptr;
    FtpPanelSettings &r = record();
    r.Load();

    auto *d = new CSettings;
    m_pFtpSettings = d;
    d->uploadCheck->setChecked(r.enabled());
    d->hostEdit->setText(r.host());
    d->userEdit->setText(r.user());
    d->passwordEdit->setText(r.password());
    d->portEdit->setText(QString::number(r.port()));
    d->directoryEdit->setText(r.directory());
    // A damaged file may hold any number: the selector then shows the default
    // six hours, as a save with upload on would store.
    const int entry = r.frequencyEntry();
    d->frequencyCombo->setCurrentIndex(entry < 0 ? 5 : entry);
    d->archiveRadio->setChecked(r.archive());
    d->clearRadio->setChecked(!r.archive());
    connect(d->saveButton, &QToolButton::clicked, this, &ServerDialog::SaveSettings);
    connect(d->cancelButton, &QToolButton::clicked, this, &ServerDialog::CloseSettings);
    DialogSeam::exec(d);
}

void ServerDialog::SaveSettings()
{
    CSettings *d = m_pFtpSettings;
    if (!d)
        return;
    const bool enabled = d->uploadCheck->isChecked();
    QString host = d->hostEdit->text();
    const QString user = d->userEdit->text();
    const QString password = d->passwordEdit->text();
    QString port = d->portEdit->text();
    QString directory = d->directoryEdit->text();
    int frequency = d->frequencyCombo->currentIndex() + 1;
    bool archive = d->archiveRadio->isChecked();

    if (enabled) {
        host = cleanHost(host);
        const std::pair<const QString &, const char *> required[] = {
            {host, "Please enter correct FTP host to upload logs."},
            {user, "Please enter correct FTP User ID to upload logs."},
            {password, "Please enter correct FTP Password to upload logs."},
        };
        for (const auto &field : required) {
            if (field.first.isEmpty()) {
                CMsgBox box(QStringLiteral("Information"), QString::fromLatin1(field.second));
                return;
            }
        }
        if (port.isEmpty())
            port = QStringLiteral("21");
        if (directory.isEmpty())
            directory = QStringLiteral("/");
        if (frequency < 1 || frequency > 24)
            frequency = 6;
        if (!d->archiveRadio->isChecked() && !d->clearRadio->isChecked())
            archive = true;
    }
    using Separators::Field;
    const std::tuple<const QString &, const char *, Field> fields[] = {
        {host, "FTP Host", Field::Plain}, {user, "FTP User ID", Field::Plain},
        {password, "FTP Password", Field::Secret}, {port, "Port", Field::Plain},
        {directory, "Directory", Field::Plain},
    };
    for (const auto &[value, field, kind] : fields)
        if (!acceptable(value, QString::fromLatin1(field), kind))
            return;
    // The stations are sent the port as typed and the file keeps its number: a
    // port that is no port would be stored as another number (or 0) without a word.
    if (!port.isEmpty() && !isPort(port)) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Please enter a valid Port Number"));
        d->portEdit->setFocus();
        return;
    }

    FtpPanelSettings &r = record();
    r.setEnabled(enabled);
    r.setHost(host);
    r.setUser(user);
    r.setPassword(password);
    r.setDirectory(directory);
    r.setPort(DiscoveryDatagram::LeadingNumber(port.toLatin1()));
    r.setFrequency(frequency);
    r.setArchive(archive);
    r.Save();

    const QByteArray command = ServiceCommand::FtpSettings({enabled ? "1" : "0", host, user, password, port, directory,
                                                            QString::number(frequency), archive ? "1" : "0"});
    CSocketUtil socket;
    socket.Startup();
    {
        // One wait of the window for all the stations: the wait cursor once
        // they together hold it more than a moment.
        WaitSign::Span span;
        for (const ServerInfo &station : qAsConst(Stations().serverList))
            if (station.alive == 1)
                socket.SendText(Ports::service(), station.address, command);
    }
    socket.Cleanup();
    CloseSettings();
}

void ServerDialog::CloseSettings()
{
    if (m_pFtpSettings)
        m_pFtpSettings->close();
}
