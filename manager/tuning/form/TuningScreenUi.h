#pragma once
#include "TuningScreenForm.h"
#include "TuningScreenLayout.h"

class QWidget;

// The tuning screen's form object: the widgets of the form "Dialog" in the `form`
// sub-record (so that a builder member may carry the same name as a form member,
// as `timeLabel` does) and the members the layout builders add beside it.
// It owns no widget: every widget belongs to its toolkit parent.
class TuningScreenUi : public TuningScreenLayout
{
public:
    TuningScreenUi() = default;
    TuningScreenUi(const TuningScreenUi &) = delete;
    TuningScreenUi &operator=(const TuningScreenUi &) = delete;

    // Builds the form on the window once (texts last) and fills `form`. The form
    // connects no signal. The window is the tuning screen's main window, or any
    // widget standing in for it.
    void setupUi(QWidget *Dialog);
    // The form's translated texts (context "Dialog"); called by setupUi.
    void retranslateUi(QWidget *Dialog);

    // The layout builder: adds the hand-placed controls to the form's panels and
    // leaves the screen in its 10-band start layout. Runs once, after setupUi and
    // before the window is first shown; connects no signal. CreateTuningWidgets is
    // the entry point; it runs the second builder, which runs the third.
    void CreateTuningWidgets();
    void CreateTuningWidgets2();
    void CreateTuningWidgets3();

    TuningScreenForm form;
};

// The one form object of the manager, applied once to the tuning window at start.
extern TuningScreenUi g_TuningScreenUi;
