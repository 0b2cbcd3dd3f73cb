/*
 * Asks for a contact's new name in a small fixed-size dialog. GetNewName builds the dialog on the
 * stack, runs it through DialogSeam and reads the entry once it has closed. Both buttons end with
 * the same result code, so only m_nSaved tells a save from a cancel. An empty entry brings a
 * notice and counts as no name.
 */
#include "RenameDialog.h"

#include "DialogSeam.h"

#include <QIcon>
#include <QMessageBox>

RenameDialog::RenameDialog(QWidget *parent, const QString &currentName) : QDialog(parent)
{
    // The widgets are members, not heap objects. They are destroyed before the QDialog base and
    // leave its child list then, so the parent does not delete them again.
    m_SaveButton.setParent(this);
    m_CancelButton.setParent(this);
    m_NameEdit.setParent(this);
    m_RenameLabel.setParent(this);

    // This sheet names no widget type, so it also reaches the children; each one below sets its
    // own to override it.
    setStyleSheet("border: 1px solid #380202;border-radius:0px;border-bottom-right-radius: 0px;background-color: "
                  "qlineargradient(x1: 0, y1: 0,x2: 0.7, y2: 0, x3: 1, y3: 0, stop: 0 #ac824c, stop: .3  #ac824c,"
                  "stop: 1 #380202 );border-top-left-radius: 0px;");
    setWindowTitle(QStringLiteral("Rename Contact"));

    for (QPushButton *b : {&m_SaveButton, &m_CancelButton}) {
        b->setStyleSheet("border: 1px solid #ac824c;border-radius:0px;background-color: qlineargradient(x1: 0, y1: "
                         "0,x2: 0, y2: .9, x3: 0, y3: 1,stop: 0 380202, stop: .3  #ac824c,stop: 1 #380202 ); font: "
                         "bold 11px;color:#f7f8e9;border-top-left-radius: 0px;");
        b->setCheckable(false);
    }
    m_SaveButton.setText(tr("Save and Exit"));
    m_CancelButton.setText(tr("Cancel"));
    connect(&m_SaveButton, &QPushButton::clicked, this, &RenameDialog::Save);
    connect(&m_CancelButton, &QPushButton::clicked, this, &RenameDialog::Cancel);

    m_RenameLabel.setText(QStringLiteral("Rename to: "));
    m_RenameLabel.setStyleSheet("border: 0px;background-color: qlineargradient(x1: 0, y1: 0,x2: .6, y2: 0, x3: 1, "
                                "y3: 0, stop: 0 #ac824c);font: bold 10px;color:#f7f8e9;");
    m_NameEdit.setStyleSheet("border:0px;background-color: white;font: 11px;color:black;");
    m_NameEdit.setEchoMode(QLineEdit::Normal);
    m_NameEdit.setText(currentName);

    m_RenameLabel.setGeometry(5, 10, 60, 20);
    m_NameEdit.setGeometry(70, 10, 170, 20);
    m_SaveButton.setGeometry(80, 40, 90, 20);
    m_CancelButton.setGeometry(180, 40, 60, 20);
    setMinimumSize(245, 65);
    setMaximumSize(245, 65);
    m_nSaved = 0;
}

void RenameDialog::Save()
{
    // Has to be set for GetNewName to use the entry; done(0) alone reads as a cancel.
    m_nSaved = 1;
    done(0);
}

void RenameDialog::Cancel()
{
    done(0);
}

QString RenameDialog::GetNewName(QWidget *parent, const QString &currentName)
{
    RenameDialog dialog(parent, currentName);
    DialogSeam::exec(&dialog, currentName);
    // Closing the window by its frame leaves m_nSaved at 0 too, so it counts as a cancel.
    if (dialog.m_nSaved == 0)
        return QString();
    // The dialog has already closed here, so the notice does not lead back to it; the caller gets
    // an empty name and must call again for another try.
    if (dialog.m_NameEdit.text().isEmpty()) {
        QMessageBox box;
        box.setStyleSheet("border: 2px solid #380202;border-radius:0px;border-bottom-right-radius: 0px;"
                          "background-color: qlineargradient(x1: 0, y1: 0,x2: 1.5, y2: 0, x3: 1, y3: 0, stop: 0 "
                          "#ac824c, stop: .3  #ac824c,stop: 1 #380202 );border-top-left-radius: 0px;");
        box.setStandardButtons(QMessageBox::Ok);
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QStringLiteral("ORVI"));
        box.setWindowIcon(QIcon(QStringLiteral(":/ORVI/Images/orviIcon.png")));
        box.setText(QStringLiteral("Please enter some name"));
        DialogSeam::exec(&box, box.text());
        return QString();
    }
    return dialog.m_NameEdit.text();
}
