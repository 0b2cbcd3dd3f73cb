#pragma once
#include <QString>

// The central database keeps Latin-1 text: an e-mail address with anything else
// would be stored changed.
namespace AdminFieldChecks {

bool IsPrintableLatin1(const QString &text);
// The e-mail rule of the account forms, in printable Latin-1.
bool IsEmail(const QString &text);

}
