// The multicast stream panels: the input and output stream records shown,
// checked and stored. The panels send nothing; the device commands carry the
// records (MainScreenDeviceRouting.cpp).

#include "MainScreen.h"

#include "CMsgBox.h"
#include "DialogSeam.h"
#include "MulticastChecks.h"
#include "MulticastForms.h"
#include "NetworkInterfaces.h"
#include "NumberText.h"
#include "PlainText.h"
#include "SettingsHolders.h"

#include <QComboBox>
#include <QDialog>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// The two forms name their OK button differently; these overloads let OpenPanel serve both.
QPushButton *OkButton(CMulticastInputSettings *holder) { return holder->qMulticastInputOKButton; }
QPushButton *OkButton(CMulticastOutputSettings *holder) { return holder->qMulticastOutputOKButton; }

void SelectText(QComboBox *box, const QString &text)
{
    // Text that is not in the box leaves the entry already selected, so a stored value that is not
    // offered does not blank the box.
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0)
        box->setCurrentIndex(entry);
}

// Replaces the holder with a fresh form filled from the record, then runs it.
template <typename Holder>
void OpenPanel(MainScreen *w, Holder *&holder, const MulticastSettings &record, void (MainScreen::*ok)(),
               void (MainScreen::*close)())
{
    // holder is a reference to the panel's own pointer, so the new form is the one TakeOver later
    // reads.
    DestroyHolder(holder);
    holder = new Holder;

    const QStringList interfaces = InterfaceIpList.isEmpty() ? QStringList{QStringLiteral("default")} : InterfaceIpList;
    for (const QString &entry : interfaces) {
        holder->qInterfaceCB->addItem(entry);
        // The item keeps the raw entry, which SelectText matches and TakeOver stores; only the
        // tooltip goes through PlainText::Shown.
        holder->qInterfaceCB->setItemData(holder->qInterfaceCB->count() - 1, PlainText::Shown(entry), Qt::ToolTipRole);
    }
    holder->qIPAddressEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QLatin1String(MulticastAddressPattern)), holder->qIPAddressEdit));
    // This only guides typing: 70000 passes here and is left to IsStreamPort when OK is pressed.
    auto *portValidator = new QIntValidator(1, 99999, holder->qPortEdit);
    portValidator->setLocale(NumberText::EntryConventions());
    holder->qPortEdit->setValidator(portValidator);

    if (!record.InterfaceIP.isEmpty())
        SelectText(holder->qInterfaceCB, record.InterfaceIP);
    if (!record.MulticastIP.isEmpty())
        holder->qIPAddressEdit->setText(record.MulticastIP);
    // setText is not held back by a validator, so a stored address or port appears as it is, valid
    // or not.
    holder->qPortEdit->setText(record.Port.isEmpty() ? QStringLiteral("5004") : record.Port);
    // An empty field shows the second item: "48000", "24", "Stereo", "Big".
    auto fill = [](QComboBox *box, const QString &stored, const QString &text) {
        if (stored.isEmpty())
            box->setCurrentIndex(1);
        else
            SelectText(box, text);
    };
    fill(holder->qSamplerateCB, record.SR, record.SR);
    fill(holder->qBitDepthCB, record.BD, record.BD);
    // For a record that is not empty, any NC other than "2" shows as Mono, and any EN other than
    // "0" shows as Big.
    fill(holder->qChannelsCB, record.NC, record.NC == QLatin1String("2") ? "Stereo" : "Mono");
    fill(holder->qEndiannessCB, record.EN, record.EN == QLatin1String("0") ? "Little" : "Big");

    QObject::connect(OkButton(holder), &QPushButton::clicked, w, ok);
    QObject::connect(holder->qCloseButton, &QPushButton::clicked, w, close);
    DialogSeam::exec(holder->dialog);
}

// Checks the form and stores it into the record; a refused form stays open.
template <typename Holder>
void TakeOver(Holder *holder, MulticastSettings *record)
{
    if (!holder || !holder->dialog || !record)
        return;
    const QString address = holder->qIPAddressEdit->text();
    // Both checks come before the first write, so a refused form leaves the record wholly as it
    // was.
    if (!IsStreamAddress(address)) {
        CMsgBox box("Information", "IP Address is not in correct format.");
        return;
    }
    const QString port = holder->qPortEdit->text();
    if (!IsStreamPort(port)) {
        CMsgBox box("Information", "Port range from 1-65535.");
        return;
    }
    record->InterfaceIP = holder->qInterfaceCB->currentText();
    record->MulticastIP = address;
    record->Port = port;
    record->SR = holder->qSamplerateCB->currentText();
    record->BD = holder->qBitDepthCB->currentText();
    // Turns the list position back into the text OpenPanel reads: "Stereo", the second item, is
    // position 1 and gives "2". EN below is the plain position, so "Big" gives "1". The order of
    // the items in the form therefore matters.
    record->NC = QString::number(holder->qChannelsCB->currentIndex() + 1);
    record->EN = QString::number(holder->qEndiannessCB->currentIndex());
    holder->dialog->close();
}

}

void MainScreen::OpenMulticastInputSettingsPanel()
{
    // The record is dereferenced here, so m_pInputMulticast must be set before the panel is
    // opened. The OK slot handed over ends in TakeOver with this same holder and record.
    OpenPanel(this, MulticastInputSettingsHolder, *m_pInputMulticast, &MainScreen::GetMulticastInputSettings,
              &MainScreen::CloseMulticastInputSettingsPanel);
}

void MainScreen::OpenMulticastOutputSettingsPanel()
{
    OpenPanel(this, MulticastOutputSettingsHolder, *m_pOutputMulticast, &MainScreen::GetMulticastOutputSettings,
              &MainScreen::CloseMulticastOutputSettingsPanel);
}

void MainScreen::GetMulticastInputSettings() { TakeOver(MulticastInputSettingsHolder, m_pInputMulticast); }
void MainScreen::GetMulticastOutputSettings() { TakeOver(MulticastOutputSettingsHolder, m_pOutputMulticast); }
