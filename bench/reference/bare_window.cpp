// The cold-start benchmark's reference: a bare Qt Widgets program showing one
// 768 x 1024 window, telling its first paint as the program does.

#include "app/FirstPaintReport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(768, 1024);
    FirstPaintReport::watch(&window);
    window.show();
    return app.exec();
}
