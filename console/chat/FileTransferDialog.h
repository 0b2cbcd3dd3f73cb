#pragma once
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QToolButton;

// The window of one file offered to one recipient. The sender fills its three
// lines ("Waiting for acceptance", the file, the size) and shows it; it then
// waits until the operator cancels it: the console transmits nothing for an
// offer, so no answer ever comes and the progress bar never moves. Cancel and
// the window's close button end the offer: the dialog leaves
// OutgoingTransferDialogs and is destroyed once its event has been handled.
// Escape only hides it, as any dialog: it stays among the open offers. The
// operator drags it by its background or its texts.
class FileTransferDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FileTransferDialog(QWidget *parent);
    ~FileTransferDialog() override;

    QFrame *ContentFrame = nullptr;
    QLabel *StatusLabel = nullptr;
    QLabel *FileLabel = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QProgressBar *SpareProgressBar = nullptr;
    QLabel *SizeLabel = nullptr;
    // The receiving side's buttons: Accept is hidden here, and every sender hides
    // Save and Open File Location before it shows the dialog.
    QToolButton *SaveButton = nullptr;
    QToolButton *AcceptButton = nullptr;
    QToolButton *CancelButton = nullptr;
    QToolButton *OpenFileLocationButton = nullptr;
    QCheckBox *CloseWhenDoneCheck = nullptr;   // can be ticked; nothing reads it

    // The offer as its sender composed it; nothing reads these afterwards.
    QString TransferNumber;
    QString TransferKey;   // the recipient's key part, "$*@" and the file path
    qint64 FileSize = 0;

    bool Dragging = false;
    QPoint DragOffset;     // where the last press hit the dialog

public slots:
    void CancelFileSave();

protected slots:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_cancelled = false;
};

// The sending dialogs still open, in the order they were opened. GUI thread only.
extern QList<FileTransferDialog *> OutgoingTransferDialogs;
