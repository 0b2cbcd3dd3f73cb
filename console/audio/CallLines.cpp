#include "CallLines.h"

#include "CallPage.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ViewState.h"

namespace CallLines {

namespace {

QWidget* CurrentCell(int row)
{
    QTableWidget* table = g_MainForm.callsTable;
    if (!table || CurrentCallColumn < 0 || CurrentCallColumn >= table->columnCount() || row >= table->rowCount())
        return nullptr;
    return table->cellWidget(row, CurrentCallColumn);
}

}

int Count()
{
    const MainScreen* w = MainScreen::existingInstance();
    return w ? w->RunningCallCount : 0;
}

QWidget* CurrentTab() { return CurrentCell(0); }
QWidget* CurrentName() { return CurrentCell(1); }

CallPage* CurrentLinePage()
{
    const MainScreen* w = MainScreen::existingInstance();
    return w ? w->CurrentCallPage() : nullptr;
}

CallPage* ShownPage()
{
    QStackedWidget* stack = g_MainForm.phoneAreaStackWidget;
    if (!stack || stack->currentIndex() <= 0)
        return nullptr;
    return qobject_cast<CallPage*>(stack->currentWidget());
}

CallPage* MirroredPage()
{
    const MainScreen* w = MainScreen::existingInstance();
    return w ? w->Calls.MirroredPage.data() : nullptr;
}

int CurrentBackendIndex()
{
    const QWidget* name = CurrentName();
    return name ? name->property("BackendIndex").toInt() : 0;
}

bool CurrentLineIsHostedConference()
{
    const QWidget* tab = CurrentTab();
    return tab && tab->property("ConferenceTab").toInt() != 0 && tab->property("IsHost").toInt() != 0;
}

}
