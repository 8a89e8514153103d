// Music timings: the O.K. click of the tune panel handled on the user-interface
// thread (stop, load the chosen tune, play), and the whole process's CPU and
// resident memory while a tune plays with only the main window open.
#include "board/frmPlonkies.h"
#include "music/frmMuziek.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

using namespace board;
using namespace music;

namespace {
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage); // every thread of the process, the audio thread too
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString residentMemory()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return QString::fromLatin1(line.mid(6).simplified());
    }
    return QStringLiteral("?");
}
} // namespace

class MusicBench : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void okClickHandled();
    void playerOperations();
    void cpuAndMemoryWhilePlaying();
};

void MusicBench::initTestCase()
{
    QVERIFY2(toolkit::MediaPlayer::prepare(), "no synth: see the plonkies.audio warning");
}

void MusicBench::okClickHandled()
{
    frmMuziek host;
    frmPlonkies w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    int tune = 0;
    QBENCHMARK
    {
        // Open the panel as its button would, then press O.K. for another tune.
        w.ui().imgMuziek2->setEnabled(false);
        w.ui().fraMuziek->show();
        host.txtMuziek = QString::number(tune++ % 7 + 1);
        w.ui().cmdMuziekKeuze->click();
    }
    QCOMPARE(host.MediaPlayer1->playState(), int(toolkit::MediaPlayer::Playing));
}

// The player's part alone, median of many, while the audio thread renders.
void MusicBench::playerOperations()
{
    frmMuziek host;
    auto median = [](auto step) {
        std::vector<qint64> t;
        for (int i = 0; i < 101; ++i) {
            QElapsedTimer timer;
            timer.start();
            step(i);
            t.push_back(timer.nsecsElapsed());
            QTest::qWait(3);
        }
        std::sort(t.begin(), t.end());
        return t[t.size() / 2] / 1e6;
    };
    const QString dir = QCoreApplication::applicationDirPath() + "/Geluid/";
    qInfo("player operations, medians: stop %.3f ms, file name (read and check a tune) %.3f ms, "
          "play (a new FluidSynth player) %.3f ms",
          median([&](int) { host.MediaPlayer1->stop(); }),
          median([&](int) { host.MediaPlayer1->setFileName(dir + "duits.mid"); }), median([&](int) {
              host.MediaPlayer1->stop();
              host.MediaPlayer1->play();
          }));
}

void MusicBench::cpuAndMemoryWhilePlaying()
{
    frmMuziek host; // plays the intro tune
    frmPlonkies w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(1000); // settle
    const double stoppedStart = cpuSeconds();
    host.MediaPlayer1->stop();
    QTest::qWait(5000);
    const double stopped = (cpuSeconds() - stoppedStart) / 5;
    host.MediaPlayer1->play();
    QTest::qWait(500);
    const double start = cpuSeconds();
    QTest::qWait(10000);
    const double playing = (cpuSeconds() - start) / 10;
    QCOMPARE(host.MediaPlayer1->playState(), int(toolkit::MediaPlayer::Playing));
    qInfo("whole process, main window open: %.2f%% of one core with the music playing, %.2f%% with it "
          "stopped; resident memory %s",
          playing * 100, stopped * 100, qPrintable(residentMemory()));
}

QTEST_MAIN(MusicBench)
#include "bench_music.moc"
