#pragma once
#include "ui_m_pOfflineReportPreviewProgressDialog.h"
#include "ui_m_pPMDialog.h"
#include "ui_m_pReportDialog.h"

#include "CloseStepsDialog.h"

#include <QDialog>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QFileDialog;
class ThumbLabel;

// The playlist manager's window: dragged by the parts of it that no child
// widget takes (frames, title bars, labels).
class CPlaylistWindow : public CloseStepsDialog
{
public:
    CPlaylistWindow();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_pressed = false;
};

// The Playlist Manager: its window with the three panes, the preview thumb and
// a key filter on the first Close button. Made once at start-up.
class CPlayListManagerDialog : public QObject, public Ui_m_pPMDialog
{
public:
    CPlayListManagerDialog();
    ~CPlayListManagerDialog() override;

    // Closes the window; for the modal window this ends its run.
    void Close();
    // The name over the preview pane, as written, and what it stands for (the
    // report's path, or the playlist's name), which its tool tip shows.
    void ShowPreviewName(const QString &name, const QString &path);
    QString PreviewPath() const;

    CPlaylistWindow *Window = nullptr;
    ThumbLabel *Thumb = nullptr;

protected:
    // Space, Return or Enter on m_pClosePMDialogButton sets the window's
    // CloseKeyPending, so that activating Close from the keyboard keeps it open.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The Report Manager: a frameless window listing a folder's reports; Escape
// does not close it.
class CReportListDialog : public QDialog, public Ui_m_pReportDialog
{
public:
    CReportListDialog();
    ~CReportListDialog() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The Preview Offline Report dialog and its position thumb.
class CPreviewOfflineReportProgress : public Ui_m_pOfflineReportPreviewProgressDialog
{
public:
    CPreviewOfflineReportProgress();
    virtual ~CPreviewOfflineReportProgress();

    CloseStepsDialog *Dialog = nullptr;
    ThumbLabel *Thumb = nullptr;
};

// The dialog that chooses a report, for the Playlist Manager and the offline
// preview alike ("Choose Report To Add To Report List", the report kinds, opening
// in `folder`), a child of `parent`; its owner holds it while it runs.
QFileDialog *NewReportFileDialog(QWidget *parent, const QString &folder);
// Closes and deletes the dialog its owner holds, when it is still there.
void DiscardFileDialog(QPointer<QFileDialog> &dialog);
