// The translated texts of the form "Dialog", set once at the end of setupUi.
#include "TuningScreenUi.h"

#include "TuningFormRows.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace TuningForm {
namespace {

// Picks the setter retranslateUi calls. A row sets one property, so a widget that needs two has
// two rows, as playButton does for its tool tip and its text.
enum Property : unsigned char { WindowTitle, Text, ToolTip };

// The target is a function, not a widget, so one constant table serves every form; it is resolved
// against the form at each call.
struct TextRow {
    Ref target;
    Property property;
    const char *text;
};

using F = Form;

// In the order they are set. A label given the empty text keeps its picture: the
// label ignores a text equal to its current one.
const TextRow Texts[] = {
    {window, WindowTitle, "Perceptual Tonemill"},
    {in<&F::toolButton_4>, Text, "..."},
    {in<&F::label_4>, Text, ""},
    {in<&F::zivButton>, Text, ""},
    {in<&F::dxpproButton>, Text, ""},
    {in<&F::originalButton>, Text, ""},
    {in<&F::goldwaveButton>, Text, ""},
    {in<&F::adobeButton>, Text, ""},
    {in<&F::goldwaveSelectButton>, Text, ""},
    {in<&F::dxpproSelectButton>, Text, ""},
    {in<&F::ZIVSelectButton>, Text, ""},
    {in<&F::adobeSelectButton>, Text, ""},
    {in<&F::originalSelectButton>, Text, ""},
    {in<&F::label_5>, Text, ""},
    {in<&F::sample1Button>, Text, ""},
    {in<&F::sample2Button>, Text, ""},
    {in<&F::sample3Button>, Text, ""},
    {in<&F::sample2SelectButton>, Text, ""},
    {in<&F::sample3SelectButton>, Text, ""},
    {in<&F::sample1SelectButton>, Text, ""},
    {in<&F::pauseButton>, Text, "..."},
    {in<&F::playButton>, ToolTip, "Play"},
    {in<&F::playButton>, Text, "..."},
    {in<&F::unmuteButton>, Text, "..."},
    {in<&F::muteButton>, Text, "..."},
    {in<&F::stopButton>, Text, "..."},
    {in<&F::label_3>, Text, ""},
    {in<&F::label_9>, Text, ""},
    {in<&F::label_43>, Text, ""},
    {in<&F::label_42>, Text, ""},
    {in<&F::label>, Text, ""},
    {in<&F::label_2>, Text, ""},
    {in<&F::label_32>, Text, "-"},
    {in<&F::label_33>, Text, "-"},
    {in<&F::label_34>, Text, "-"},
    {in<&F::label_35>, Text, "-"},
    {in<&F::label_36>, Text, "-"},
    {in<&F::label_37>, Text, "-"},
    {in<&F::label_38>, Text, "-"},
    {in<&F::BackgroundLabel>, Text, ""},
    {in<&F::label_17>, Text, "WANR"},
    {in<&F::label_18>, Text, "ICS"},
    {in<&F::label_19>, Text, "DRC"},
    {in<&F::label_10>, Text, "Tonal"},
    {in<&F::label_11>, Text, "  Refine"},
    {in<&F::label_21>, Text, "High"},
    {in<&F::label_20>, Text, "Low"},
    {in<&F::label_31>, Text, "-"},
    {in<&F::label_13>, Text, "Fine Tune(Bark Bands-KHz)"},
    {in<&F::label_14>, Text, "Low"},
    {in<&F::label_12>, Text, "High"},
    {in<&F::label_16>, Text, "KHz"},
    {in<&F::label_15>, Text, "Start Freq."},
    {in<&F::label_25>, Text, "15.0"},
    {in<&F::label_24>, Text, "3.0"},
    {in<&F::timeLabel>, Text, "000:00:00"},
    {in<&F::saveProfileHintLabel>, Text, "* Please provide a file name"},
};

} // namespace
} // namespace TuningForm

// Needs the widgets in place, since the targets are read from the form's members, so it can only
// follow the row tables. Calling it again sets the starting texts anew, which also puts timeLabel
// back to 000:00:00.
void TuningScreenUi::retranslateUi(QWidget *Dialog)
{
    using namespace TuningForm;
    for (const TextRow &row : Texts) {
        QWidget *w = row.target(form, Dialog);
        // The English text is also the lookup key in the context "Dialog". Without a matching
        // translation it comes back unchanged, so rewording a row cuts it off from its existing
        // translation.
        const QString text = QCoreApplication::translate("Dialog", row.text);
        switch (row.property) {
        case WindowTitle:
            w->setWindowTitle(text);
            break;
        case ToolTip:
            w->setToolTip(text);
            break;
        case Text:
            // Labels and buttons share no base class with a setText, so each kind is tried in
            // turn; a Text row aimed at any other kind of widget has no effect. Setting a button's
            // text leaves its icon alone, and a QToolButton in its default icon-only style shows
            // "..." only while it has no icon.
            if (auto *label = qobject_cast<QLabel *>(w))
                label->setText(text);
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                button->setText(text);
            break;
        }
    }
}
