#pragma once
#include <QByteArray>
#include <QLocale>

// Numbers as the peers and the files read them. On Linux the toolkit sets the C
// library's numeric conventions from the desktop's language when it starts, so
// printf's "%f" writes "2,500" under a German desktop; a station expects
// "2.500". These conversions always use the C conventions (a point, no grouping),
// whatever the desktop's language, and are safe on any thread.
namespace NumberText {

// printf of one number with `format` (one conversion, such as "%f" or "%.2f dB")
// in the C conventions; the result is cut at 511 characters.
QByteArray Printf(const char *format, double value);
QByteArray Printf(const char *format, int value);

// The conventions a number typed for a peer is checked with: digits, a point and
// a sign only, never a group separator, whatever the desktop's language (a port
// typed "1.234" must not reach the wire).
QLocale EntryConventions();

// Puts the C library's numeric conventions of the whole process back to C. Each
// program calls it once its application object exists (whose construction took
// them from the desktop's language), so that no printf or strtod of either
// program, or of a library it uses, reads or writes a comma for a point.
void UseCNumericConventions();

}
