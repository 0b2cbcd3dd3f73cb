#pragma once
#include <QSlider>

#include <optional>

// The thin vertical slider that shows one processing parameter. Its parameter
// index (1 to 264) chooses how a value places the handle and what the tool tip
// says. Moving the handle by mouse or wheel changes only the position: the value
// the screen reads back changes only through SetParameterValue or the screen's
// dynamics slots, which write the public fields directly.
class ZIVSlider : public QSlider
{
    Q_OBJECT
public:
    ZIVSlider(QWidget *parent, int parameterIndex);
    ~ZIVSlider() override;

    int ParameterIndex() const { return parameterIndex; }
    float ParameterValue() const { return parameterValue; }
    // Stores the value, moves the handle and sets the tool tip by the index's rule.
    void SetParameterValue(float value);

    // Handle position of a value for an index; none where the index moves nothing.
    // The per-band rules (1 to 120) divide by the band's full-scale value.
    static std::optional<double> PositionFor(int parameterIndex, float value);
    // Tool tip of a value; null where the index sets none.
    static QString ToolTipFor(int parameterIndex, float value, bool enabled);

    float parameterValue = 0;   // the value last given
    int lastPosition = -1;      // kept for the screen's linked-slider slots; -1: none yet
    bool setByProgram = false;  // set before every position change the program makes

protected:
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const int parameterIndex;
};
