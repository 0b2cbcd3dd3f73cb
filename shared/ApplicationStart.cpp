#include "ApplicationStart.h"

#include "DesktopFonts.h"
#include "NumberText.h"
#include "WindowPlacement.h"
#include "XDrawing.h"

#include <QApplication>

QApplication *StartApplication(int &argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    const bool drawingChosen = DrawThroughRequests();
    auto *application = new QApplication(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    NumberText::UseCNumericConventions();
    DesktopFonts::Install();
    PlaceFramelessWindowsOnShow();
    return application;
}
