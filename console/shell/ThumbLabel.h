#pragma once
#include <QLabel>

// Draggable thumb of a preview progress track. Kind 0 belongs to the offline
// report preview (track x 90..390 at y 95), kind 1 to the playlist manager's
// preview (x 610 at y 180, moved by the preview's progress). Dragging asks the
// main window to seek; only the offline preview's thumb moves itself.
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
