// ORVIManager with one addition: F8 in the main window adds an empty channel row
// to the open station's channel table through the window's own row builder.

#include "ManagerStart.h"
#include "ServerDialog.h"

#include <QKeySequence>
#include <QShortcut>

#include <cstdio>
#include <exception>

namespace {

void AddRowKey(ServerDialog *window)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F8), window);
    QObject::connect(key, &QShortcut::activated, window, [window] { window->AddNewRowInChannelsTable(); });
}

}

int main(int argc, char **argv)
{
    try {
        return RunManager(argc, argv, AddRowKey);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "orvi-manager-channel-row: start-up failed: %s\n", e.what());
    }
    return 1;
}
