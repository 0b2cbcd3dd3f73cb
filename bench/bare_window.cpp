// The floor of the start benches: a Qt program that shows one window and does
// nothing else. With ORVI_BARE_RASTER set it also leaves out the OpenGL set-up
// that Qt makes for a widget window by default, as both programs do: a stricter
// floor for a comparison by hand.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("ORVI_BARE_RASTER"))
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    QApplication app(argc, argv);
    QWidget window;
    window.resize(400, 800);
    window.show();
    return app.exec();
}
