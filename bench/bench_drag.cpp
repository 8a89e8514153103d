// A card dragged over the board without a pause, on a real X server: the
// pointer's moves come from the X server itself (XTest), paced as a mouse
// reports them, and each move's frame lasts from the move's sending until the
// repaint that shows the card's copy there has reached the X server: the
// window's back buffer flushed and a round trip on Qt's own connection
// answered, which the server gives only after it has drawn what came before.
// Also the CPU the whole process used during the drag (less the thread that
// moves the pointer), that of the X server when its pid is given, and the
// resident memory at its highest; and the GUI thread's own time for each repaint with the copy in it (the
// paint and the flush, wall clock and CPU), which a busy machine's other
// programs lengthen less than the frames.
//
// usage: bench_drag big|normal [seconds, default 10] [moves per second, default 125]
// env:   BENCH_XSERVER_PID   the X server's pid, for its CPU
//        BENCH_DRAG_SHOT     a file: the screen taken with `import -window root`
//                            at the drag's end, the copy still in hand, and
//                            FILE-board.png once it is put down; the timers
//                            stand still, so two builds can be compared
// Prints one line of "name value" pairs (read by drag.sh).
#include "board/frmPlonkies.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Timer.h"

#include "Footprint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace board;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of another process, from /proc.
double processCpuSeconds(qint64 pid)
{
    if (pid <= 0)
        return 0;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK))
                              : 0;
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The pointer as a second client moves it: libXtst is loaded at run time.
struct Pointer
{
    using Motion = int (*)(Display *, int, int, int, unsigned long);
    using Button = int (*)(Display *, unsigned int, Bool, unsigned long);
    Display *display = nullptr;
    Motion motion = nullptr;
    Button button = nullptr;

    bool open()
    {
        void *xtst = dlopen("libXtst.so.6", RTLD_NOW);
        display = XOpenDisplay(nullptr);
        if (!xtst || !display)
            return false;
        motion = reinterpret_cast<Motion>(dlsym(xtst, "XTestFakeMotionEvent"));
        button = reinterpret_cast<Button>(dlsym(xtst, "XTestFakeButtonEvent"));
        return motion && button;
    }
    void moveTo(QPoint p)
    {
        motion(display, -1, p.x(), p.y(), 0);
        XFlush(display);
    }
    void press(bool down)
    {
        button(display, 1, down ? True : False, 0);
        XFlush(display);
    }
};

// The board that notes when a repaint with the card's copy in it has reached
// the X server, and where the copy was.
class TimedBoard : public frmPlonkies
{
public:
    using frmPlonkies::frmPlonkies;

    struct Frame
    {
        Clock::time_point done;
        QPoint ghostAt;
        double paintMs;    // the repaint and its flush, wall clock
        double paintCpuMs; // the same on the GUI thread's CPU clock
    };
    std::vector<Frame> frames;
    int ghostPaints = 0;
    bool timing = false;

protected:
    bool event(QEvent *event) override
    {
        const bool update = event->type() == QEvent::UpdateRequest;
        const int before = ghostPaints;
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        const bool handled = frmPlonkies::event(event);
        if (update && timing && ghostPaints != before) {
            const double cpu = threadCpuMs() - cpuStart;
            const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            xcb_connection_t *connection = qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
            free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
            frames.push_back({Clock::now(), drag().ghost()->pos(), wall, cpu});
        }
        return handled;
    }
};

struct PaintCounter : QObject
{
    int *paints;
    explicit PaintCounter(int *counter)
        : paints(counter)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*paints;
        return false;
    }
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(p * values.size())) - (p > 0 ? 1 : 0));
    return values[at];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool big = argc > 1 && QByteArray(argv[1]) == "big";
    const int seconds = argc > 2 ? qMax(1, atoi(argv[2])) : 10;
    const int rate = argc > 3 ? qBound(10, atoi(argv[3]), 1000) : 125;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        fprintf(stderr, "bench_drag: needs an X server (platform xcb)\n");
        return 1;
    }

    pairs::StoredSettings settings;
    settings.bigBoard = big;
    TimedBoard w(settings);
    // The same exercise in every run and every build.
    w.random().seed(1);
    w.cmdOpnieuw_Click();
    const QString shot = qEnvironmentVariable("BENCH_DRAG_SHOT");
    if (!shot.isEmpty()) {
        for (toolkit::Timer *timer : {w.ui().tmrTitel, w.ui().tmrOgen1, w.ui().tmrOgen2})
            timer->setEnabled(false);
    }
    w.showBoard();
    runFor(2000); // shown, painted, the pictures rendered
    const double rssBefore = residentMb();
    PaintCounter counter(&w.ghostPaints);
    w.drag().ghost()->installEventFilter(&counter);

    Pointer pointer;
    if (!pointer.open()) {
        fprintf(stderr, "bench_drag: no XTest on the display\n");
        return 1;
    }
    const QPoint windowAt = w.mapToGlobal(QPoint(0, 0));
    const toolkit::LayoutScale scale = w.layoutScale();
    // A point of the board as designed, where the screen shows it.
    const auto onScreen = [&](QPointF designed) {
        return windowAt + scale.origin + (designed * scale.factor).toPoint();
    };
    toolkit::Image *card = w.ui().imgBeeld1[0];
    const QPoint start = windowAt + card->mapTo(&w, card->rect().center());
    pointer.moveTo(start);
    runFor(200);
    pointer.press(true);
    QElapsedTimer wait;
    wait.start();
    while (!w.drag().isDragging() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!w.drag().isDragging()) {
        fprintf(stderr, "bench_drag: the drag did not start\n");
        return 1;
    }
    const QPoint grab = start - windowAt - card->mapTo(&w, QPoint(0, 0));

    // Back and forth over the targets and their partners: across the board in
    // 1.6 s, up and down over both rows every 0.9 s, as a child swings a card.
    const int moves = seconds * rate;
    std::vector<Clock::time_point> sent(static_cast<size_t>(moves));
    std::vector<QPoint> at(static_cast<size_t>(moves));
    for (int i = 0; i < moves; ++i) {
        const double t = double(i) / rate;
        const double across = 0.5 - 0.5 * std::cos(2 * M_PI * t / 3.2);
        const double upDown = 0.5 - 0.5 * std::cos(2 * M_PI * t / 1.8);
        at[size_t(i)] = onScreen(QPointF(60 + 680 * across, 200 + 240 * upDown));
    }
    QEventLoop dragging;
    w.timing = true;
    const double cpuBefore = cpuSeconds();
    const qint64 serverPid = qEnvironmentVariableIntValue("BENCH_XSERVER_PID");
    const double serverBefore = processCpuSeconds(serverPid);
    const Clock::time_point began = Clock::now();
    double moverCpu = 0; // the pointer's thread is the bench's, not the game's
    std::thread mover([&] {
        const auto period = std::chrono::nanoseconds(1000000000 / rate);
        for (int i = 0; i < moves; ++i) {
            std::this_thread::sleep_until(began + period * i);
            sent[size_t(i)] = Clock::now();
            pointer.moveTo(at[size_t(i)]);
        }
        rusage own{};
        getrusage(RUSAGE_THREAD, &own);
        moverCpu = own.ru_utime.tv_sec + own.ru_stime.tv_sec + (own.ru_utime.tv_usec + own.ru_stime.tv_usec) / 1e6;
        QMetaObject::invokeMethod(&dragging, &QEventLoop::quit, Qt::QueuedConnection);
    });
    double rss = residentMb();
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&rss] { rss = std::max(rss, residentMb()); });
    sampler.start(250);
    dragging.exec();
    mover.join();
    runFor(100); // the last move's frame
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    const double cpu = 100.0 * (cpuSeconds() - cpuBefore - moverCpu) / wall;
    const double serverCpu = 100.0 * (processCpuSeconds(serverPid) - serverBefore) / wall;
    rss = std::max(rss, residentMb());
    // Where the memory lies, for a look by hand (stderr, not read by drag.sh).
    qint64 total = 0;
    const QMap<QString, qint64> kinds = footprint::residentByKind(&total);
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        fprintf(stderr, "part %.1f %s\n", it.value() / 1024.0, qPrintable(it.key()));
    w.timing = false;
    if (!shot.isEmpty())
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    pointer.moveTo(start);
    pointer.press(false);
    wait.restart();
    while (w.drag().isDragging() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!shot.isEmpty()) {
        runFor(500);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     QString(shot).replace(".png", "-board.png")});
    }

    // Each move's frame: the first repaint, after it was sent, that shows the
    // copy where that move or a later one put it (moves the X server or Qt
    // folded together are shown by one repaint).
    std::vector<double> latencies;
    size_t next = 0;
    for (const TimedBoard::Frame &frame : w.frames) {
        size_t last = next;
        while (last < sent.size() && sent[last] <= frame.done)
            ++last;
        for (size_t j = last; j > next; --j) {
            if (at[j - 1] - windowAt - grab == frame.ghostAt) {
                for (size_t i = next; i < j; ++i)
                    latencies.push_back(std::chrono::duration<double, std::milli>(frame.done - sent[i]).count());
                next = j;
                break;
            }
        }
    }
    const double over = double(std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms >= 16; }));
    std::vector<double> paint, paintCpu;
    for (const TimedBoard::Frame &frame : w.frames) {
        paint.push_back(frame.paintMs);
        paintCpu.push_back(frame.paintCpuMs);
    }
    const QSize buffer = w.size() * w.devicePixelRatioF();
    printf(
        "moves %d shown %zu repaints %zu median %.2f p95 %.2f p99 %.2f max %.2f over16 %.0f paint %.2f paintmax %.2f "
        "paintcpu %.2f paintcpumax %.2f cpu %.2f xcpu %.2f rss %.1f rssbefore %.1f backbuffer %.1f size %dx%d "
        "factor %.3f\n",
        moves, latencies.size(), w.frames.size(), percentile(latencies, 0.5), percentile(latencies, 0.95),
        percentile(latencies, 0.99), latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end()),
        over, percentile(paint, 0.5), percentile(paint, 1.0), percentile(paintCpu, 0.5), percentile(paintCpu, 1.0), cpu,
        serverCpu, rss, rssBefore, buffer.width() * buffer.height() * 4 / 1048576.0, w.width(), w.height(),
        scale.factor);
    return latencies.size() * 10 < size_t(moves) * 9 ? 1 : 0; // most moves must have been seen
}
