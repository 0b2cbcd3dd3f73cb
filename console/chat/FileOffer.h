#pragma once
#include <QString>
#include <QStringList>

class FileTransferDialog;
class MainScreen;

// The steps every "Send File" and every file drop share. An offer is a waiting
// dialog and a worker per recipient; nothing is transmitted.
namespace FileOffer {

// "File Size : " and the size: below 1 KB in bytes, then in KB, MB or GB, the
// number as a 32-bit float with 6 significant digits ("1.5 KB.", "4.76837 MB.").
QString ScaledSizeText(qint64 bytes);
// "File Size : " + the byte count + " bytes.".
QString ByteSizeText(qint64 bytes);

// The questions before a file of 0 bytes is offered.
extern const char *const CallModeBlankQuestion;   // "... Do you still want to continue?"
extern const char *const StandardBlankQuestion;   // "... Do you stil want to continue?"

// True when offering may go on: always under "Local Login"; otherwise the
// network check is asked five times and never succeeds, and the operator is told
// "N/W Error : File Transfer will not continue.".
bool NetworkPreCheck(MainScreen *window);

// The file dialog; the chosen path, or empty when cancelled. A choice makes its
// folder the next start folder.
QString ChooseFileToSend(MainScreen *window);

// The byte count an offer of path carries: the file's size, 0 for anything
// that is no file.
qint64 OfferedSize(const QString &path);

// False when the operator answers NO to the question asked for a file of 0 bytes.
bool AskBlankFile(qint64 size, const char *question);

// (empty public address, recipient) for a fixed-IP recipient, else nothing.
QStringList AddressListFor(const QString &recipient);

// One offer: the worker with the offer's fields, started, and its dialog
// waiting for acceptance, kept in OutgoingTransferDialogs. A modal offer returns
// once its dialog has closed; the dialog is then gone (null).
FileTransferDialog *OpenOutgoingTransfer(MainScreen *window, const QString &recipient, const QString &keyPart,
                                         const QString &path, qint64 size, const QStringList &addressList,
                                         const QString &sizeText, bool modal);

}
