#include "screens/Programma.h"
#include "screens/frmIntro.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plonkies"));
    Programma programma;
    frmIntro intro(programma);
    intro.show();
    return app.exec();
}
