/*
 * Keeps a mouse press at the label by accepting it and skipping QLabel's handler.
 */
#include "ZIVLabel.h"

#include <QMouseEvent>

ZIVLabel::ZIVLabel(QWidget *parent) : QLabel(parent)
{
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

ZIVLabel::~ZIVLabel() = default;

void ZIVLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
