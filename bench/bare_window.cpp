// The floor for the game's figures: the least a Qt Widgets program does.
//   bare_window                  a window of the intro's size, for start-up time
//   bare_window --size WxH       one of another size (the Maker's), likewise
//   bare_window --footprint [S]  shown maximised, then its resident memory and
//                                its CPU over S seconds (default 20), as
//                                bench_footprint prints them
#include "Footprint.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    if (argc > 1 && std::strcmp(argv[1], "--footprint") == 0) {
        // Without a window manager the maximised state alone does not size it.
        window.setGeometry(window.screen()->availableGeometry());
        window.showMaximized();
        footprint::runFor(3000);
        footprint::printResident();
        footprint::printCpu(argc > 2 ? qMax(1, atoi(argv[2])) : 20);
        return 0;
    }
    QSize size(481, 342);
    if (argc > 2 && std::strcmp(argv[1], "--size") == 0) {
        const QList<QByteArray> sides = QByteArray(argv[2]).split('x');
        if (sides.size() == 2)
            size = QSize(qBound(1, sides.at(0).toInt(), 4096), qBound(1, sides.at(1).toInt(), 4096));
    }
    window.resize(size);
    window.show();
    return app.exec();
}
