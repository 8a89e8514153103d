// The exit icon: from the click on imgSluiten until the end screen has been
// painted, with the main window open as in play. Prints the cold first time
// and the median of the following runs, beside the same-run baseline of a
// bare maximised window from show() to its first paint.
#include "board/frmPlonkies.h"
#include "screens/Programma.h"
#include "screens/frmEinde.h"
#include "toolkit/controls/Image.h"
#include "toolkit/platform/ProgramEnd.h"

#include <QtTest>
#include <algorithm>

using namespace board;
using namespace screens;

class EindeBench : public QObject
{
    Q_OBJECT
private slots:
    void clickUntilEndScreenPainted();
};

namespace {
// Counts paints of one window.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One closing sequence, timed from the click to the end screen's first paint.
double clickToEndScreenMs()
{
    Programma programma;
    programma.Naam = QStringLiteral("Sanne");
    frmPlonkies *w = programma.openMainWindow();
    if (!QTest::qWaitForWindowExposed(w))
        qFatal("the main window did not show");
    PaintCounter counter;
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
    frmEinde *einde = programma.einde();
    if (!einde)
        qFatal("no end screen");
    einde->installEventFilter(&counter);
    while (counter.paints == 0) {
        if (timer.elapsed() > 2000)
            qFatal("the end screen was not painted");
        QCoreApplication::processEvents();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    einde->removeEventFilter(&counter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

double bareWindowMs()
{
    QWidget bare;
    bare.resize(1016, 727);
    PaintCounter counter;
    bare.installEventFilter(&counter);
    QElapsedTimer timer;
    timer.start();
    bare.showMaximized();
    while (counter.paints == 0) {
        if (timer.elapsed() > 2000)
            qFatal("the bare window was not painted");
        QCoreApplication::processEvents();
    }
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}
} // namespace

void EindeBench::clickUntilEndScreenPainted()
{
    toolkit::setEndHandler([](int) {});
    const double cold = clickToEndScreenMs();
    QList<double> runs, bare;
    for (int k = 0; k < 15; ++k) {
        runs << clickToEndScreenMs();
        bare << bareWindowMs();
    }
    qInfo("click on imgSluiten until the end screen is painted: cold %.2f ms; median %.2f ms "
          "(min %.2f, max %.2f, %d runs); bare maximised window until painted: median %.2f ms; ratio %.2f",
          cold, median(runs), *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()),
          int(runs.size()), median(bare), median(runs) / median(bare));
    QVERIFY(median(runs) > 0);
}

QTEST_MAIN(EindeBench)
#include "bench_einde.moc"
