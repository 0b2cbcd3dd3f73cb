#pragma once
#include <QString>

// The manager's trace: every message of the program (its own diagnostics, Qt's
// and its plug-ins' warnings) is appended, with time and kind, to
// "ORVIManager.log" in the manager's folder ("JUXLabs/ORVIManager" under the
// common data folder), so the terminal stays quiet. Critical and fatal messages
// go to standard error as well. A message is one line: a line break inside it
// (a station's text in a diagnostic) is written as "\n" or "\r". A trace over
// 4 MB at start is kept as "ORVIManager.log.old" and begun afresh.
namespace ManagerTrace {

// Installs the message handler for the rest of the run; may come before the
// application object exists.
void Install();
QString Path();

}
