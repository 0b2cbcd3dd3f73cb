#pragma once
#include <QString>

// The text patterns of the account forms. A text passes when its pattern finds a
// match; every comma inside the brackets is a literal character.
namespace AdminFieldChecks {

bool IsName(const QString &text);       // "^([a-z,A-Z,0-9, ]+)$"
bool IsId(const QString &text);         // "^([a-z,A-Z,0-9]+)$"
bool IsPassword(const QString &text);   // "^([a-z,A-Z,0-9,@,#,$,%,^,&,*]+)$"
// The e-mail pattern, and only printable Latin-1 characters: the database keeps
// Latin-1 text, so anything else would be stored changed.
bool IsEmail(const QString &text);
bool IsPrintableLatin1(const QString &text);

}
