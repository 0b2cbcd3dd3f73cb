#pragma once
#include <QString>
#include <QStringList>

// Starting a program with the user's session: what the Windows Run key does, kept
// as an XDG autostart entry "<name>.desktop" in $XDG_CONFIG_HOME/autostart
// (~/.config/autostart when the variable is not set).
namespace Autostart {

QString folder();
// Empty when the name cannot be a file name (empty, "/", "." or "..").
QString filePath(const QString &name);

// `command` is the Run value text: a program path, quoted when it holds blanks,
// then its arguments, e.g. "\"/opt/ORVI/ORVIProfessional\" -i 2".
bool enable(const QString &name, const QString &command);
// True when no entry of that name is left (a missing entry is not an error).
bool disable(const QString &name);
bool isEnabled(const QString &name);
// The entry's command in the Run value form; empty when there is no entry.
QString command(const QString &name);

// The Exec line of a desktop entry for a program and its arguments, and back.
QString execLine(const QStringList &programAndArguments);
QStringList parseExecLine(const QString &exec);

}
