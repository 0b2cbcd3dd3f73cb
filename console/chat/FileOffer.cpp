/*
 * Supplies the steps of offering a file: network check, file choice, size and its text, the
 * question for an empty file, and finally the waiting dialog with its worker. The steps do not
 * call one another; the caller runs them in turn and hands the size, its text and the address list
 * to OpenOutgoingTransfer. That last step starts the worker, fills the dialog and enters it in the
 * shared list OutgoingTransferDialogs.
 */
#include "FileOffer.h"

#include "FileTransferDialog.h"
#include "TransferWorkers.h"

#include "CMsgBox.h"
#include "ContactRules.h"
#include "DialogSeam.h"
#include "MainScreen.h"
#include "Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

namespace FileOffer {

const char *const CallModeBlankQuestion = "You are trying to send a blank file. Do you still want to continue?";
const char *const StandardBlankQuestion = "You are trying to send a blank file. Do you stil want to continue?";

// The unit is chosen from the exact byte count and only the number shown is a float. 1023 gives
// "1023 bytes.", 1024 gives "1 KB.", and 1048575, still below the MB limit, rounds at 6 digits to
// "1024 KB.".
QString ScaledSizeText(qint64 bytes)
{
    const float size = float(bytes);
    float value = size;
    const char *unit = " bytes.";
    if (bytes >= (qint64(1) << 30)) {
        value = size * (1.0f / float(1 << 30));
        unit = " GB.";
    } else if (bytes >= (qint64(1) << 20)) {
        value = size * (1.0f / float(1 << 20));
        unit = " MB.";
    } else if (bytes >= 1024) {
        value = size * (1.0f / 1024.0f);
        unit = " KB.";
    }
    return QStringLiteral("File Size : ") + QString::number(double(value), 'g', 6) + QLatin1String(unit);
}

QString ByteSizeText(qint64 bytes)
{
    return QStringLiteral("File Size : ") + QString::number(bytes) + QStringLiteral(" bytes.");
}

bool NetworkPreCheck(MainScreen *window)
{
    if (window->LocalLoginMode)
        return true;
    // The attempts follow one another with no pause here, and the first success ends the loop.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (window->SetPIP())
            return true;
    }
    CMsgBox box(QStringLiteral("Information"), QStringLiteral("N/W Error : File Transfer will not continue."));
    return false;
}

QString ChooseFileToSend(MainScreen *window)
{
    // Made for the console's files; the dialog itself opens in the last folder used.
    const QString files = Paths::documents() + QStringLiteral("/ORVI Files");
    Paths::ensureFolder(files);
    Paths::ensureFolder(files + QStringLiteral("/Documents/"));
    // Every file: "*.*" would hide the many Linux files without a dot in their name.
    const QString path = DialogSeam::openFileName(window, MainScreen::tr("Choose a file to send.. "),
                                                  window->LastSendFileFolder, MainScreen::tr("All Files (*)"));
    if (path.isEmpty())
        return path;
    // Reached only after a choice, so a cancelled dialog leaves the remembered folder as it was.
    window->LastSendFileFolder = QFileInfo(path).absolutePath();
    return path;
}

qint64 OfferedSize(const QString &path)
{
    // A folder has no byte count of its own and a missing file none at all: both
    // count as empty, so the blank-file question comes.
    const QFileInfo file(path);
    return file.isFile() ? file.size() : 0;
}

bool AskBlankFile(qint64 size, const char *question)
{
    if (size != 0)
        return true;
    // The answer is read from the box right after it is constructed, so the constructor has to
    // last until the operator has answered. Other events can be handled meanwhile, even the
    // closing of the console.
    CMsgBox box(QStringLiteral("Yes_No"), QString::fromLatin1(question));
    // The console has ended meanwhile (its close answered the question): nothing
    // more is offered.
    if (const MainScreen *w = MainScreen::existingInstance(); w && w->ShutdownStarted)
        return false;
    // Only result 2 declines; any other value lets the offer go on.
    return box.result != 2;
}

QStringList AddressListFor(const QString &recipient)
{
    return ContactRules::IsIPv4Address(recipient) ? QStringList{QString(), recipient} : QStringList();
}

FileTransferDialog *OpenOutgoingTransfer(MainScreen *window, const QString &recipient, const QString &keyPart,
                                         const QString &path, qint64 size, const QStringList &addressList,
                                         const QString &sizeText, bool modal)
{
    auto *dialog = new FileTransferDialog(window);

    // The worker goes with its dialog; its thread has ended long before.
    auto *worker = new SendFileThread;
    worker->setParent(dialog);
    worker->Recipient = recipient;
    worker->FilePath = path;
    worker->TransferNumber = QStringLiteral("0");
    worker->FileSize = size;
    worker->AddressList = addressList;
    // Started after its fields are set, because from here on the worker's own thread may read
    // them.
    worker->start(QThread::InheritPriority);

    dialog->TransferNumber = QStringLiteral("0");
    dialog->FileLabel->setText(QDir::toNativeSeparators(path));
    dialog->StatusLabel->setText(QStringLiteral("Waiting for acceptance"));
    dialog->SizeLabel->setText(sizeText);
    dialog->FileSize = size;
    dialog->TransferKey = keyPart + QStringLiteral("$*@") + path;
    dialog->SaveButton->hide();
    dialog->OpenFileLocationButton->hide();
    dialog->CancelButton->setText(QStringLiteral("Cancel"));

    if (!modal) {
        dialog->show();
        OutgoingTransferDialogs.append(dialog);
        return dialog;
    }
    // Listed before exec(), which returns only once the dialog has closed; appended afterwards, a
    // finished dialog would stand among the open ones.
    OutgoingTransferDialogs.append(dialog);
    // Turns null if the dialog is destroyed while exec() runs, so the caller gets null instead of
    // a dangling pointer.
    QPointer<FileTransferDialog> open(dialog);
    DialogSeam::exec(dialog);
    return open.data();
}

}
