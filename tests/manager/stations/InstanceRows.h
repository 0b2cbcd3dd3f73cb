#pragma once
// The open station's instance rows as the tests of their buttons meet them.

#include "ManagerWindow.h"
#include "StartScreenUi.h"
#include "Timings.h"

#include <QTableWidget>
#include <QTest>

#include <memory>

// The window as the program builds it, but for the hidden tuning screen, which
// is only made: for tests that never open it, building it whole for each row
// added seconds to the whole.
inline const ManagerWindow::Start NoTuningScreen{{}, {}, ManagerWindow::TuningScreen::MadeOnly};

// The station's announcements reach the lists soon after they come, as the
// instance table's refresh asks for them: a row's state shows without a wait of
// the default interval between two reads. Before each test.
inline void SoonAnnounced()
{
    Timings::set(Timings::DiscoveryBatch, 50);
}

inline QString stateOf(int row)
{
    QTableWidgetItem *item = g_StartScreenUi.channelsDetailsTable->item(row, 3);
    return item ? item->text() : QString();
}

// Three instances; instance 2 on a call with reporter09; the table filled. Null
// when the station could not be started.
inline std::unique_ptr<StationStandin> openThree(ManagerWindow &m)
{
    auto station = m.openStation("127.0.0.2", 3);
    if (!station)
        return nullptr;
    station->setInstance({2, true, true, "reporter09", 0});
    if (!QTest::qWaitFor([] { return stateOf(1) == QLatin1String("On Call") && stateOf(2) == "Online"; }, StepWaitMs))
        QWARN("the instance table was not filled");
    return station;
}
