/*
 * Builds the processing dialog from its generated form, fills the profile selector and takes the
 * widgets down in a set order. Selector positions and record indexes can differ, so RecordOfEntry
 * translates through the item data.
 */
#include "CPreProcessingPanel.h"

#include "ProcessingProfiles.h"

#include <QBitmap>
#include <QPixmap>

CPreProcessingPanel::CPreProcessingPanel(const ProfileTable *table) : QDialog(nullptr)
{
    setupUi(this);

    const QPixmap arrow(QStringLiteral(":/ORVI/Images/RightArrow.png"));
    qExtendedDrcTb->setToolTip(QStringLiteral("Expose Parameter Controls"));
    qExtendedDrcTb->setIcon(QIcon(arrow));
    qExtendedDrcTb->setMask(arrow.mask());
    qExtendedDrcTb->setBackgroundRole(QPalette::NoRole);
    qExtendedDrcTb->setIconSize(QSize(20, 20));

    qExtendedDrcFrame->hide();
    // Fixes both minimum and maximum width, so showing the extension frame does not widen the
    // dialog by itself.
    setFixedWidth(222);

    if (table) {
        // Qt appends an item whose position lies past the end: records 0, 2 and 5, inserted in
        // that order, land at 0, 1 and 2, and the item data keeps the record.
        for (const ProfileSelectorEntry &e : ProfileSelectorEntries(*table))
            qDrcProfileNameCB->insertItem(e.RecordIndex, e.Text, e.RecordIndex);
        // Qt selects the first item put into an empty box; this undoes it.
        qDrcProfileNameCB->setCurrentIndex(-1);
    }
    setModal(true);
}

namespace {
// A widget of the form (not one of the widgets a Qt control makes for itself).
bool IsFormWidget(const QObject *o)
{
    const QString name = o->objectName();
    // Qt names some inner widgets "qt_...", which also begins with q; those are left to their
    // owning control.
    return o->isWidgetType() && name.startsWith(QLatin1Char('q')) && !name.startsWith(QLatin1String("qt_"));
}

void DeleteInward(QWidget *w)
{
    if (!w)
        return;
    // A copy, because each deleted child removes itself from the parent's own list.
    const QObjectList children = w->children();
    for (QObject *c : children)
        if (IsFormWidget(c))
            DeleteInward(static_cast<QWidget *>(c));
    delete w;
}
}

// A deleted widget leaves its parent, so the base destructor does not meet it again. A section
// listed here must not lie inside an earlier one, or it would be deleted twice.
CPreProcessingPanel::~CPreProcessingPanel()
{
    // WANR, DRC, equaliser, loudness and stereo groups, attack and release
    // groups, the Locks group's contents and the group, the extension frame,
    // then the three dialog buttons.
    for (QWidget *section : {static_cast<QWidget *>(qWanrGB), static_cast<QWidget *>(qDrcGB),
                             static_cast<QWidget *>(qEqualizerGB), static_cast<QWidget *>(qLoudnessGB),
                             static_cast<QWidget *>(qStereoProcessingGB), static_cast<QWidget *>(qAttckGb),
                             static_cast<QWidget *>(qReleaseGb), static_cast<QWidget *>(qParamControlFrame1),
                             static_cast<QWidget *>(qLockingGB), static_cast<QWidget *>(qExtendedDrcFrame),
                             static_cast<QWidget *>(qApplyBtn), static_cast<QWidget *>(qCancelBtn),
                             static_cast<QWidget *>(qLoadDefaultProfileBtn)})
        DeleteInward(section);
}

CPreProcessingPanel *CPreProcessingPanel::Holding(QObject *control)
{
    for (QObject *o = control; o; o = o->parent())
        if (auto *panel = dynamic_cast<CPreProcessingPanel *>(o))
            return panel;
    return nullptr;
}

int CPreProcessingPanel::RecordOfEntry(int entry) const
{
    // Also covers -1, the position when nothing is chosen.
    if (entry < 0 || entry >= qDrcProfileNameCB->count())
        return -1;
    bool ok = false;
    const int record = qDrcProfileNameCB->itemData(entry).toInt(&ok);
    return ok && record >= 0 && record < ProfileSlots ? record : -1;
}
