// Members of the tuning screen whose owners are not built yet. Each definition is
// empty, or in the least form its present callers need, and names what fills it;
// the owner moves it into its own file and deletes it here.

#include "MyDialog.h"

#include "DialogSeam.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <QComboBox>

// The dynamics controls fill this: the genre presets by the selectors' item
// indexes, each time a layout below 24 bands is applied.
void MyDialog::OnGenreSelection() {}

// The dynamics controls complete this with the rest of the screen's boxes,
// selectors and knobs; here: the bass-enhancement coupling, the Auto refusal and
// the entries a genre selection changes (band count, genre, Master Lock, band locks).
void MyDialog::ChangeNoiseParamsFromGUI()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    if (ui.BassEnhancementcb1 && ui.BassEnhancementcb2) {
        if (ui.BassEnhancementcb1->checkState() == Qt::Checked) {
            ui.BassEnhancementcb2->setEnabled(true);
        } else {
            ui.BassEnhancementcb2->setCheckState(Qt::Unchecked);
            ui.BassEnhancementcb2->setEnabled(false);
        }
    }
    if (TuningState::CurrentProfileType == TuningState::AutoProfileType) {
        DialogSeam::messageBox(QMessageBox::Information, this, QStringLiteral("ORVI Manager"),
                               QStringLiteral("Can not fine-tune in Auto mode"), QMessageBox::Ok);
        return;
    }
    auto box = [](const ZIVCheckBox *b) { return b && b->checkState() == Qt::Checked ? 1.0f : 0.0f; };
    if (ui.bandCountCombo)
        TuningServices::SetProcessingParameter(90, ui.bandCountCombo->currentText().toFloat());
    if (ui.genreCombo)
        TuningServices::SetProcessingParameter(93, float(ui.genreCombo->currentIndex()));
    TuningServices::SetProcessingParameter(173, box(ui.opLock));
    for (int b = 0; b < 24; ++b)
        TuningServices::SetProcessingParameter(b < 10 ? 189 + b : 336 + b, box(ui.bandCheck1[b]));
}
