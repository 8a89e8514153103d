// Help window timings, with a help file of 3000 lines: the frame step (each
// frame timed alone, median over a stretch of a pass), the same frames drawn
// the slow way (every line laid out and drawn in every frame) as a same-run
// baseline, and the CPU one open help window adds to the whole process on
// the real timer. BENCH_SECONDS sets each CPU phase's length (default 10).
#include "board/frmPlonkies.h"
#include "help/frmHelp.h"
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <ctime>

using namespace board;
using namespace help;

class HelpBench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void frameStep3000Lines();
    void everyLineEveryFrame3000Lines();
    void cpuOfOneOpenHelpWindow();

private:
    QTemporaryDir m_dir;
    double m_frameStepMedian = 0;
    double m_frameStepCpu = 0;
};

namespace {
constexpr int Lines = 3000;
constexpr int Frames = 2000;
// The slow way costs a lot per frame: fewer frames tell its median well enough.
constexpr int BaselineFrames = 60;
// The box full of text: line 100 at the bottom.
constexpr int StartOffset = 277 - 18 * 100;

double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Times frames one by one, on the wall clock and in CPU time of this thread:
// on a busy machine the wall clock also counts time spent waiting for a core.
class FrameTimes
{
public:
    template<typename Frame>
    void time(Frame frame)
    {
        QElapsedTimer wall;
        const double cpu0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        wall.start();
        frame();
        m_wall << wall.nsecsElapsed() / 1e6;
        m_cpu << (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) * 1e3;
    }
    double medianWall() const { return median(m_wall); }
    double medianCpu() const { return median(m_cpu); }
    void report(const char *what) const
    {
        QVector<double> sorted = m_wall;
        std::sort(sorted.begin(), sorted.end());
        qInfo("%s: median %.3f ms (CPU %.3f ms), 95th percentile %.3f ms, max %.3f ms, %d frames", what, medianWall(),
              medianCpu(), sorted[int(sorted.size() * 0.95)], sorted.back(), int(sorted.size()));
    }

private:
    static double median(QVector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    QVector<double> m_wall;
    QVector<double> m_cpu;
};
} // namespace

void HelpBench::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    QFile file(m_dir.path() + QStringLiteral("/Data/Help.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int n = 1; n <= Lines; ++n)
        file.write(QStringLiteral("Regel %1: sleep de beeldjes naar het rode bolletje\r\n").arg(n).toUtf8());
    file.close();
    toolkit::Directories::setProgramDirectory(m_dir.path());
}

void HelpBench::cleanupTestCase()
{
    toolkit::Directories::setProgramDirectory(QString());
}

void HelpBench::frameStep3000Lines()
{
    frmHelp *w = new frmHelp;
    QCOMPARE(int(w->AantalRegels), Lines);
    w->tmrVeld->setEnabled(false);
    w->Verschuiving = StartOffset;
    FrameTimes times;
    for (int k = 0; k < Frames; ++k)
        times.time([w] { w->tmrVeld_Timer(); });
    m_frameStepMedian = times.medianWall();
    m_frameStepCpu = times.medianCpu();
    times.report("frame step, 3000 lines");
    delete w;
}

void HelpBench::everyLineEveryFrame3000Lines()
{
    frmHelp *w = new frmHelp;
    w->tmrVeld->setEnabled(false);
    toolkit::DrawingSurface &buffer = *w->picBuffer->surface();
    const toolkit::DrawingSurface &background = *w->picBackBuffer->surface();
    toolkit::DrawingSurface &box = *w->picEinde->surface();
    int offset = StartOffset;
    FrameTimes times;
    for (int k = 0; k < BaselineFrames; ++k, --offset)
        times.time([&] {
            buffer.copyBlock(0, 0, buffer.pixelWidth(), buffer.pixelHeight(), background, 0, 0);
            for (int i = 1; i <= Lines; ++i) {
                const double y = 18.0 * i + offset;
                const QString &line = w->Regels.at(i - 1);
                buffer.setForeColor(frmHelp::textColourFor(y));
                buffer.drawText(buffer.scaleWidth() / 2 - buffer.textWidth(line) / 2, y, line);
            }
            box.copyBlock(0, 0, buffer.pixelWidth(), buffer.pixelHeight(), buffer, 0, 0);
            w->picEinde->refresh();
        });
    times.report("baseline, every line laid out and drawn every frame");
    if (m_frameStepMedian > 0) {
        qInfo("frame step / baseline, medians: %.4f on the wall clock, %.4f in CPU time",
              m_frameStepMedian / times.medianWall(), m_frameStepCpu / times.medianCpu());
    }
    delete w;
}

void HelpBench::cpuOfOneOpenHelpWindow()
{
    const int seconds = qEnvironmentVariableIntValue("BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("BENCH_SECONDS")
                            : 10;
    // The main window is needed for its own timers: the help window's cost
    // is what it adds on top.
    toolkit::Directories::setProgramDirectory(QString());
    frmPlonkies hoofdvenster;
    toolkit::Directories::setProgramDirectory(m_dir.path());
    hoofdvenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hoofdvenster));

    auto measure = [seconds] {
        QTest::qWait(500); // settle
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QTest::qWait(seconds * 1000);
        return 100.0 * (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    };
    const double without = measure();
    frmHelp *w = new frmHelp;
    w->Verschuiving = StartOffset; // a full box, as in the middle of a pass
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const qint32 before = w->Verschuiving;
    const double with = measure();
    const int frames = before - w->Verschuiving;
    qInfo("CPU of the process (%s): main window alone %.2f%% of a core, with one help window %.2f%%; "
          "the help window adds %.2f%% (%d frames in %d s)",
          qPrintable(QGuiApplication::platformName()), without, with, with - without, frames, seconds);
    delete w;
}

QTEST_MAIN(HelpBench)
#include "bench_help.moc"
