#pragma once
#include <QLabel>
#include <QToolButton>

class QMenu;

// Widgets of one phonebook row and the bleep button of the call pages. They
// declare no signals: they react in their event handlers through ShellHooks.

// Call button of a phonebook row; the window's call handler reads its contact key.
class CButtonForCall : public QToolButton
{
public:
    CButtonForCall(QWidget* parent, const QString& contactKey);
    CButtonForCall(QWidget* parent, int value);

    QString GetContactKey() const { return m_strContactKey; }
    int GetValue() const { return m_nValue; }

private:
    QString m_strContactKey;
    int m_nValue = 0;
};

// Chat button of a phonebook row; the window's chat handler reads its contact key.
class CButtonForChat : public QToolButton
{
public:
    CButtonForChat(QWidget* parent, const QString& contactKey);
    CButtonForChat(QWidget* parent, int value);

    QString GetContactKey() const { return m_strContactKey; }
    int GetValue() const { return m_nValue; }

private:
    QString m_strContactKey;
    int m_nValue = 0;
};

// Clickable contact label: selects its row, opens its menu on the right button
// and sends a file dropped on it to the contact.
class ButtonLabelForPhonebookSelect : public QLabel
{
public:
    ButtonLabelForPhonebookSelect(QWidget* parent, const QString& id, const QString& port);
    ~ButtonLabelForPhonebookSelect() override;

    QMenu* GetMenu() const { return m_pMenu; }
    QString GetContactId() const { return m_strContactId; }
    QString GetContactPort() const { return m_strContactPort; }
    void SetContactInfo(const QString& id, const QString& port);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QString m_strContactId;
    QString m_strContactPort;
    QMenu* m_pMenu = nullptr;
};

// Contact picture: shows the contact popup while the pointer rests on it.
class PictureLabel : public QLabel
{
public:
    PictureLabel(QWidget* parent, const QString& id, const QString& port, QWidget* popupOwner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_strContactId;
    QString m_strContactPort;
    QWidget* m_pPopupOwner;   // not owned
};

// Bleep button: bleeps the current call while held. It has no pressed look and
// never emits clicked().
class CBleepButton : public QToolButton
{
public:
    CBleepButton();
    explicit CBleepButton(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
