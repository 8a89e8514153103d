#include "BuildConfig.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/platform/Desktop.h"
#include "toolkit/platform/GameFonts.h"
#include "toolkit/platform/QtTexts.h"

#include <QApplication>

using namespace screens;

int main(int argc, char *argv[])
{
    toolkit::useGameFonts();
    const auto app = toolkit::startOnDesktop(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plonkies"));
    QGuiApplication::setDesktopFileName(QStringLiteral(PLONKIES_APP_ID));
    toolkit::useDutchQtTexts();
    Programma programma;
    frmIntro intro(programma);
    intro.show();
    return app->exec();
}
