/*
 * Keeps a session-start entry as a desktop file and converts its command between two spellings.
 * Writing splits the command text into arguments, quotes each, joins them with blanks and escapes
 * the whole value; reading undoes these layers in reverse order, so a change to one side needs its
 * match on the other. The file itself is the only state, and whether it exists decides if the
 * entry counts as enabled.
 */
#include "Autostart.h"
#include "Paths.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

// An empty argument must be quoted or it would vanish between the blanks. The percent sign is
// doubled whether or not quotes are needed, so it is not among the reserved characters.
QString quoteArgument(const QString &arg)
{
    bool needsQuotes = arg.isEmpty();
    for (QChar c : arg)
        if (kReserved.contains(c))
            needsQuotes = true;
    QString out;
    for (QChar c : arg) {
        if (c == '%') {
            out += "%%";   // a lone % would start a field code
            continue;
        }
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            out += '\\';
        out += c;
    }
    return needsQuotes ? '"' + out + '"' : out;
}

// The desktop entry's string escapes, applied to the whole value after quoting.
QString escapeValue(const QString &v)
{
    QString out;
    for (QChar c : v) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

QString unescapeValue(const QString &v)
{
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const QChar n = v[++i];
        out += n == 's' ? QChar(' ') : n == 'n' ? QChar('\n') : n == 't' ? QChar('\t') : n == 'r' ? QChar('\r') : n;
    }
    return out;
}

QString runValueArgument(const QString &arg)
{
    return arg.contains(' ') || arg.isEmpty() ? '"' + arg + '"' : arg;
}

}

namespace Autostart {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
}

QString filePath(const QString &name)
{
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return QString();
    return folder() + '/' + name + ".desktop";
}

QString execLine(const QStringList &programAndArguments)
{
    QStringList parts;
    for (const QString &a : programAndArguments)
        parts << quoteArgument(a);
    // Two layers apply: the argument a$b is quoted to "a\$b", and escaping the value then doubles
    // the backslash, giving "a\\$b".
    return escapeValue(parts.join(' '));
}

QStringList parseExecLine(const QString &exec)
{
    const QString v = unescapeValue(exec);
    QStringList args;
    QString cur;
    // `have` tells an empty quoted argument, which counts, from a run of blanks, which adds
    // nothing.
    bool inQuotes = false, have = false;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        // Tested before the quote state because quoteArgument doubles the sign inside and outside
        // quotes.
        if (c == '%' && i + 1 < v.size() && v[i + 1] == '%') {
            cur += '%';
            ++i;
            have = true;
        } else if (inQuotes) {
            if (c == '\\' && i + 1 < v.size())
                cur += v[++i];
            else if (c == '"')
                inQuotes = false;
            else
                cur += c;
        } else if (c == '"') {
            inQuotes = have = true;
        } else if (c == ' ' || c == '\t') {
            if (have)
                args << cur;
            cur.clear();
            have = false;
        } else {
            cur += c;
            have = true;
        }
    }
    // The last argument has no blank after it to close it.
    if (have)
        args << cur;
    return args;
}

bool enable(const QString &name, const QString &command)
{
    const QString path = filePath(name);
    const QStringList args = QProcess::splitCommand(command);
    if (path.isEmpty() || args.isEmpty())
        return false;
    Paths::ensureFolder(folder());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString entry = "[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=" + escapeValue(name) + "\n"
                          "Exec=" + execLine(args) + "\n"
                          "X-GNOME-Autostart-enabled=true\n";
    // The result is not tested here because commit() fails after a write error, leaving an earlier
    // entry untouched.
    file.write(entry.toUtf8());
    return file.commit();
}

bool disable(const QString &name)
{
    const QString path = filePath(name);
    if (path.isEmpty())
        return false;
    return !QFile::exists(path) || QFile::remove(path);
}

bool isEnabled(const QString &name)
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

QString command(const QString &name)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        QString line = QString::fromUtf8(file.readLine());
        // readLine keeps the line end, which would otherwise become part of the last argument.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("Exec="))
            continue;
        const QStringList args = parseExecLine(line.mid(5));
        QStringList out;
        // The program is quoted even without blanks, so /opt/x -i 2 given to enable comes back as
        // "/opt/x" -i 2; a comparison of the texts must allow for that.
        for (int i = 0; i < args.size(); ++i)
            out << (i == 0 ? '"' + args[i] + '"' : runValueArgument(args[i]));
        return out.join(' ');
    }
    return QString();
}

}
