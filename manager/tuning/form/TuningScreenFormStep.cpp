#include "MyDialog.h"
#include "TuningScreenUi.h"

// Start-up builds the form "Dialog" on the hidden tuning screen.
void BuildTuningScreenForm(MyDialog *screen)
{
    g_TuningScreenUi.setupUi(screen);
}
