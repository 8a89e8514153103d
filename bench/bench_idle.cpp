// CPU use of the whole process while the main window stands idle: first with
// its three timers running (marquee, pupils, blink), then with them stopped.
// No music is started. Prints the share of one core each phase used.
//
// usage: bench_idle [seconds per phase, default 30]
#include "board/frmPlonkies.h"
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

// Share of one core, in percent, over the given wall time.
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
    const int seconds = argc > 1 ? qMax(1, atoi(argv[1])) : 30;

    frmPlonkies w;
    w.showBoard();
    runFor(2000); // shown, painted, the pictures rendered

    const double running = measure(seconds);
    int steps = 0;
    for (toolkit::Timer *timer : {w.ui().tmrTitel, w.ui().tmrOgen1, w.ui().tmrOgen2})
        QObject::connect(timer, &toolkit::Timer::timer, [&steps] { ++steps; });
    for (toolkit::Timer *timer : {w.ui().tmrTitel, w.ui().tmrOgen1, w.ui().tmrOgen2})
        timer->setEnabled(false);
    runFor(1000);
    const double stopped = measure(seconds);

    printf("Main window idle, whole process, %d s each (platform %s):\n", seconds,
           qPrintable(QGuiApplication::platformName()));
    printf("  three timers running: %6.3f %% of one core\n", running);
    printf("  timers stopped:       %6.3f %% of one core (steps seen while stopped: %d)\n", stopped, steps);
    printf("  difference:           %6.3f %% of one core (target: running under 1 %%)\n", running - stopped);
    return 0;
}
