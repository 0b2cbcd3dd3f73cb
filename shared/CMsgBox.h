#pragma once
#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The one message box of both programs. The constructor builds the box and runs it
// to completion; the caller then reads `result` (0 = OK, closed or timed out,
// 1 = YES, 2 = NO). Kinds: "Information", "Yes_No", "Force_Info". The text is
// taken for rich text when it looks like it (some of the programs' own messages
// are); a text that carries a name or a text from outside is shown as written.
class CMsgBox : public QDialog
{
    Q_OBJECT
public:
    struct AsWritten {};

    CMsgBox(const QString &kind, const QString &text);
    CMsgBox(const QString &kind, const QString &text, int milliseconds);
    // The text shown as written, never as rich text.
    CMsgBox(const QString &kind, const QString &text, AsWritten);
    CMsgBox(const QString &kind, const QString &text, int milliseconds, AsWritten);
    // Builds only the bare dialog; kept for the manager, which never calls it.
    CMsgBox();
    ~CMsgBox() override;

    int result = 0;

    QPushButton *firstButton() const { return m_first; }
    QPushButton *secondButton() const { return m_second; }
    QLabel *textLabel() const { return m_text; }

public slots:
    void setResultToZero();
    void setResultToOne();
    void setResultToTwo();

private:
    void build(const QString &kind, const QString &text, int milliseconds, Qt::TextFormat format);

    QPushButton *m_first = nullptr;
    QPushButton *m_second = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_logo = nullptr;
    QHBoxLayout *m_pictureRow = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
};
