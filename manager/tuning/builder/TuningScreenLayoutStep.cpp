#include "MyDialog.h"

// The layout builder of the tuning screen (CreateTuningWidgets) goes here once
// it is built.
void BuildTuningScreenLayout(MyDialog *) {}
