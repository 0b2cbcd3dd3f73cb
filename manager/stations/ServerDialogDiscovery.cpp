// The "Discoverability Settings" dialog: broadcast or a multicast group, and the
// UDP port discovery listens on.

#include "CMsgBox.h"
#include "CSettings.h"
#include "DialogSeam.h"
#include "DiscoverSettingDialog.h"
#include "DiscoverSettingsFile.h"
#include "DiscoveryDatagram.h"
#include "PlayController.h"
#include "ServerDialog.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Four dotted decimals naming an IPv4 multicast group (224.0.0.0 to 239.255.255.255).
bool isMulticastGroup(const QByteArray &text)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    const QHostAddress address(QString::fromLatin1(text));
    return dotted.match(QString::fromLatin1(text)).hasMatch() && address.protocol() == QAbstractSocket::IPv4Protocol
           && address.isMulticast();
}

}

void ServerDialog::OpenDiscoverSettingsDialog()
{
    delete m_pDiscoverSettingDialog;
    m_pDiscoverSettingDialog = new DiscoverSettingDialog;
    DiscoverSettingDialog &d = *m_pDiscoverSettingDialog;

    // Opening the dialog also hands the file's current content to the listener.
    const DiscoverySettings settings = DiscoverSettingsFile::Load();
    PlayThread().SetSettings(settings);
    d.qPortEdit->setText(QString::number(settings.port));
    d.qIpAddrEdit->setText(QString::fromLatin1(settings.group));
    d.qProtocolCB->setCurrentIndex(qMax(0, d.qProtocolCB->findText(QString::fromLatin1(settings.mode),
                                                                    Qt::MatchExactly | Qt::MatchCaseSensitive)));
    DiscoverSettings(d.qProtocolCB->currentIndex());

    QObject::connect(d.closeTb, &QToolButton::clicked, d.dialog(), &QDialog::close);
    QObject::connect(d.qApplyBtn, &QToolButton::clicked, this, &ServerDialog::CloseDiscoverSettingsPanel);
    QObject::connect(d.qProtocolCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
                     &ServerDialog::DiscoverSettings);
    DialogSeam::exec(d.dialog());
}

void ServerDialog::DiscoverSettings(int index)
{
    if (!m_pDiscoverSettingDialog)
        return;
    QLineEdit *address = m_pDiscoverSettingDialog->qIpAddrEdit;
    address->setEnabled(index == 1);
    if (index != 1)
        address->clear();
}

void ServerDialog::CloseDiscoverSettingsPanel()
{
    if (!m_pDiscoverSettingDialog)
        return;
    const DiscoverSettingDialog &d = *m_pDiscoverSettingDialog;
    DiscoverySettings settings;
    settings.mode = d.qProtocolCB->currentText().toLatin1();
    // A port or group that cannot be listened on is refused here, while the
    // operator can still correct it: applied, no station would be heard.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString port = d.qPortEdit->text();
    settings.port = digits.match(port).hasMatch() ? port.toInt() : 0;
    if (settings.port < 1 || settings.port > 65535) {
        CMsgBox box(QStringLiteral("Information"), QStringLiteral("Please enter a valid Port Number"));
        d.qPortEdit->setFocus();
        return;
    }
    settings.group = d.qIpAddrEdit->text().left(15).toLatin1();
    if (settings.mode == "Multicast" && !isMulticastGroup(settings.group)) {
        CMsgBox box(QStringLiteral("Information"),
                    QStringLiteral("Please enter a valid multicast IP Address (224.0.0.0 to 239.255.255.255)"));
        d.qIpAddrEdit->setFocus();
        return;
    }
    if (settings.group.isEmpty())
        settings.group = "NULL";
    DiscoverSettingsFile::Save(settings);
    m_discoveryFailureShown = false;
    PlayThread().SetSettings(settings);
    d.dialog()->hide();
}

void ServerDialog::WatchDiscovery()
{
    connect(&PlayThread(), &PlayController::Listening, this, &ServerDialog::OnDiscoveryListening,
            Qt::UniqueConnection);
    // The listener may have given up before the window was wired.
    QTimer::singleShot(0, this, [this] { OnDiscoveryListening(0); });
}

void ServerDialog::OnDiscoveryListening(quint16 port)
{
    if (port != 0) {
        m_discoveryFailureShown = false;
        return;
    }
    const QString why = PlayThread().ListenError();
    if (why.isEmpty() || m_discoveryFailureShown || m_closing)
        return;
    m_discoveryFailureShown = true;
    const DiscoverySettings settings = PlayThread().Settings();
    CMsgBox box(QStringLiteral("Information"),
                QStringLiteral("Stations cannot be heard: discovery cannot listen on UDP port %1 (%2).\n"
                               "Please check the Discoverability Settings.")
                    .arg(settings.port)
                    .arg(why));
}

void ServerDialog::ReleaseStationDialogs()
{
    delete m_pDiscoverSettingDialog;
    m_pDiscoverSettingDialog = nullptr;
    delete m_pFtpSettings;
    m_pFtpSettings = nullptr;
}
