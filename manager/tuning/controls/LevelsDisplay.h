#pragma once
#include "OrviThermo.h"

// A small fixed 90 x 10 horizontal level bar from 0 to 100, green, without scale.
class LevelsDisplay : public OrviThermo
{
    Q_OBJECT
public:
    LevelsDisplay();
    ~LevelsDisplay() override;
};
