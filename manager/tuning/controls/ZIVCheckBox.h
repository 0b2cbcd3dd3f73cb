#pragma once
#include <QCheckBox>

// A check box of the tuning screen with a fixed palette; the mouse coming onto it
// brightens it and makes its text bold, leaving restores a plain look.
class ZIVCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit ZIVCheckBox(QWidget *parent);
    ~ZIVCheckBox() override;

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
