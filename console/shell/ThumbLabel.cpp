#include "ThumbLabel.h"

#include "ShellHooks.h"

#include <QMouseEvent>

namespace {

// The offline preview's thumb slides along its track as it is dragged; the
// playlist manager's follows its preview's progress, which the seek moves.
const int trackLeft = 90;
const int trackRight = 390;
const int trackY = 95;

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
    if (sought && m_nKind == OfflinePreview && x >= trackLeft && x <= trackRight)
        move(x, trackY);
}

void ThumbLabel::mouseReleaseEvent(QMouseEvent*)
{
    m_bPressed = false;
}
