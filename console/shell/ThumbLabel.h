#pragma once
#include <QLabel>

// Draggable thumb of a preview progress track. Kind 0 belongs to the offline
// report preview (track x 90..390 at y 95), kind 1 to the playlist manager's
// preview (track x 610..810 at y 180). Dragging asks the main window to seek.
class ThumbLabel : public QLabel
{
public:
    enum Kind { OfflinePreview = 0, PlaylistPreview = 1 };

    ThumbLabel(QWidget* parent, int kind);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bPressed = false;
    int m_nKind;
};
