#include "ThumbLabel.h"

#include "ShellHooks.h"

#include <QMouseEvent>

namespace {

struct Track
{
    int left;
    int right;
    int y;
};

const Track offlineTrack{90, 390, 95};
const Track playlistTrack{610, 810, 180};

} // namespace

ThumbLabel::ThumbLabel(QWidget* parent, int kind)
    : QLabel(parent)
    , m_nKind(kind)
{
}

void ThumbLabel::mousePressEvent(QMouseEvent*)
{
    m_bPressed = true;
}

void ThumbLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bPressed)
        return;
    if (m_nKind != OfflinePreview && m_nKind != PlaylistPreview)
        return;
    const int x = mapToParent(event->pos()).x();
    const bool sought = ShellHooks::SeekPreviewByThumb && ShellHooks::SeekPreviewByThumb(x, m_nKind);
    if (!sought)
        return;
    const Track& track = m_nKind == OfflinePreview ? offlineTrack : playlistTrack;
    if (x >= track.left && x <= track.right)
        move(x, track.y);
}

void ThumbLabel::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}
