// CPU use of the whole process while the board stands idle with switches:
// off, one switch scanning with no press (its timer stepping every scan
// time), two switches waiting for a press, and one switch resting after its
// three passes. The marquee, pupil and blink timers are stopped in every
// phase, so what differs is the scan alone. Prints the share of one core
// each phase used, and the ratio of scanning to off.
//
// usage: bench_switches [seconds per phase, default 20]
#include "board/frmPlonkies.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Timer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

using namespace board;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double measure(int seconds)
{
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    runFor(seconds * 1000);
    return 100.0 * (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 20;

    pairs::StoredSettings settings;
    settings.sound = false; // no voice here: the scan alone
    frmPlonkies w(settings);
    w.showBoard();
    for (toolkit::Timer *timer : {w.ui().tmrTitel, w.ui().tmrOgen1, w.ui().tmrOgen2})
        timer->setEnabled(false);
    runFor(2000); // shown, painted, the pictures rendered

    int lit = 0;
    QObject::connect(&w, &frmPlonkies::scanLit, [&lit] { ++lit; });
    const double off = measure(seconds);
    const int litOff = lit;

    // One switch at 1 s: three passes over four cards take 13 s, so a phase
    // of up to 12 s sees it step all the time; longer phases are cut to that.
    const int scanning = qMin(seconds, 12);
    w.ui().cboSnelheid->setCurrentId(QStringLiteral("1000"));
    w.ui().cboSchakelaar->setCurrentId(QStringLiteral("1"));
    lit = 0;
    const double one = measure(scanning);
    const int litOne = lit;
    runFor(3000); // the third pass ends: it rests
    const double resting = measure(seconds);

    w.ui().cboSchakelaar->setCurrentId(QStringLiteral("2"));
    lit = 0;
    const double two = measure(seconds);
    const int litTwo = lit; // counted after the first item was lit

    printf("Board idle with switches, whole process (platform %s), other timers stopped:\n",
           qPrintable(QGuiApplication::platformName()));
    printf("  off:                        %6.3f %% of one core over %d s (items lit: %d)\n", off, seconds, litOff);
    printf("  one switch scanning (1 s):  %6.3f %% of one core over %d s (items lit: %d)\n", one, scanning, litOne);
    printf("  one switch resting:         %6.3f %% of one core over %d s\n", resting, seconds);
    printf("  two switches, no press:     %6.3f %% of one core over %d s (items lit after the first: %d)\n", two,
           seconds, litTwo);
    printf("  ratio scanning / off:       %6.2f\n", off > 0 ? one / off : 0.0);
    return 0;
}
