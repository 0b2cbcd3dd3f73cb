#pragma once
#include <QObject>
#include <QTextEdit>

// Sends the typed chat line when Return or Enter is pressed, whatever the
// modifiers; the key is eaten, so it never inserts a line break.
class ReturnKeyEater : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The chat page's text input.
class SendMessageTextEdit : public QTextEdit
{
public:
    explicit SendMessageTextEdit(QWidget *parent = nullptr);
    ~SendMessageTextEdit() override;

private:
    ReturnKeyEater *m_pKeyEater = nullptr;
};
