// The main window's profile export: one custom profile packed as a ZIP archive
// in the documents folder.

#include "ServerDialog.h"

#include "ChannelArea.h"
#include "DialogSeam.h"
#include "PlainText.h"
#include "ProfileArchive.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QToolButton>

void ServerDialog::ExportProfile()
{
    QDialog dialog;
    dialog.setGeometry(100, 300, 250, 70);
    dialog.setWindowTitle(QStringLiteral("ORVI Manager"));
    dialog.setStyleSheet(QStringLiteral("background-color:#540808;"));
    auto *names = new QComboBox(&dialog);
    names->setGeometry(10, 10, 220, 15);
    names->setStyleSheet(QStringLiteral("QComboBox{background-color:white;color:black;border:0px;min-width:6em;}"
                                        "QComboBox::drop-down{width:15px;}"));
    auto *ok = new QToolButton(&dialog);
    ok->setGeometry(80, 45, 40, 20);
    ok->setText(QStringLiteral("OK"));
    ok->setStyleSheet(QStringLiteral("QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  "
                                     "#753c38, stop: 1 #540808);border:1px solid  #ddd2c5;border-radius:10;color: "
                                     "#ddd2c5;}"));
    connect(ok, &QToolButton::clicked, &dialog, &QDialog::close);

    QByteArray bytes;
    QFile file(CustomProfilesPath());
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const QVector<ProfileFile::Record> records = ProfileFile::Decode(bytes).records;
    for (const ProfileFile::Record &r : records) {
        const QString name = QString::fromLatin1(r.Name());
        names->addItem(name);
        names->setItemData(names->count() - 1, PlainText::Shown(name), Qt::ToolTipRole);
        names->setToolTip(PlainText::Shown(name));
    }
    // However the list is left, its current name is exported. The export says
    // nothing: without a profile, or when its files cannot be made, nothing is
    // written and the reason goes to the trace.
    DialogSeam::exec(&dialog, QStringLiteral("Export Profile"));
    const QString chosen = names->currentText();
    for (const ProfileFile::Record &r : records) {
        if (QString::fromLatin1(r.Name()) != chosen)
            continue;
        QString error;
        if (!ProfileArchive::Export(ProfileArchive::ExportFolder(), chosen, r, &error))
            qInfo("Profile export: %s", qPrintable(error));
        return;
    }
    qInfo("Profile export: no custom profile named \"%s\"", qPrintable(chosen));
}

void ServerDialog::ImportProfile() {}
