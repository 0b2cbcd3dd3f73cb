#include "MyDialog.h"
#include "TuningScreenUi.h"

// Start-up completes the hidden tuning screen once its form is applied: the layout
// builder adds the hand-placed controls and leaves the screen with ten bands shown.
void BuildTuningScreenLayout(MyDialog *)
{
    g_TuningScreenUi.CreateTuningWidgets();
}
