#pragma once
#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QIntValidator;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The small dialog in which the operator enters a contact reached by a fixed IP
// address: address, port (0 to 9999 can be typed), name and local interface. The
// opener checks the entries, sends them to the engine and shows complaints in
// the error line; the dialog holds no logic beyond its form.
class CAddFixedIP : public QDialog
{
public:
    CAddFixedIP();
    ~CAddFixedIP() override;

    QLineEdit *m_pIPEdit = nullptr;
    QLineEdit *m_pPortEdit = nullptr;
    QLineEdit *m_pNameEdit = nullptr;
    QComboBox *m_pInterfaceList = nullptr;
    QPushButton *m_pAddButton = nullptr;
    QPushButton *m_pCancelButton = nullptr;
    QLabel *m_pFixedIPLabel = nullptr;
    QLabel *m_pPortLabel = nullptr;
    QLabel *m_pNameLabel = nullptr;
    QLabel *m_pErrorLine = nullptr;
    QLabel *m_pInterfaceLabel = nullptr;
    QHBoxLayout *m_pButtonRow = nullptr;
    QHBoxLayout *m_pIPRow = nullptr;
    QHBoxLayout *m_pPortRow = nullptr;
    QHBoxLayout *m_pNameRow = nullptr;
    QHBoxLayout *m_pInterfaceRow = nullptr;
    QVBoxLayout *m_pMainLayout = nullptr;

private:
    void ShowNamesWhole();
    QIntValidator *m_pPortValidator = nullptr;
};
