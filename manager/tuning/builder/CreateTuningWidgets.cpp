// The first builder: the order in which the screen's areas are built. Creation
// order is stacking order, so the areas interleave as the screen needs them.
#include "BuilderRows.h"

void TuningScreenUi::CreateTuningWidgets()
{
    using namespace TuningBuild;
    fillSharedLooks(*this);
    buildHeader(*this);
    buildStartState(*this);
    buildStatusAndThumbs(*this);
    buildSelectors(*this);
    hideUnusedSingles(*this);
    buildSections(*this);
    buildEqualiserAndThumbs(*this);
    buildSectionLabels(*this);
    buildAxisTexts(*this);
    buildStartFrequencies(*this);
    buildBaseProfileCaption(*this);
    CreateTuningWidgets2();
}
