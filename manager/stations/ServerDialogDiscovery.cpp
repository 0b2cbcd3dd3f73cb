// The "Discoverability Settings" dialog: broadcast or a multicast group, and the
// UDP port discovery listens on.

#include "CSettings.h"
#include "DialogSeam.h"
#include "DiscoverSettingDialog.h"
#include "DiscoverSettingsFile.h"
#include "DiscoveryDatagram.h"
#include "PlayController.h"
#include "Separators.h"
#include "ServerDialog.h"

#include <QRegularExpression>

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
    // A port that is no port would leave the listener deaf to every station from
    // then on: it is refused, and the form stays open with what was typed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString portText = d.qPortEdit->text();
    bool number = false;
    const int port = portText.toInt(&number);
    if (!digits.match(portText).hasMatch() || !number || port < 1 || port > 65535) {
        DialogSeam::messageBox(QMessageBox::Information, d.dialog(), QStringLiteral("ORVI Manager"),
                               QStringLiteral("Please enter a valid Port Number"));
        d.qPortEdit->setFocus();
        return;
    }
    // The group is stored one byte per character.
    if (!Separators::checkField(d.qIpAddrEdit->text(), QStringLiteral("Ip Address"), {}))
        return;
    DiscoverySettings settings;
    settings.mode = d.qProtocolCB->currentText().toLatin1();
    settings.port = port;
    settings.group = d.qIpAddrEdit->text().left(15).toLatin1();
    // An empty group is written, and kept, as "NULL" only when the file opens; a
    // file that cannot be opened leaves the group empty in the settings used.
    DiscoverySettings written = settings;
    if (written.group.isEmpty())
        written.group = "NULL";
    bool opened = false;
    DiscoverSettingsFile::Save(written, &opened);
    if (opened)
        settings = written;
    PlayThread().SetSettings(settings);
    d.dialog()->hide();
}

void ServerDialog::ReleaseStationDialogs()
{
    delete m_pDiscoverSettingDialog;
    m_pDiscoverSettingDialog = nullptr;
    delete m_pFtpSettings;
    m_pFtpSettings = nullptr;
}
