/*
 * Starts the game: the arguments are scanned first, then the fonts, the application object and
 * Qt's Dutch texts are set up, and the intro window runs until the event loop ends.
 */
#include "BuildConfig.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/platform/Desktop.h"
#include "toolkit/platform/GameFonts.h"
#include "toolkit/platform/QtTexts.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

using namespace screens;

namespace {
// Answered before Qt starts, so it needs no desktop.
const char HelpText[] = "Gebruik: plonkies [--klas]\n"
                        "Plonkies: een spel om beeldjes bij elkaar te zoeken, voor kinderen van vier tot zeven.\n"
                        "\n"
                        "  --klas      klasmodus: na elk kind komt de naamvraag terug voor het volgende kind,\n"
                        "              de instellingen zijn dicht voor kinderen; een volwassene stopt het spel\n"
                        "              met Ctrl+Alt+Q\n"
                        "  -h, --help  deze uitleg\n"
                        "\n"
                        "Instellingen: ~/.config/plonkies/plonkies.conf; voor een hele school\n"
                        "/etc/xdg/plonkies/plonkies.conf (zelfde sleutels, plus klasmodus= en fixed=).\n"
                        "Thema's van de school: /usr/local/share/plonkies/schoolthemas/ (of elders in\n"
                        "$XDG_DATA_DIRS). Meer in man plonkies.\n";
} // namespace

int main(int argc, char *argv[])
{
    bool klas = false;
    for (int i = 1; i < argc; ++i) {
        // Either spelling ends the program with status 0 as soon as it is met, so "--klas --help"
        // prints the text and opens no window.
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        // An unknown argument is passed over here without a message; the whole of argv still goes
        // to startOnDesktop().
        if (!std::strcmp(argv[i], "--klas"))
            klas = true;
    }
    toolkit::useGameFonts();
    const auto app = toolkit::startOnDesktop(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plonkies"));
    QGuiApplication::setDesktopFileName(QStringLiteral(PLONKIES_APP_ID));
    toolkit::useDutchQtTexts();
    // Locals are destroyed in reverse order: the intro goes first, then programma, and the
    // application object after both.
    Programma programma;
    programma.setKlasmodus(klas);
    frmIntro intro(programma);
    intro.show();
    return app->exec();
}
