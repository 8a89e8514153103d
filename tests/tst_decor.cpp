// The marquee title and the watching eyes: the caption, the pupils' places
// for a pointer anywhere, the blink frames, and the real timers behind them.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "screens/Programma.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Screen.h"

#include <QtTest>
#include <optional>

using namespace board;
using namespace screens;

namespace {

// Round numbers that make the pupils' places easy to work out: a pointer at x = 800 is half way
// across and shifts a pupil by half its range.
const QSize Screen(1600, 1000);

// A pointer the test moves; nullopt stands for a read that fails.
struct FakePointer
{
    std::optional<QPoint> at = QPoint(0, 0);
    FakePointer()
    {
        // Both readers are replaced, so a pupil step depends on neither the real screen nor the
        // real mouse. The pointer's reader keeps a pointer to this object, which therefore must
        // stay where it is while installed.
        toolkit::setScreenSizeReader([] { return Screen; });
        toolkit::setPointerReader([this](QPoint *position) {
            if (!at)
                return false;
            *position = *at;
            return true;
        });
    }
    ~FakePointer()
    {
        // The reader refers to this object, so it has to be gone before the object is.
        toolkit::setPointerReader(nullptr);
        toolkit::setScreenSizeReader(nullptr);
    }
};

// Finds the frame by comparing the picture on show with the four stored ones, so it tests what is
// displayed and not the counter behind it. The result is -1 if none of them matches.
int frameShown(frmPlonkies &w)
{
    for (int i = 0; i < 4; ++i) {
        if (w.ui().imgOgen->picture() == w.ui().Image1[i]->picture())
            return i;
    }
    return -1;
}

} // namespace

// Most tests call the timer methods directly and so need not wait; the ones that show the window
// also let the real timers run.
class DecorTest : public QObject
{
    Q_OBJECT
private slots:
    void titleBeforeAndAfterTheFirstStep();
    void everySetUpAddsThirtySpaces_data();
    void everySetUpAddsThirtySpaces();
    void pupilsMirrorThePointer_data();
    void pupilsMirrorThePointer();
    void pupilsFollowTheMouseOverTheWindow();
    void pupilTimerRestsWhileThePointerStandsStill();
    void blinkFromCreation_data();
    void blinkFromCreation();
    void setUpOnTheWayDownClosesTheLidsAgain();
    void realTimersMoveTitleEyesAndLids();
    void windowClosedDuringTheYieldLivesUntilTheStepReturns();
};

void DecorTest::titleBeforeAndAfterTheFirstStep()
{
    BoardFixture fixture;
    frmPlonkies w;
    QCOMPARE(w.caption(), QString("  PLONKIES"));
    w.tmrTitel_Timer();
    // The first step puts 30 spaces in front and moves one of them to the end: 29 before, the
    // caption of 10 characters, 1 behind, 40 in all. From then on the length stays the same while
    // the name moves one place left per step.
    QCOMPARE(w.caption(), QString(29, ' ') + "  PLONKIES" + ' ');
    w.tmrTitel_Timer();
    QCOMPARE(w.caption(), QString(28, ' ') + "  PLONKIES" + QString(2, ' '));
}

void DecorTest::everySetUpAddsThirtySpaces_data()
{
    QTest::addColumn<int>("newExercises");
    QTest::newRow("one") << 1;
    QTest::newRow("three") << 3;
}

void DecorTest::everySetUpAddsThirtySpaces()
{
    QFETCH(int, newExercises);
    BoardFixture fixture;
    frmPlonkies w;
    w.tmrTitel_Timer();
    const int firstLength = w.caption().size();
    for (int n = 0; n < newExercises; ++n) {
        w.tmrTitel_Timer();
        // In the first pass the name stands at 31 after the first step and at 30 here. The new
        // exercise adds 30 in front and the step takes one away, which gives 59.
        const int nameBefore = w.caption().indexOf("PLONKIES");
        w.cmdOpnieuw_Click();
        w.tmrTitel_Timer();
        // The name jumps 30 places to the right, less the step it takes.
        QCOMPARE(w.caption().indexOf("PLONKIES"), nameBefore + 30 - 1);
    }
    // The added spaces pile up over the exercises: 40 characters become 70 after one and 130 after
    // three, with the name in them just once.
    QCOMPARE(w.caption().size(), firstLength + 30 * newExercises);
    QCOMPARE(w.caption().count(' '), 32 + 30 * newExercises);
    QCOMPARE(w.caption().count("PLONKIES"), 1);
}

void DecorTest::pupilsMirrorThePointer_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<double>("across"); // twips added to both base places
    QTest::addColumn<double>("down");

    // The distance in twips a pupil travels for a pointer crossing the whole screen. The shift is
    // range * x / 1600 and is not limited to the screen: x = -800 gives -113.75 and x = 2400 gives
    // 341.25. An unreadable pointer gives no shift at all.
    const double range = 227.5;
    QTest::newRow("top-left pixel") << true << QPoint(0, 0) << 0.0 << 0.0;
    QTest::newRow("last pixel across") << true << QPoint(1599, 0) << range * 1599 / 1600 << 0.0;
    QTest::newRow("bottom-right pixel") << true << QPoint(1599, 999) << range * 1599 / 1600 << range * 999 / 1000;
    QTest::newRow("monitor left of and above the screen") << true << QPoint(-800, -250) << -range / 2 << -range / 4;
    QTest::newRow("monitor right of the screen") << true << QPoint(2400, 500) << range * 1.5 << range / 2;
    QTest::newRow("pointer can't be read") << false << QPoint(900, 900) << 0.0 << 0.0;
}

void DecorTest::pupilsMirrorThePointer()
{
    QFETCH(bool, readable);
    QFETCH(QPoint, pointer);
    QFETCH(double, across);
    QFETCH(double, down);
    BoardFixture fixture;
    FakePointer fake;
    frmPlonkies w;
    // The base places of the two pupils in twips, which the expected shifts are added to.
    QCOMPARE(w.ogen().PupilX(0), 92.5f);
    QCOMPARE(w.ogen().PupilX(1), 760.0f);
    QCOMPARE(w.ogen().PupilY(), 62.5f);
    QCOMPARE(w.ogen().PupilBereik(), 227.5f);

    fake.at = QPoint(700, 300); // somewhere else first, so a failed read must move them back
    w.tmrOgen1_Timer();
    fake.at = readable ? std::optional<QPoint>(pointer) : std::nullopt;
    w.tmrOgen1_Timer();

    // Both pupils get the same shift from their own base, so the distance between them stays 667.5
    // twips.
    const QList<double> lefts{92.5 + across, 760 + across};
    for (int i = 0; i < 2; ++i) {
        // The places are calculated in floating point, so they are compared with a small margin in
        // place of exactly.
        QVERIFY2(qAbs(w.ui().Pupil[i]->leftTwips() - lefts[i]) < 1e-3,
                 qPrintable(QString("Pupil(%1) left %2").arg(i).arg(w.ui().Pupil[i]->leftTwips())));
        QVERIFY2(qAbs(w.ui().Pupil[i]->topTwips() - (62.5 + down)) < 1e-3,
                 qPrintable(QString("Pupil(%1) top %2").arg(i).arg(w.ui().Pupil[i]->topTwips())));
        // A step moves the pupils but must not resize them: 375 twips at 15 to the pixel are the
        // 25 pixels tested below.
        QCOMPARE(w.ui().Pupil[i]->widthTwips(), 375.0);
        // Only the drawing rounds to whole pixels.
        QCOMPARE(w.ui().Pupil[i]->pos(), QPoint(qRound(lefts[i] / 15), qRound((62.5 + down) / 15)));
        QCOMPARE(w.ui().Pupil[i]->size(), QSize(25, 25));
    }
}

void DecorTest::pupilsFollowTheMouseOverTheWindow()
{
    // The real pointer reader: over the window, the mouse's own moves say
    // where it is.
    BoardFixture fixture;
    // Just the size of the screen is fixed here, to keep the sums the same on any monitor.
    toolkit::setScreenSizeReader([] { return Screen; });
    frmPlonkies w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Following the mouse starts with the first step, so one is needed before the mouse moves.
    w.tmrOgen1_Timer();
    for (const QPoint local : {QPoint(400, 250), QPoint(10, 900)}) {
        QTest::mouseMove(w.windowHandle(), local); // an event only: the cursor is not set
        w.tmrOgen1_Timer();
        // The pupils go by the place on the screen, so the point in the window is converted first;
        // the window may stand anywhere.
        const QPoint pointer = w.mapToGlobal(local);
        const double across = 227.5 * pointer.x() / Screen.width();
        const double down = 227.5 * pointer.y() / Screen.height();
        QVERIFY2(qAbs(w.ui().Pupil[0]->leftTwips() - (92.5 + across)) < 1e-3,
                 qPrintable(QString("Pupil(0) left %1").arg(w.ui().Pupil[0]->leftTwips())));
        QVERIFY2(qAbs(w.ui().Pupil[1]->topTwips() - (62.5 + down)) < 1e-3,
                 qPrintable(QString("Pupil(1) top %1").arg(w.ui().Pupil[1]->topTwips())));
    }
    toolkit::setScreenSizeReader(nullptr);
}

void DecorTest::pupilTimerRestsWhileThePointerStandsStill()
{
    BoardFixture fixture;
    toolkit::setScreenSizeReader([] { return Screen; });
    frmPlonkies w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    toolkit::Timer *timer = w.ui().tmrOgen1;
    int ticks = 0;
    connect(timer, &toolkit::Timer::timer, &w, [&ticks] { ++ticks; });
    auto pupilLeftFor = [&w](QPoint local) { return 92.5 + 227.5 * w.mapToGlobal(local).x() / Screen.width(); };
    w.tmrOgen1_Timer(); // the first step starts following the mouse

    QTest::mouseMove(w.windowHandle(), QPoint(400, 250));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(w.ui().Pupil[0]->leftTwips() - pupilLeftFor(QPoint(400, 250))) < 1e-3, 3000);
    // The tick after that finds nothing to move, and the timer rests.
    QTest::qWait(int(300 * toolkit::Timer::timeScale()));
    ticks = 0;
    QTest::qWait(int(500 * toolkit::Timer::timeScale()));
    // Resting is not the same as being switched off: no ticks come, but the timer still counts as
    // enabled, and that lets a move of the mouse wake it.
    QCOMPARE(ticks, 0);
    QVERIFY(timer->isEnabled());

    // A move wakes it, and the pupils follow.
    QTest::mouseMove(w.windowHandle(), QPoint(40, 30));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(w.ui().Pupil[0]->leftTwips() - pupilLeftFor(QPoint(40, 30))) < 1e-3, 3000);
    QVERIFY(ticks > 0);

    // Switched off while it rests, it stays off when the pointer moves.
    QTRY_VERIFY_WITH_TIMEOUT((ticks = 0, QTest::qWait(int(300 * toolkit::Timer::timeScale())), ticks == 0), 5000);
    timer->setEnabled(false);
    QTest::mouseMove(w.windowHandle(), QPoint(300, 200));
    QTest::qWait(int(500 * toolkit::Timer::timeScale()));
    QCOMPARE(ticks, 0);
    QVERIFY(!timer->isEnabled());
    toolkit::setScreenSizeReader(nullptr);
}

void DecorTest::blinkFromCreation_data()
{
    QTest::addColumn<int>("time"); // ms after the window's creation
    QTest::addColumn<int>("frame");

    // The first step comes after 3000 ms and the next five are 100 ms apart, through frames 1, 2,
    // 3, 2, 1 and 0. From 3500 ms another 3000 are waited, so the second blink starts at 6500.
    const QList<QPair<int, int>> rows{{0, 0},    {3000, 1}, {3100, 2}, {3200, 3}, {3300, 2},
                                      {3400, 1}, {3500, 0}, {6500, 1}, {6700, 3}, {7000, 0}};
    for (const auto &row : rows)
        QTest::addRow("%d ms", row.first) << row.first << row.second;
}

void DecorTest::blinkFromCreation()
{
    QFETCH(int, time);
    QFETCH(int, frame);
    BoardFixture fixture;
    frmPlonkies w;
    QCOMPARE(w.ui().tmrOgen2->interval(), 3000);
    // Each step comes one interval, as the last step left it, after the one before.
    int now = w.ui().tmrOgen2->interval();
    // Time is only counted here, not waited for. For 3100 ms the loop takes the steps at 3000 and
    // 3100 and stops with the next one due at 3200; for 0 ms it takes none.
    while (now <= time) {
        w.tmrOgen2_Timer();
        now += w.ui().tmrOgen2->interval();
    }
    QCOMPARE(int(w.ogen().OogBeeld()), frame);
    QCOMPARE(frameShown(w), frame);
    QCOMPARE(w.ui().tmrOgen2->interval(), frame == 0 ? 3000 : 100);
}

void DecorTest::setUpOnTheWayDownClosesTheLidsAgain()
{
    BoardFixture fixture;
    frmPlonkies w;
    for (int step = 0; step < 5; ++step) // 1, 2, 3, 2, 1
        w.tmrOgen2_Timer();
    QCOMPARE(frameShown(w), 1);
    QCOMPARE(int(w.ogen().OogStap()), -1);

    // A new exercise turns the direction upwards again but leaves the frame at 1. The lids
    // therefore go on to 2 and 3 first, where without the click the next frame would have been 0.
    w.cmdOpnieuw_Click();
    QList<int> frames;
    QList<int> intervals;
    for (int step = 0; step < 5; ++step) {
        w.tmrOgen2_Timer();
        frames << frameShown(w);
        intervals << w.ui().tmrOgen2->interval();
    }
    QCOMPARE(frames, QList<int>({2, 3, 2, 1, 0}));
    QCOMPARE(intervals, QList<int>({100, 100, 100, 100, 3000}));
}

void DecorTest::realTimersMoveTitleEyesAndLids()
{
    BoardFixture fixture;
    FakePointer fake;
    fake.at = QPoint(1200, 800);
    const double scale = 0.5;
    // The scale applies while the window and its timers are created and is put back straight
    // after, so later tests don't inherit it.
    toolkit::Timer::setTimeScale(scale);
    QElapsedTimer clock;
    // Started before the window exists, so the time measured can't come out shorter than the
    // timer's own wait. At half scale the first blink is due after 1500 ms, and 2 ms are allowed
    // for rounding.
    clock.start();
    frmPlonkies w;
    toolkit::Timer::setTimeScale(1);
    qint64 firstBlink = -1;
    connect(w.ui().tmrOgen2, &toolkit::Timer::timer, &w, [&] {
        if (firstBlink < 0 && w.ogen().OogBeeld() == 1)
            firstBlink = clock.elapsed();
    });
    showForTest(w);

    QTRY_VERIFY_WITH_TIMEOUT(w.caption() != QLatin1String("  PLONKIES"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(w.ui().Pupil[0]->leftTwips() > 92.5 && w.ui().Pupil[1]->topTwips() > 62.5, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(firstBlink >= 0, 10000);
    // A precise timer is never early; a coarse one may be by 5%.
    QVERIFY2(firstBlink >= 3000 * scale - 2, qPrintable(QString("first blink after %1 ms").arg(firstBlink)));
    QTRY_COMPARE_WITH_TIMEOUT(frameShown(w), 0, 5000);
}

void DecorTest::windowClosedDuringTheYieldLivesUntilTheStepReturns()
{
    BoardFixture fixture;
    FakePointer fake;
    auto programma = std::make_unique<Programma>();
    // This pointer becomes null by itself when the window is deleted, so the test can see whether
    // it still lives.
    QPointer<frmPlonkies> w = programma->openMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.data()));

    // The exit icon's click, pending when the pupil step yields.
    QMetaObject::invokeMethod(
        programma.get(), [&] { programma->closeMainWindow(); }, Qt::QueuedConnection);
    // The queued close runs inside this call, when the step lets pending events through. The
    // window must outlive that, because the step still has to return into it; it is hidden and its
    // timers are off, but it is not yet deleted.
    w->tmrOgen1_Timer();
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->ui().tmrOgen1->isEnabled());
    QVERIFY(!w->ui().tmrOgen2->isEnabled());
    QVERIFY(!w->ui().tmrTitel->isEnabled());

    // The deletion was only postponed, and this test has no event loop running that would carry it
    // out, so it is asked for explicitly. Afterwards the programme must no longer hold the window
    // either.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    QCOMPARE(programma->hoofdvenster(), nullptr);
    programma.reset();
}

QTEST_MAIN(DecorTest)
#include "tst_decor.moc"
