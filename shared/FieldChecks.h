#pragma once
#include <QString>
#include <QVector>
#include <functional>

class QLabel;
class QWidget;

// The entry rules of the account forms of both programs.
namespace FieldRules {
bool Name(const QString &text);          // letters, digits, blanks and commas
bool OrviIdChars(const QString &text);   // letters and digits
bool OrviIdLength(const QString &text);  // 4 to 32 characters
bool PasswordChars(const QString &text); // letters, digits and @ # $ % ^ & *
bool PasswordLength(const QString &text);// 5 to 25 characters
bool Email(const QString &text);
}

// One check of a form: when `passes` says no, `message` goes into `hint` and the
// keyboard focus goes to `field`.
struct FieldCheck {
    QWidget *field = nullptr;
    QLabel *hint = nullptr;
    std::function<bool()> passes;
    QString message;
};

// Runs the checks in order and stops at the first that fails: its hint label gets
// `failedStyle` (unless empty) and the message, its field the focus. True when all pass.
bool RunFieldChecks(const QVector<FieldCheck> &checks, const QString &failedStyle);
