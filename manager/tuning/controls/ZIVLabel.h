#pragma once
#include <QLabel>

// A label that swallows mouse presses: a press on it neither selects text nor
// reaches the widgets below (so it never starts the window's drag).
class ZIVLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ZIVLabel(QWidget *parent);
    ~ZIVLabel() override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
