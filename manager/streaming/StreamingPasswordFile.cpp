/*
 * Keeps a single word in a file. Write refuses blanks and words over MaxWord by the same tests
 * that end a word in Read, so an accepted password is read back whole.
 */
#include "StreamingPasswordFile.h"

#include "Paths.h"

#include <QFile>
#include <QSaveFile>

namespace StreamingPasswordFile {

namespace {
bool isSpace(char c)
{
    // Listed by hand, so the result does not depend on the locale and negative char values are
    // fine to pass.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}

QString Path()
{
    const QString folder = Paths::commonData() + QStringLiteral("/JUXLabs/ORVIManager");
    Paths::ensureFolder(folder);
    return folder + QStringLiteral("/serverpwd.jux");
}

bool Read(QByteArray *password)
{
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A word is short; a file of any size is read only as far as its first word.
    QByteArray word;
    char c;
    bool started = false;
    // Leading blanks are skipped and the first blank after the word ends it: "  abc def" gives
    // "abc".
    while (file.getChar(&c)) {
        if (isSpace(c)) {
            if (started)
                break;
            continue;
        }
        started = true;
        word.append(c);
        if (word.size() == MaxWord)
            break;
    }
    *password = word;
    return true;
}

bool Write(const QByteArray &password, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (password.isEmpty())
        return fail(QStringLiteral("the streaming password is empty"));
    if (password.size() > MaxWord)
        return fail(QStringLiteral("the streaming password is longer than %1 characters").arg(int(MaxWord)));
    for (char c : password)
        if (isSpace(c) || c == '\0')
            return fail(QStringLiteral("the streaming password must be one word"));
    // QSaveFile writes to a temporary file that replaces the old one only in commit(), so each
    // failure before that leaves the previous password in place.
    QSaveFile file(Path());
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // Owner-only before the first byte goes in; the rename keeps it.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    // A short write counts as a failure too.
    if (file.write(password) != password.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}
