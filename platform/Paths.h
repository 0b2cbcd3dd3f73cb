#pragma once
#include <QString>

// Where the programs keep their files. Each folder can be moved by an environment
// variable so that every test runs in a folder of its own:
//   ORVI_HOME         per-user application-data folder
//   ORVI_COMMON_DATA  all-users application-data folder
//   ORVI_DOCUMENTS    the user's documents folder
// Every path returned uses "/" separators and ends without a separator, except
// tempFolder(), which ends with "/" because callers append file names to it.
namespace Paths {
QString appData();
QString commonData();
QString documents();
QString tempFolder();   // <appData>/ORVI/Temp/, created when missing
// Creates the folder (and its parents) when missing; true when it exists afterwards.
bool ensureFolder(const QString &path);
}
