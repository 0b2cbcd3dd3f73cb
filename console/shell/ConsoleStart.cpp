#include "ConsoleStart.h"

#include "ConsoleWindowLink.h"
#include "EngineCommand.h"
#include "HiddenWindows.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "QuitSignals.h"

#include <climits>
#include <cstring>

int CDecimal(const char *text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

ConsoleCommandLine ReadConsoleCommandLine(int argc, const char *const *argv)
{
    ConsoleCommandLine line;
    if (argc != 9 || !argv)
        return line;
    auto is = [argv](int i, const char *option) { return argv[i] && std::strcmp(argv[i], option) == 0; };
    if (is(1, "-i")) {
        const int instance = CDecimal(argv[2]);
        if (instance < 1 || instance > 16) {
            line.start = false;
            return line;
        }
        line.instance = instance;
    }
    if (is(3, "-ip")) {
        if (!argv[4]) {
            line.start = false;
            return line;
        }
        line.address = QString::fromLatin1(argv[4]);
    }
    if (is(5, "-port")) {
        // A port above 65535 could never be reached: refused like one of 0.
        const int port = CDecimal(argv[6]);
        if (port <= 0 || port > 65535) {
            line.start = false;
            return line;
        }
        line.port = port;
    }
    if (is(7, "-status")) {
        if (!argv[8]) {
            line.start = false;
            return line;
        }
        line.status = QString::fromLocal8Bit(argv[8]);
    }
    return line;
}

void ApplyConsoleCommandLine(const ConsoleCommandLine &line)
{
    InstanceNumber = line.instance;
    EngineAddress = line.address;
    EnginePort = line.port;
    StartStatusText = line.status;
}

MainScreen *BuildMainWindow()
{
    // The application's looks first: set once the form exists, they would have to
    // reach each of its widgets again.
    MainScreen::SetApplicationStyles();
    MainScreen *window = MainScreen::instance();
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setMouseTracking(true);
    // The manager that started this console brings it to the front through here,
    // from the start on: a message of the start-up comes forward as well.
    if (InstanceNumber >= 1 && InstanceNumber <= 16)
        (new ConsoleWindowServer(window, false))->Listen(EngineAddress, InstanceNumber);
    g_MainForm.setupUi(window);
    window->ApplyStyles();
    window->InitMainScreen();
    // The start-up dialogs wait hidden: they take their styles when shown.
    LeaveHiddenWindowsUnpolished(window);
    return window;
}

void EndOnSystemRequests(MainScreen *window)
{
    QuitSignals::Install([window] { window->EndAsAsked(true); },
                         {[] { EngineCommand::SendOwedWithoutWindow(); }, [window] { window->EndAtOnce(); }});
}

void StopEndingOnSystemRequests()
{
    QuitSignals::Remove();
}

void ShowMainWindow(MainScreen *window)
{
    window->show();
    window->setWindowTitle(QStringLiteral("ORVI Professional : Studio Contributor ") + QString::number(InstanceNumber));
    if (auto *server = window->findChild<ConsoleWindowServer *>(QString(), Qt::FindDirectChildrenOnly))
        server->WindowShown();
    else if (InstanceNumber >= 1 && InstanceNumber <= 16)
        (new ConsoleWindowServer(window))->Listen(EngineAddress, InstanceNumber);
}
