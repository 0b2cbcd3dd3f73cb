/*
 * Fixes the bar's size, colours and range in the constructor and adds no behaviour to its base.
 */
#include "LevelsDisplay.h"

LevelsDisplay::LevelsDisplay() : OrviThermo(nullptr)
{
    setOrientation(Qt::Horizontal);
    setScalePosition(QwtThermo::NoScale);
    setScale(0.0, 100.0);
    setFillColor(Qt::green);
    setAlarmColor(Qt::red);
    // The alarm level equals the top of the scale, so the bar stays green below 100.
    setAlarmLevel(100.0);
    setMinimumWidth(90);
    setMaximumWidth(90);
    setMinimumHeight(10);
    setMaximumHeight(10);
}

LevelsDisplay::~LevelsDisplay() = default;
