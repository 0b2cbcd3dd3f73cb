#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

// Version texts of program files: four numbers joined by "." (18.1.1.3). Linux
// programs carry no version resource; the installed console's version is compiled
// in, and a downloaded setup program's comes from the fixed file information of
// its version resource: a Windows program's, or the same block appended to a
// setup script ("#!" first), which is what a Linux machine can start.
namespace VersionInfo {

// The version of the running programs (ORVI_VERSION).
QString installed();

// The file version found in a PE file's or a setup script's fixed file
// information (the first block that starts with the signature 0xFEEF04BD and
// holds a whole structure): the high and low words of the most significant, then
// of the least significant double word. Empty when the file is missing, neither
// a PE file ("MZ") nor a script ("#!"), or has no such block.
QString ofFile(const QString &path);
QString ofBytes(const QByteArray &bytes);

// "18.1.1.3" -> {18, 1, 1, 3}; one to four numbers of 0 to 65535, nothing else.
// An empty vector for anything that is not such a text.
QVector<int> parse(const QString &text);

// Compares two parsed versions, missing parts counting as 0: <0, 0 or >0.
int compare(const QVector<int> &a, const QVector<int> &b);

}
