#include "FieldChecks.h"

#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

namespace {
// The rules are whole-text matches; "\z" keeps a trailing line feed from slipping through.
bool matches(const QString &text, const char *pattern)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    return re.match(text).hasMatch();
}
}

namespace FieldRules {

// The name and e-mail classes admit a comma; the ID and password classes do not:
// an ID travels in comma-separated lists (the station's members, the instance
// status) and names the user's phonebook table.

bool Name(const QString &text)
{
    return matches(text, "^([a-z,A-Z,0-9, ]+)\\z");
}

bool OrviIdChars(const QString &text)
{
    return matches(text, "^([a-zA-Z0-9]+)\\z") && !text.startsWith('_');
}

bool OrviIdLength(const QString &text)
{
    return text.size() > 3 && text.size() < 33;
}

bool PasswordChars(const QString &text)
{
    return matches(text, "^([a-zA-Z0-9@#$%^&*]+)\\z");
}

bool PasswordLength(const QString &text)
{
    return text.size() > 4 && text.size() <= 25;
}

bool Email(const QString &text)
{
    return matches(text, "^([a-z,A-Z,0-9,\\-,_,.]+[@]{1,1}[a-z,A-Z,\\-,_]+[.]{1,1}[a-z,A-Z]+[.]*[a-z,A-Z]*)\\S+\\z");
}

}

bool RunFieldChecks(const QVector<FieldCheck> &checks, const QString &failedStyle)
{
    for (const FieldCheck &c : checks) {
        if (c.passes())
            continue;
        if (!failedStyle.isEmpty())
            c.hint->setStyleSheet(failedStyle);
        c.hint->setText(c.message);
        c.field->setFocus();
        return false;
    }
    return true;
}
