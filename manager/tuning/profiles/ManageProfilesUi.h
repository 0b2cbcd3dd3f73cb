#pragma once
#include "ui_ManageProfilesDialog.h"

#include <QCheckBox>
#include <QPointer>
#include <QToolButton>
#include <array>


// The profile management form on its own frameless tool window, with the
// widgets of its rows: at most 150 profile rows and 100 station rows.
class ManageProfilesUi : public Ui_ManageProfilesDialog
{
public:
    enum { MaxProfileRows = 150, MaxStationRows = 100 };

    ManageProfilesUi();
    ~ManageProfilesUi();
    ManageProfilesUi(const ManageProfilesUi &) = delete;
    ManageProfilesUi &operator=(const ManageProfilesUi &) = delete;

    // Deletes every row widget and clears the tables.
    void DeleteRowWidgets();

    CPMDialog *dialog = nullptr;
    std::array<QPointer<QCheckBox>, MaxProfileRows> profileChecks{};
    std::array<QPointer<QCheckBox>, MaxStationRows> stationChecks{};
    std::array<QPointer<QToolButton>, MaxStationRows> stationButtons{};
};
