#include "ukaleido.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Every size of the window is in device pixels, whatever the screen's
    // density: one logical pixel must be one device pixel.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication application(argc, argv);
    kaleido::Tfkaleido fkaleido;
    fkaleido.show();
    return QApplication::exec();
}
