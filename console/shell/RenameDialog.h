#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The "Rename Contact" dialog. GetNewName runs it and returns the entered name,
// or an empty text when the operator cancelled, closed it or left the name empty.
class RenameDialog : public QDialog
{
    Q_OBJECT
public:
    RenameDialog(QWidget *parent, const QString &currentName);

    static QString GetNewName(QWidget *parent, const QString &currentName);

    int m_nSaved = 0;
    QPushButton m_SaveButton;
    QPushButton m_CancelButton;
    QLineEdit m_NameEdit;
    QLabel m_RenameLabel;

private slots:
    void Save();
    void Cancel();
};
