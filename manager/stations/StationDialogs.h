#pragma once
#include <QDialog>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// The frame the "Profiles" and "Phone Book" dialogs share: a titled group box
// holding a table, with a row of tool buttons below. Deletes itself when closed.
class StationListDialog : public QDialog
{
    Q_OBJECT
public:
    QTableWidget *table() const { return m_table; }
    QLabel *title() const { return m_title; }

protected:
    StationListDialog(const QString &title, const QSize &minimumSize, const QList<int> &columnWidths);
    // A tool button of the button row, at least 70 x 30.
    QToolButton *addButton(const QString &text);

    QTableWidget *m_table = nullptr;
    QLabel *m_title = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QVBoxLayout *m_groupLayout = nullptr;
    QGroupBox *m_group = nullptr;
};

// "Profiles": the configurations saved on a station, one per row.
class CLoadConfigDetails : public StationListDialog
{
    Q_OBJECT
public:
    CLoadConfigDetails();
    // Rows of height 30, the name as text and tool tip.
    void AddNames(const QStringList &names);
    QToolButton *loadButton() const { return m_load; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *cancelButton() const { return m_cancel; }

private:
    QToolButton *m_load = nullptr;
    QToolButton *m_delete = nullptr;
    QToolButton *m_cancel = nullptr;
};

// "Phone Book": the online contacts of one instance, each with a "Call" button
// that carries the contact's identifier in "OrviId". The dialog carries the
// instance number in "InstanceIndex".
class CPhoneBookDetails : public StationListDialog
{
    Q_OBJECT
public:
    CPhoneBookDetails();
    // One row: the online picture, the name (tool tip: the identifier) and the
    // "Call" button, which is returned.
    QToolButton *AddContact(const QByteArray &id, const QString &name);
    QToolButton *closeButton() const { return m_close; }

private:
    QToolButton *m_close = nullptr;
};
