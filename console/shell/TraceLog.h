#pragma once
#include <QString>

class QAction;

// The console's trace: lines appended to "_ORVIFrontend.log" in the temporary
// folder. Every tracing place belongs to the critical or the verbose set; Help >
// Logging chooses which set is written (critical at every start).
extern bool CriticalLogging;

// The console's temporary folder, ending with "/", created when missing.
QString GetTempFolderPath();
// The trace file's full path.
QString FrontendLogPath();

// Appends the line as it is, one byte per character (the 8-bit form of the text).
// A file that cannot be opened loses the line.
void WriteFrontendLog(const QString &line);

// "This time at hh:mm:ss at line number: <n><place><message>", e.g. place
// " -> in MainScreen::OnAboutORVI()" and message " information about ORVI requested\n";
// a message without its closing line feed gets one, and a line feed or carriage
// return inside it is written as "\n" or "\r": one entry is one line.
QString TraceLine(int lineNumber, const QString &place, const QString &message);

// The two kinds of tracing place: each writes only while its set is the chosen one.
void TraceCritical(int lineNumber, const QString &place, const QString &message);
void TraceVerbose(int lineNumber, const QString &place, const QString &message);

// Bodies of MainScreen::OnCriticalLogging and MainScreen::OnVerboseLogging: keep
// exactly one of the two actions checked and the flag in step with "Critical".
void OnCriticalLoggingToggled(QAction *critical, QAction *verbose);
void OnVerboseLoggingToggled(QAction *critical, QAction *verbose);

// Body of MainScreen::OnORVIHelp: opens "OrviSTLHelp.chm" beside the program with
// the desktop's viewer for it; nothing happens when the file is missing.
void OpenOrviHelp();

// Messages that reach Qt's message handler (Qt's own and its plug-ins': style
// sheet properties Qt does not know, X errors, the sound server; and the
// console's few diagnostics) become trace lines instead of lines on the
// operator's terminal. They belong to neither set: they are written whichever
// set is chosen. Critical and fatal messages still go to standard error as
// well. A line reads "This time at <time> at line number: <line> -> in
// <category> <kind>: <text>". Messages may come from any thread.
void RouteQtMessagesToTrace();
