// Board timings: creating the main window with its first exercise, dealing a
// new exercise from "Nog eens ?" until it is painted, and one pointer move of
// a drag with the card's copy repainted, on the board as designed and on the
// big board at 1920 x 1080. Run with -median to get medians.
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Image.h"

#include <QtTest>

using namespace board;

class BoardBench : public QObject
{
    Q_OBJECT
private slots:
    void firstTimeInTheProcess();
    void createMainWindow();
    void nogEensUntilPainted();
    void dragMoveUntilPainted_data();
    void dragMoveUntilPainted();

private:
    static void paintNow(QWidget &w) { QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest); }
};

namespace {
// Counts paints of one widget, to be sure the timings include painting.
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
} // namespace

// The cold figures, with no picture parsed or drawn yet: once per process.
void BoardBench::firstTimeInTheProcess()
{
    QElapsedTimer timer;
    timer.start();
    frmPlonkies w;
    const qint64 create = timer.nsecsElapsed();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    timer.restart();
    w.ui().cmdOpnieuw->show();
    QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
    paintNow(w);
    const qint64 firstNogEens = timer.nsecsElapsed();
    qInfo("cold: main window with first set-up %.2f ms; first \"Nog eens ?\" until painted %.2f ms", create / 1e6,
          firstNogEens / 1e6);
}

void BoardBench::createMainWindow()
{
    QBENCHMARK
    {
        frmPlonkies w;
    }
}

void BoardBench::nogEensUntilPainted()
{
    frmPlonkies w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PaintCounter counter;
    for (int k = 0; k < 4; ++k) {
        w.ui().imgBeeld1[k]->installEventFilter(&counter);
        w.ui().imgBeeld3[k]->installEventFilter(&counter);
    }
    int setUps = 0;
    QBENCHMARK
    {
        w.ui().cmdOpnieuw->show();
        QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
        paintNow(w);
        ++setUps;
    }
    // A deal repaints the pictures it changes: most of the eight each time.
    QVERIFY2(counter.paints >= setUps, qPrintable(QString("%1 paints in %2 deals").arg(counter.paints).arg(setUps)));
}

void BoardBench::dragMoveUntilPainted_data()
{
    QTest::addColumn<bool>("bigBoard");
    QTest::newRow("as designed") << false;
    QTest::newRow("big board 1920x1080") << true;
}

void BoardBench::dragMoveUntilPainted()
{
    QFETCH(bool, bigBoard);
    pairs::StoredSettings settings;
    settings.bigBoard = bigBoard;
    frmPlonkies w(settings);
    if (bigBoard)
        w.resize(1920, 1080);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QWindow *window = w.windowHandle();
    // The same path over the board as designed, wherever the board is drawn.
    const toolkit::LayoutScale scale = w.layoutScale();
    const auto onBoard = [&scale](int x, int y) { return scale.origin + QPoint(x, y) * scale.factor; };
    const QPoint start = w.ui().imgBeeld1[0]->geometry().center();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    paintNow(w);
    PaintCounter counter;
    w.drag().ghost()->installEventFilter(&counter);
    int moves = 0;
    // Back and forth across the targets, as a child's drag goes.
    int step = 0;
    QBENCHMARK
    {
        const int x = 300 + (step++ % 40) * 10;
        QTest::mouseMove(window, onBoard(x, 340));
        paintNow(w);
        ++moves;
    }
    QCOMPARE(counter.paints, moves);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1000, 300));
}

QTEST_MAIN(BoardBench)
#include "bench_board.moc"
