#pragma once
#include <QDial>

// A dial the mouse cannot turn. The wheel turns it by its "DIAL_INDEX" property:
// below 24 it jumps to 70 (a notch up) or 30 (anything else); from 24 on it steps
// by one and tells the screen's master level slot.
class CDial : public QDial
{
    Q_OBJECT
public:
    explicit CDial(QWidget *parent);
    ~CDial() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
