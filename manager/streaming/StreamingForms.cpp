/*
 * Gives each settings form a dialog of its own, builds the generated widgets on it, and deletes it
 * together with the holder. A pointer to one of these widgets must therefore not outlive its
 * holder. The IP form also maps an address row to its four edits, and the joined address texts are
 * read through that same mapping.
 */
#include "StreamingForms.h"

#include "StreamSettingsForm.h"

#include <QDialog>
#include <QIcon>
#include <QLineEdit>
#include <QListWidgetItem>

HTTPSettingDialog::HTTPSettingDialog() : dialog(new QDialog)
{
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    setupUi(dialog);
}

HTTPSettingDialog::~HTTPSettingDialog()
{
    delete dialog;
}

StreamSettingHLSForm::StreamSettingHLSForm() : dialog(new QDialog)
{
    setupUi(dialog);
    // An item has no owner until addItem hands it to listWidget, which then deletes it along with
    // the dialog.
    auto item = [this](const char *icon) {
        auto *i = new QListWidgetItem;
        i->setIcon(QIcon(QString::fromLatin1(icon)));
        return i;
    };
    commonItem = item(":/images/Common_settings.png");
    aacItem = item(":/images/AACDist.png");
    otherItem = item(":/images/other.png");
    mp3Item = item(":/images/Mp3.png");
    // Listed common, AAC, MP3, other.
    for (QListWidgetItem *i : {commonItem, aacItem, mp3Item, otherItem})
        listWidget->addItem(i);
    listWidget->setCurrentRow(-1);
    StreamingServerIPEdit->setText(StreamDefaults::FormHost());
}

StreamSettingHLSForm::~StreamSettingHLSForm()
{
    delete dialog;
    dialog = nullptr;
}

PasswordSettingForm::PasswordSettingForm() : dialog(new QDialog)
{
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    setupUi(dialog);
    // Tighter than the password file, which takes words of up to 35 bytes.
    PasswordlineEdit->setMaxLength(29);
}

PasswordSettingForm::~PasswordSettingForm()
{
    delete dialog;
}

IPSettingDialog::IPSettingDialog() : dialog(new QDialog)
{
    dialog->setWindowFlags(dialog->windowFlags() | Qt::FramelessWindowHint);
    setupUi(dialog);
    // Must follow setupUi, which creates the button.
    dhcpRadioButton->setChecked(true);
}

IPSettingDialog::~IPSettingDialog()
{
    delete dialog;
}

std::array<QLineEdit *, 4> IPSettingDialog::Row(int row) const
{
    switch (row) {
    case 0:
        return {IpaddresslineEdit_1, IpaddresslineEdit_2, IpaddresslineEdit_3, IpaddresslineEdit_4};
    case 1:
        return {subnetLineEdit_1, subnetLineEdit_2, subnetLineEdit_3, subnetLineEdit_4};
    case 2:
        return {defaultGatewayLineEdit_1, defaultGatewayLineEdit_2, defaultGatewayLineEdit_3, defaultGatewayLineEdit_4};
    case 3:
        return {qPDNSLineEdit_1, qPDNSLineEdit_2, qPDNSLineEdit_3, qPDNSLineEdit_4};
    // Any row number outside 0 to 3 ends here, not just 4.
    default:
        return {qSDNSLineEdit_1, qSDNSLineEdit_2, qSDNSLineEdit_3, qSDNSLineEdit_4};
    }
}

// Joins without checking: parts 1, empty, 3 and 4 give "1..3.4", so callers that need valid
// addresses test the parts first.
std::array<QByteArray, 5> IPSettingDialog::Addresses() const
{
    std::array<QByteArray, 5> out;
    for (int r = 0; r < 5; ++r) {
        QStringList parts;
        for (QLineEdit *e : Row(r))
            parts << e->text();
        out[size_t(r)] = parts.join(QLatin1Char('.')).toLatin1();
    }
    return out;
}
