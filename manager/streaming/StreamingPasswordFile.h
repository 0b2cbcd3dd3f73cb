#pragma once
#include <QByteArray>
#include <QString>

// "serverpwd.jux" in <common data>/JUXLabs/ORVIManager: the streaming password
// that the HLS stream values carry, as one word of text. The station's streaming
// programs expect it as it is, so the file holds it unencrypted; it is created
// readable by its owner only and replaced whole, never half written. The
// password is never logged.
namespace StreamingPasswordFile {

enum { MaxWord = 35 };

// The path; both folders are made when missing.
QString Path();
// The first whitespace-delimited word of the file, at most MaxWord characters
// (a longer word is cut); empty when the file holds no word. False, `password`
// untouched, when the file cannot be opened.
bool Read(QByteArray *password);
// Writes `password` as the file's one word. False with the reason for an empty
// word, one with whitespace or longer than MaxWord, or when it cannot be written.
bool Write(const QByteArray &password, QString *error = nullptr);

}
