/*
 * Builds the multicast settings dialog by hand, once for both stream directions. The base
 * constructor makes the controls and lays them out; the input and output classes pass in only the
 * object names of the dialog and its OK button and the group title. The dialog has no parent, so
 * it lives until Teardown deletes it. Nothing here connects the buttons or reads the fields.
 */
#include "MulticastSettingsForms.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MulticastSettingsForm::MulticastSettingsForm(const char *dialogName, const char *okName, const char *title)
{
    Dialog = new QDialog;
    Dialog->setObjectName(QLatin1String(dialogName));
    Dialog->setModal(true);
    Dialog->setWindowTitle(QStringLiteral("Create Account"));

    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    // The first item added to an empty combo box becomes current, so item order sets the defaults:
    // 44100, 16, Mono and Little.
    auto selector = [&](const char *name, const QStringList &items) {
        QComboBox *box = named(new QComboBox, name);
        box->addItems(items);
        return box;
    };
    qInterfaceCB = named(new QComboBox, "qInterfaceCB");
    qIPAddressEdit = named(new QLineEdit, "qIPAddressEdit");
    qIPAddressEdit->setMaxLength(16);
    qPortEdit = named(new QLineEdit, "qPortEdit");
    // Five characters hold the largest port, 65535; this limits the length, not the value.
    qPortEdit->setMaxLength(5);
    qSamplerateCB = selector("qSamplerateCB", {"44100", "48000", "96000"});
    qBitDepthCB = selector("qBitDepthCB", {"16", "24", "32"});
    qChannelsCB = selector("qChannelsCB", {"Mono", "Stereo"});
    qEndiannessCB = selector("qEndiannessCB", {"Little", "Big"});
    OkButton = named(new QPushButton(QStringLiteral("OK")), okName);
    qCloseButton = named(new QPushButton(QStringLiteral("Close")), "qCloseButton");

    auto *group = new QGroupBox(QLatin1String(title));
    auto *fields = new QFormLayout(group);
    fields->addRow(QStringLiteral("IP Address: *"), qIPAddressEdit);
    fields->addRow(QStringLiteral("Port: *"), qPortEdit);
    fields->addRow(QStringLiteral("Sample Rate:"), qSamplerateCB);
    fields->addRow(QStringLiteral("Bit Depth:"), qBitDepthCB);
    fields->addRow(QStringLiteral("Channel(s):"), qChannelsCB);
    fields->addRow(QStringLiteral("Endianness:"), qEndiannessCB);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(qCloseButton);
    // Installing the page layout on the dialog makes it the parent of the widgets placed below,
    // nested layouts included. A control left out of the layouts would not be freed with the
    // dialog.
    auto *page = new QVBoxLayout(Dialog);
    auto *interfaceRow = new QFormLayout;
    interfaceRow->addRow(QStringLiteral("Select Interface"), qInterfaceCB);
    page->addLayout(interfaceRow);
    page->addWidget(group);
    page->addLayout(buttons);
}

void MulticastSettingsForm::Teardown()
{
    // Deleting the dialog frees its child controls too, so their pointers are only cleared. A
    // second call does nothing, as deleting null has no effect.
    delete Dialog;
    Dialog = nullptr;
    qInterfaceCB = qSamplerateCB = qBitDepthCB = qChannelsCB = qEndiannessCB = nullptr;
    qIPAddressEdit = qPortEdit = nullptr;
    qCloseButton = OkButton = nullptr;
}

CMulticastInputSettings::CMulticastInputSettings()
    : MulticastSettingsForm("MulticastInputSettingsDialog", "qMulticastInputOKButton", "Multicast Input Settings")
{
}

CMulticastOutputSettings::CMulticastOutputSettings()
    : MulticastSettingsForm("MulticastOutputSettingsDialog", "qMulticastOutputOKButton", "Multicast Output Settings")
{
}
