#include "CSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *const kPlainStyle =
    "border: 0px solid #380202; background-color:none; font: bold 10px; color: rgb(0, 0, 0);";
const char *const kGroupStyle = "QGroupBox{border:1px solid #b28350; font: bold 10px; background-color:#ddd2c5;}";
const char *const kEditStyle = "border:1px solid #b28350;";
}

CSettings::CSettings()
{
    setFixedSize(300, 300);
    setWindowTitle(QStringLiteral("FTP Upload Settings"));
    setWindowIcon(QIcon(QStringLiteral(":images/orviIcon.png")));
    setStyleSheet(QStringLiteral("background-color:#ddd2c5;"));

    list = new QListWidget(this);
    list->setFixedWidth(100);
    list->setIconSize(QSize(100, 90));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->addItem(new QListWidgetItem(QIcon(QStringLiteral(":/JUXScheduler/Images/podcasting.png")), QString()));

    outerGroup = new QGroupBox(QStringLiteral("FTP Upload Settings"), this);
    outerGroup->setMinimumWidth(250);
    outerGroup->setStyleSheet(QString::fromLatin1(kGroupStyle));
    innerGroup = new QGroupBox(QStringLiteral("FTP Upload Settings"), outerGroup);
    innerGroup->setStyleSheet(QString::fromLatin1(kGroupStyle));

    uploadCheck = new QCheckBox(QStringLiteral("Log Upload on FTP*"), innerGroup);
    uploadCheck->setStyleSheet(QString::fromLatin1(kPlainStyle));
    auto *form = new QFormLayout;
    auto edit = [&](const char *label) {
        auto *e = new QLineEdit(innerGroup);
        e->setStyleSheet(QString::fromLatin1(kEditStyle));
        auto *l = new QLabel(QString::fromLatin1(label), innerGroup);
        l->setStyleSheet(QString::fromLatin1(kPlainStyle));
        form->addRow(l, e);
        return e;
    };
    hostEdit = edit("Host Address*");
    userEdit = edit("User Name*");
    passwordEdit = edit("Password*");
    passwordEdit->setEchoMode(QLineEdit::Password);
    portEdit = edit("Port");
    directoryEdit = edit("Directory");
    frequencyCombo = new QComboBox(innerGroup);
    frequencyCombo->setMinimumWidth(70);
    for (int hours = 1; hours <= 24; ++hours)
        frequencyCombo->addItem(QString::number(hours) + " Hours");
    auto *frequencyLabel = new QLabel(QStringLiteral("Frequency"), innerGroup);
    frequencyLabel->setStyleSheet(QString::fromLatin1(kPlainStyle));
    form->addRow(frequencyLabel, frequencyCombo);
    archiveRadio = new QRadioButton(QStringLiteral("Archive System Logs"), innerGroup);
    clearRadio = new QRadioButton(QStringLiteral("Clear System Logs"), innerGroup);
    archiveRadio->setStyleSheet(QString::fromLatin1(kPlainStyle));
    clearRadio->setStyleSheet(QString::fromLatin1(kPlainStyle));

    auto *inner = new QVBoxLayout(innerGroup);
    inner->addWidget(uploadCheck);
    inner->addLayout(form);
    inner->addWidget(archiveRadio);
    inner->addWidget(clearRadio);
    auto *outer = new QVBoxLayout(outerGroup);
    outer->addWidget(innerGroup);
    // The boxes' style draws each title inside the top of its frame, where the
    // layout would begin: what a box holds starts below its title line.
    for (const auto &[box, layout] : {std::pair<QGroupBox *, QLayout *>{outerGroup, outer}, {innerGroup, inner}}) {
        box->ensurePolished();
        QMargins margins = layout->contentsMargins();
        margins.setTop(QFontMetrics(box->font()).height() + 2);
        layout->setContentsMargins(margins);
    }

    saveButton = new QToolButton(this);
    saveButton->setText(QStringLiteral("Save"));
    saveButton->setMinimumSize(70, 20);
    cancelButton = new QToolButton(this);
    cancelButton->setText(QStringLiteral("Cancel"));
    cancelButton->setMinimumSize(70, 20);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);

    auto *right = new QVBoxLayout;
    right->addWidget(outerGroup);
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addWidget(list);
    main->addLayout(right);
}

void CSettings::ShowSelectedPage(int row)
{
    if (row == 0)
        outerGroup->show();
}

void CSettings::AcceptDefaults()
{
    if (portEdit->text().isEmpty())
        portEdit->setText(QStringLiteral("21"));
    if (directoryEdit->text().isEmpty())
        directoryEdit->setText(QStringLiteral("/"));
    close();
}
