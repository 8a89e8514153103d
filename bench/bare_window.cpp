// The floor for start-up time: the least a Qt Widgets program does before its
// first window maps, at the size of the game's intro window.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(481, 342);
    window.show();
    return app.exec();
}
