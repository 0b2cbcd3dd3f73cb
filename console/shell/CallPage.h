#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QMenu;

// A call line's page in the phone area, also used as the recording page while a
// report is recorded. This part of the class is the page's reaction to
// window-system events and the turning recording picture.
class CallPage : public QWidget
{
    Q_OBJECT

public:
    explicit CallPage(QWidget* parent = nullptr);

    QMenu* m_pPopupMenu = nullptr;       // null on the recording page
    QLabel* m_pRecordingLabel = nullptr; // recording page only
    QCheckBox* m_pPreProcessCheck = nullptr;   // "Pre Process"; built with the call page's controls

    // The processing panel of this call, as it was last left.
    int DrcDialValue = 0;     // position of the DRC dial, a multiple of 5
    int EqMasterValue = 0;    // last accepted position of the equaliser's pre-gain
    int ProfileIndex = 0;     // the profile last chosen in the panel's selector

public slots:
    // Turns the recording picture a quarter turn clockwise; run every 80 ms while
    // a report is recorded.
    void ShowRecording();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
