// Memory and idle CPU of the game on the board, as a child meets it: the intro,
// the name prompt answered, the instruction spoken, the music playing. Prints
// the resident memory with its breakdown, then the share of one core the
// whole process uses while the board stands idle.
//
// usage: bench_footprint [CPU seconds, default 20]
// Prints "rss MB", the breakdown lines, then "cpu PERCENT" (read by footprint.sh).
// env: BENCH_MUSIC_OFF=1   the tune stopped first, and the synth let go
//                          (its 10 s), so the device has nothing to play
#include "board/frmPlonkies.h"
#include "music/frmMuziek.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/sound/MediaPlayer.h"

#include "Footprint.h"

#include <QApplication>
#include <QInputDialog>

using namespace screens;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 20;

    Programma programma;
    frmIntro intro(programma, 500);
    intro.show();
    // The name prompt is answered as a child would, once it is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&answer] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
            dialog->setTextValue(QStringLiteral("Sanne"));
            dialog->accept();
            answer.stop();
        }
    });
    answer.start(100);
    footprint::runFor(9000); // the intro, the prompt, the instruction spoken and ended
    if (!programma.hoofdvenster() || !programma.hoofdvenster()->isVisible()) {
        fprintf(stderr, "bench_footprint: the board did not show\n");
        return 1;
    }
    if (!programma.muziek() || !programma.muziek()->musicOn())
        fprintf(stderr, "bench_footprint: warning: the music is off\n");

    if (qEnvironmentVariableIntValue("BENCH_MUSIC_OFF")) {
        programma.muziek()->MediaPlayer1->stop();
        footprint::runFor(12000);
    }
    footprint::printResident();
    footprint::printCpu(seconds);
    return 0;
}
