// uic generates the form per target: a user outside console/audio includes
// "ui_qPreProcessingDialog.h" itself before this header.
#pragma once
#include "ui_qPreProcessingDialog.h"

#include <QDialog>

struct ProfileTable;

// The processing panel: a modal dialog carrying its form. The main window's
// slots reach every control through the form's members and find the panel from
// a control by walking up its parents, so the form's parent tree is part of the
// panel's interface. The panel itself holds no logic.
class CPreProcessingPanel : public QDialog, public Ui_qPreProcessingDialog
{
public:
    // With a table (there is a current call page), the profile selector lists
    // every record whose name has three "-"-separated parts, by its third part,
    // with the record's index as the item's data; nothing is chosen.
    explicit CPreProcessingPanel(const ProfileTable *table = nullptr);
    // Deletes the form's widgets section by section, each before its container.
    ~CPreProcessingPanel() override;

    // The panel that holds `control`, or null.
    static CPreProcessingPanel *Holding(QObject *control);
    // The record of a selector position, or -1.
    int RecordOfEntry(int entry) const;
};
