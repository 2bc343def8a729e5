// The floor of the start-up probe: an empty Qt Widgets window of the program's size (1280 x 720)
// that writes the same first-paint line as the program, the same way.
#include "engine/startup_marks.h"
#include "runner/linux/first_paint_line.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    plenora::lumen::startupMark("main");
    QApplication app(argc, argv);
    plenora::lumen::startupMark("toolkit");
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.move(10, 10);
    window.resize(1280, 720);
    plenora::runner::FirstPaintLine::watch(&window, "plenora: first paint on screen");
    window.show();
    return QApplication::exec();
}
