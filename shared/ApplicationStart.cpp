#include "ApplicationStart.h"

#include "DesktopFonts.h"
#include "NumberText.h"
#include "WindowPlacement.h"
#include "XDrawing.h"

#include <QApplication>

#include <csignal>

QApplication *StartApplication(int &argc, char **argv)
{
    // A file-size limit set on the program (ulimit -f) makes a write past it
    // fail, as a full disk does, which the writers tell and go on from; left
    // to its signal, it would end the program there, calls and all. So would
    // a write to a pipe nobody reads any more: a console's output once the
    // manager that read it has gone (Qt ignores that signal itself, but only
    // from its first socket on). Taken by a handler that does nothing rather
    // than ignored, so that the programs started from here (a console, the
    // update's setup) begin with the file-size limit's default; the pipe's
    // they begin with as Qt starts them, whatever is chosen here: a console
    // with the default, the detached setup ignoring it.
    struct sigaction taken = {};
    taken.sa_handler = [](int) {};
    sigemptyset(&taken.sa_mask);
    taken.sa_flags = SA_RESTART;
    for (int number : {SIGXFSZ, SIGPIPE})
        sigaction(number, &taken, nullptr);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    const bool drawingChosen = DrawThroughRequests();
    auto *application = new QApplication(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    NumberText::UseCNumericConventions();
    DesktopFonts::Install();
    PlaceFramelessWindowsOnShow();
    return application;
}
