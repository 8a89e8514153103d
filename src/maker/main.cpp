// plonkies-maker: the teachers' theme editor.
#include "BuildConfig.h"
#include "maker/MakerWindow.h"
#include "maker/Recovery.h"
#include "maker/ThemeArchive.h"
#include "pairs/Themes.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/platform/Desktop.h"
#include "toolkit/platform/QtTexts.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstring>

namespace {
const char Usage[] = "gebruik: plonkies-maker\n"
                     "         plonkies-maker -h | --help | --version\n";
const char Help[] = "Plonkies Maker: thema's met paren van beeldjes maken voor Plonkies, zonder\n"
                    "teksteditor. Zonder opties opent het venster.\n"
                    "\n"
                    "  -h, --help  deze uitleg\n"
                    "  --version   de versie\n";
} // namespace

int main(int argc, char *argv[])
{
    // Answered without a screen, as a terminal asks.
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::printf("%s\n%s", Usage, Help);
        return 0;
    }
    if (argc == 2 && !std::strcmp(argv[1], "--version")) {
        std::printf("plonkies-maker %s\n", PLONKIES_VERSION);
        return 0;
    }
    toolkit::guardInputMethod();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plonkies Maker"));
    // A save cut off by a kill leaves a hidden copy beside the theme.
    toolkit::removeInterruptedWrites(pairs::Themes::userFolder());
    // An import killed halfway left its hidden folder behind.
    maker::removeUnfinishedImports(pairs::Themes::userFolder());
    // A replacing import killed halfway left the theme it replaced aside.
    maker::recovery::settleInterruptedReplacements(pairs::Themes::userFolder());
    // New themes never saved, whose Maker was killed: their folders of pictures.
    maker::recovery::removeAbandonedThemes(pairs::Themes::userFolder());
    // Qt's own dialog texts in Dutch; the window asks as well, for one made without this main.
    toolkit::useDutchQtTexts();
    maker::MakerWindow window;
    // Killed or logged out with unsaved changes: they are kept for the next start.
    window.watchStopSignals();
    // A school laptop's 1366 x 768 is the smallest screen it is made for.
    const QRect room = window.screen()->availableGeometry();
    window.resize(qMin(1366, room.width()), qMin(768, room.height()));
    if (room.width() <= 1366 || room.height() <= 768)
        window.showMaximized();
    else
        window.show();
    // The voice and the board's sounds, as the game loads them: once the
    // window is on the screen. No audio device: silence, told in the log.
    QObject::connect(&window, &maker::MakerWindow::firstFrameShown, &window, [&window] {
        toolkit::SoundEffects::instance().open();
        toolkit::Speech::instance().open();
        // What a Maker stopped before saving kept, asked over the window.
        window.offerRecoveredWork();
    });
    return app.exec();
}
