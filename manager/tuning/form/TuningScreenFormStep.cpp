#include "MyDialog.h"

// The form "Dialog" of the tuning screen goes here (TuningScreenUi::setupUi on
// the process-wide form object) once it is built.
void BuildTuningScreenForm(MyDialog *) {}
