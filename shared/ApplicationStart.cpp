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
    // to its signal, it would end the program there, calls and all.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    const bool drawingChosen = DrawThroughRequests();
    auto *application = new QApplication(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    NumberText::UseCNumericConventions();
    DesktopFonts::Install();
    PlaceFramelessWindowsOnShow();
    return application;
}
