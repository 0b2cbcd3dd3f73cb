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
    buildBandStrip(*this);
    buildBandMetersAndThumbs(*this);
    buildEqualiserAndThumbs(*this);
    buildSectionLabels(*this);
    buildResetButtons(*this);
    buildBandLabels(*this);
    buildLevelMeters(*this);
    buildAxisTexts(*this);
    buildLocks(*this);
    buildStartFrequencies(*this);
    buildSpectrum(*this);
    buildBaseProfileCaption(*this);
    buildFloatingRow(*this);
    CreateTuningWidgets2();
    hideBandsAboveTen(*this);
}
