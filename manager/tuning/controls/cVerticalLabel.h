#pragma once
#include <QLabel>

// A label whose text reads upwards (turned by 270 degrees); its size hints have
// width and height exchanged.
class cVerticalLabel : public QLabel
{
    Q_OBJECT
public:
    explicit cVerticalLabel(QWidget *parent);
    explicit cVerticalLabel(const QString &text);
    ~cVerticalLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
