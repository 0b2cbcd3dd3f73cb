#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

class QHBoxLayout;
class QVBoxLayout;

// Change of the account password. The console cannot reach the account store, so a
// complete entry is answered with the truth: the password was not changed.
class ChangePassword : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePassword(QWidget *parent = nullptr);

    QPushButton applyButton;
    QPushButton cancelButton;
    QLineEdit currentPasswordEdit;
    QLineEdit newPasswordEdit;
    QLineEdit retypePasswordEdit;
    QLabel currentPasswordLabel;
    QLabel newPasswordLabel;
    QLabel retypePasswordLabel;

public slots:
    void Apply();
    void Cancel();
};

// Runs the dialog modally over `parent` and destroys it afterwards.
void ShowChangePasswordDialog(QWidget *parent);

// Asks for a station ID and its password. It runs itself: when construction returns
// the user has answered, and GetEnteredValues() holds station ID and password (two
// empty texts after Cancel, nothing when the window was closed otherwise).
class CChangeStationIDValidationDialog : public QDialog
{
    Q_OBJECT
public:
    CChangeStationIDValidationDialog();
    ~CChangeStationIDValidationDialog() override;

    QStringList GetEnteredValues() const { return m_values; }

    QLabel *stationIdLabel = nullptr;
    QLabel *passwordLabel = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLineEdit *stationIdEdit = nullptr;
    QLineEdit *passwordEdit = nullptr;

public slots:
    void ChangeStationIDValidationOK();
    void ChangeStationIDValidationCancel();

private:
    QStringList m_values;
    QHBoxLayout *m_rows[3] = {nullptr, nullptr, nullptr};
    QVBoxLayout *m_column = nullptr;
};

// E-mail addresses of people to invite; the administrator panel connects its buttons.
class CInviteUser : public QDialog
{
public:
    CInviteUser();

    QLabel *addressLabel = nullptr;
    QLabel *noteLabel = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLineEdit *addressEdit = nullptr;

private:
    QHBoxLayout *m_rows[2] = {nullptr, nullptr};
    QVBoxLayout *m_column = nullptr;
};
