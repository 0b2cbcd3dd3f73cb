#pragma once
#include <QLabel>

#include <optional>

// The draggable value thumb of the tuning screen: a small picture that the operator
// drags along a track to set one processing parameter. Its TuningParameterId
// chooses the track, the value mapping, the texts and the meter (ThumbMapping);
// ids 50 to 169 are the band dynamics thresholds, which keep their order. After
// each drag step the thumb tells the screen through TuningServices.
class ThumbLabel : public QLabel
{
    Q_OBJECT
public:
    ThumbLabel(QWidget *parent, int parameterId);
    ~ThumbLabel() override;

    int ParameterId() const { return parameterId; }
    float ThumbValue() const { return value; }
    // Places the thumb for a value and sets its meter; no order check and no
    // notification of the screen.
    void SetThumbValue(float v);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void TrackStep(const QPoint &inParent, const QPoint &global);
    void MasterEqualiserStep(int y, const QPoint &global);
    void ThresholdStep(int y);
    void ToolTipStep(const QPoint &global);
    void ThresholdToolTipStep(const QPoint &global);
    void MoveTo(int x, std::optional<int> y);
    int MeterValue() const;
    QString HoverText();

    bool pressed = false;
    QPoint pressPoint;       // press position in the parent
    int parameterId;
    float value = 0;
    QString masterText;      // the master equaliser's text of the current move
    float masterCommitted = 0;
};
