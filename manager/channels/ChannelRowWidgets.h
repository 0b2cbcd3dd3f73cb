#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

class QLabel;
class QToolButton;
class QWheelEvent;

namespace ChannelStyle {
// Row buttons.
extern const char *const Button;
// Buttons of the channel dialogs.
extern const char *const DialogButton;
// The row's selectors.
extern const char *const Selector;
extern const char *const Field;       // the row's line edits
extern const char *const Dialog;      // background of the channel dialogs
extern const char *const Label;       // labels of the channel dialogs
}

// The small modal notices of the channel table: "ORVI Manager" at (x, y) with
// one label and buttons. `label` and each button's geometry are given by the
// caller; a text wider than the room they leave it widens the notice.
class ChannelNotice : public QDialog
{
    Q_OBJECT
public:
    ChannelNotice(QWidget *parent, const QRect &geometry, const QString &text, const QRect &labelGeometry);
    // A button that closes the notice unless `keepOpen`.
    QToolButton *AddButton(const QString &text, const QRect &geometry, bool keepOpen = false);
    QLabel *Label() const { return m_label; }
    // The question of a row (500, 300, 200, 80): a "Yes" that stays open for the
    // caller to connect, and a "No" that closes it.
    static ChannelNotice *Question(QWidget *parent, const QString &text, QToolButton **yes);

private:
    QLabel *m_label;
    int m_shift = 0;   // how far a notice widened for its text moves its buttons
};

// The name a row's name field stands for once a start or the station's record
// named the channel (empty before, and after a refused start); the field's
// tool tip shows it as written.
QString ChannelNameOf(const QLineEdit *field);
void SetChannelName(QLineEdit *field, const QString &name);

// The popup of the prescale field: an "Ok" button and a field of 5 characters.
// Nothing shows it.
class PrescalePopup : public QDialog
{
    Q_OBJECT
public:
    PrescalePopup();
    QToolButton *okButton = nullptr;
    QLineEdit *field = nullptr;
};

// The prescale field of a channel row. A press records the row and does nothing
// else: the text cursor does not move and no popup opens.
class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    LineEdit();
    ~LineEdit() override;
    PrescalePopup *popup() const { return m_popup; }
    int row = -1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PrescalePopup *m_popup;
};

// A selector of a channel row: the wheel scrolls the table, not the selection.
class CcomboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CcomboBox(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
