#pragma once
#include <QToolButton>

// A picture button of the tuning screen. Its kind, fixed at construction, chooses
// the picture, which also gives the button its outline; the mouse coming onto it
// shows a highlighted picture and leaving shows the plain one again.
// Kinds: 0 play, 1 pause, 2 stop, 3 up, 4 down, 5 left, 6 right, 7 speaker toggle,
// 8 and 9 reset, 10 none, 11 speaker off, 12 speaker on.
class ZIVButton : public QToolButton
{
    Q_OBJECT
public:
    ZIVButton(QWidget *parent, int kind);
    ~ZIVButton() override;

    int Kind() const { return kind; }
    // Transport kinds 0 to 2 only: the lit or the plain picture.
    void SetPlayPicture(bool light);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void ShowPicture(const char *name);

    int kind;
};
