#pragma once
#include <qwt_knob.h>

// A knob the mouse cannot turn; wheel and keys work as on any QwtKnob.
class CKnob : public QwtKnob
{
    Q_OBJECT
public:
    explicit CKnob(QWidget *parent);
    ~CKnob() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
