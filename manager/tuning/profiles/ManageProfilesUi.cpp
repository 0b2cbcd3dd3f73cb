/*
 * Creates the profile management window, fills it with the form and deletes it together with its
 * child widgets.
 */
#include "ManageProfilesUi.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QToolButton>

ManageProfilesUi::ManageProfilesUi()
{
    dialog = new CPMDialog;
    dialog->setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    dialog->setMouseTracking(true);
    setupUi(dialog);
    for (QTableWidget *table : {ProfileTable, StationTable}) {
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
    }
}

ManageProfilesUi::~ManageProfilesUi()
{
    // The row widgets are the tables' cell widgets and go with the window.
    delete dialog;
}

void ManageProfilesUi::DeleteRowWidgets()
{
    auto drop = [](auto &table) {
        for (auto &w : table) {
            // A QPointer turns null when its widget is destroyed elsewhere, so the delete then
            // does nothing.
            delete w.data();
            w = nullptr;
        }
    };
    drop(profileChecks);
    drop(stationChecks);
    drop(stationButtons);
}
