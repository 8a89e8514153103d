// plonkies-maker: the teachers' theme editor.
#include "maker/frmMaker.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plonkies Maker"));
    maker::frmMaker window;
    // A school laptop's 1366 x 768 is the smallest screen it is made for.
    const QRect room = window.screen()->availableGeometry();
    window.resize(qMin(1366, room.width()), qMin(768, room.height()));
    if (room.width() <= 1366 || room.height() <= 768)
        window.showMaximized();
    else
        window.show();
    return app.exec();
}
