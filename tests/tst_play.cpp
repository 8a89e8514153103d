// Dragging cards with the real mouse and a finger: matching, score, sounds.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "screens/GameAudio.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/sound/SoundEffects.h"

#include <QPointingDevice>
#include <QtTest>
#include <memory>

using namespace board;
using namespace screens;

// Drives the board window through mouse and touch events and checks what a drop changes: the
// picture, dot and name of a target, the score texts and the sounds asked for. Each test builds
// its own fixture, window and GameAudio, so no score carries over. SoundEffects is one shared
// instance, so tests that count sounds attach their spy after showForTest and see only requests
// made from then on. The tests ask matchingTarget where a card belongs instead of assuming a
// place, because the deal decides that.
class PlayTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the private slots as tests, and a slot with the suffix _data supplies the rows
    // for the test of the same name. Renaming one of the pair without the other breaks that link.
    void rightDropFillsTheTarget_data();
    void rightDropFillsTheTarget();
    void dropsThatChangeNothing_data();
    void dropsThatChangeNothing();
    void lastTargetUnderThePointerDecides();
    void sameCardTwice();
    void fourRightDropsEndTheExercise();
    void soundSwitchIsReadAtTheDrop();
    void previewLifetimeAndPointers();
    void fingerDragFillsTheTarget();
    void copyOfTheCardFollowsThePointer();
    void missingOrBrokenSoundsAreSilent();
    void dragEndsWithoutDropWhenTheWindowIsLeft();

private:
    static QStringList sounds(const QSignalSpy &spy);
    static QString blip() { return QStringLiteral("/Geluid/blip.wav"); }
    static QString goed() { return QStringLiteral("/Geluid/goed.wav"); }
};

// Reduces each recorded request to the end of its path and keeps the order of the calls, so one
// list comparison checks which sounds were asked for, how many and in what order.
QStringList PlayTest::sounds(const QSignalSpy &spy)
{
    QStringList names;
    for (const QList<QVariant> &call : spy) {
        const QString path = call.at(0).toString();
        // A path ending in "/Geluid/blip.wav" becomes exactly that, equal to blip(), whatever
        // folder the fixture uses. Without "/Geluid/" the index is -1 and mid() keeps the whole
        // path, which then shows up in the failed comparison.
        names << path.mid(path.lastIndexOf("/Geluid/"));
    }
    return names;
}

// The four rows use each card once, and between them three mouse buttons and both kinds of drop
// point.
void PlayTest::rightDropFillsTheTarget_data()
{
    QTest::addColumn<int>("card");
    // The button travels as a plain int and is cast back to Qt::MouseButton when the card is
    // dragged.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("onDot");

    QTest::newRow("top card, left button, on the dot") << 0 << int(Qt::LeftButton) << true;
    QTest::newRow("second card, right button, on the dot") << 1 << int(Qt::RightButton) << true;
    QTest::newRow("third card, middle button, on the dot") << 2 << int(Qt::MiddleButton) << true;
    QTest::newRow("bottom card, on the target beside the dot") << 3 << int(Qt::LeftButton) << false;
}

void PlayTest::rightDropFillsTheTarget()
{
    QFETCH(int, card);
    QFETCH(int, button);
    QFETCH(bool, onDot);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    const int j = matchingTarget(w, card);
    // A negative index means no target was found; stop here, before j is used to index the arrays
    // of controls.
    QVERIFY(j >= 0);
    // (8, 8) is in the target's own coordinates, near its top left corner, and mapTo turns it into
    // the window coordinates that dragCardTo is given.
    const QPoint drop = onDot ? centreIn(w, w.ui().shpPunt[j]) : w.ui().imgBeeld2[j]->mapTo(&w, QPoint(8, 8));

    dragCardTo(w, card, drop, Qt::MouseButton(button));

    QCOMPARE(w.ui().imgBeeld2[j]->picture(), w.ui().imgBeeld1[card]->picture());
    QVERIFY(!w.ui().shpPunt[j]->isVisible());
    QVERIFY(w.ui().lblBeeld2[j]->isVisible());
    QCOMPARE(w.ui().lblBeeld2[j]->caption(), w.oefening().BronNaam(card));
    // The counters are texts, so they are compared with "1" and not with a number. One belongs to
    // this target, the other to the whole board.
    QCOMPARE(w.oefening().txtBeeld1(j), QString("1"));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QCOMPARE(sounds(played), QStringList{blip()});
    // sounds() cuts the folder off, so the full path is checked once here to prove that the file
    // comes from the fixture's folder.
    QCOMPARE(played.at(0).at(0).toString(), fixture.dir() + "/Geluid/blip.wav");
    // The card itself stays in the column.
    QVERIFY(w.ui().imgBeeld1[card]->isVisible());
    QVERIFY(!w.ui().imgBeeld1[card]->picture().isNull());
    QVERIFY(!w.drag().isDragging());
}

// Each value is a key into the points map of the test. Keep both in step: looking up an unknown
// key in a const QMap gives QPoint(0, 0) without any error.
void PlayTest::dropsThatChangeNothing_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("another target") << "wrong target";
    QTest::newRow("another target's dot") << "wrong dot";
    QTest::newRow("the yellow column") << "column";
    QTest::newRow("another card") << "card";
    QTest::newRow("a partner picture") << "partner";
    QTest::newRow("a name label") << "label";
    QTest::newRow("the eyes") << "eyes";
    QTest::newRow("the background beside the board") << "background";
    QTest::newRow("an open panel over the right target") << "panel";
    QTest::newRow("released on the spot") << "spot";
}

void PlayTest::dropsThatChangeNothing()
{
    QFETCH(QString, where);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    const int card = 0;
    const int right = matchingTarget(w, card);
    // The next column, wrapping round at the end: right = 3 gives wrong = 0, so the index stays
    // within 0 to 3.
    const int wrong = (right + 1) % 4;
    if (where == "panel") {
        // Arrangement 2 puts card 2's partner in column 0, whose target lies partly
        // under the settings panel.
        w.random().queue({1, 1, 2});
        // The numbers must be queued before this call, which deals again and uses them. The panel
        // is opened after the deal.
        w.Form_Load();
        w.imgInstellen_Click();
    }
    // Built after the second deal, so the positions fit the board as it now stands. In the "panel"
    // row right and wrong still come from the first deal, but that row uses neither of the points
    // made from them.
    const QMap<QString, QPoint> points{
        {"wrong target", w.ui().imgBeeld2[wrong]->mapTo(&w, QPoint(10, 10))},
        {"wrong dot", centreIn(w, w.ui().shpPunt[wrong])},
        {"column", QPoint(27, 250)},
        {"card", centreIn(w, w.ui().imgBeeld1[2])},
        {"partner", centreIn(w, w.ui().imgBeeld3[right])},
        {"label", centreIn(w, w.ui().Label2)},
        {"eyes", centreIn(w, w.ui().Picture1)},
        {"background", QPoint(1000, 400)},
        {"panel", QPoint(300, 400)},
        {"spot", centreIn(w, w.ui().imgBeeld1[card])},
    };
    const int dragged = where == "panel" ? 2 : card;
    if (where == "panel") {
        // Both checks guard the row's premise: the drop point must lie inside the very target that
        // belongs to card 2. Otherwise a refused drop would say nothing about the panel.
        QCOMPARE(matchingTarget(w, dragged), 0);
        QVERIFY(w.ui().imgBeeld2[0]->geometry().contains(points["panel"]));
    }

    dragCardTo(w, dragged, points[where]);

    // All four columns are checked, so a drop that fills a different target from the one aimed at
    // is caught too.
    for (int j = 0; j < 4; ++j) {
        QVERIFY(w.ui().imgBeeld2[j]->picture().isNull());
        QVERIFY(w.ui().shpPunt[j]->isVisible());
        QVERIFY(!w.ui().lblBeeld2[j]->isVisible());
        QCOMPARE(w.oefening().txtBeeld1(j), QString("0"));
    }
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    // A refused drop asks for no sound at all, not even the blip.
    QVERIFY(played.isEmpty());
    QVERIFY(!w.drag().isDragging());
}

// Sends the events one by one instead of calling dragCardTo, because a single drag has to visit
// two targets.
void PlayTest::lastTargetUnderThePointerDecides()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QWindow *window = w.windowHandle();
    const int right = matchingTarget(w, 0);
    const int wrong = (right + 1) % 4;

    // Over the right target, then let go on a wrong one: refused.
    QTest::mousePress(window, Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[0]));
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld2[right]));
    // Hovering has already stored the dragged card's own tag here, so a release that relied on
    // this older value would score. The total of 0 below shows that the later target counts.
    QCOMPARE(w.oefening().txtKeuze2(), w.ui().imgBeeld1[0]->tag());
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld2[wrong]));
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld2[wrong]));
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));

    // Over a wrong target, then straight onto the right one in a single move: accepted.
    QTest::mousePress(window, Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[0]));
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld2[wrong]));
    // No move event precedes this release, so the last move still points at the wrong target. The
    // drop has to be judged by the position of the release itself.
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreIn(w, w.ui().shpPunt[right]));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QVERIFY(!w.ui().imgBeeld2[right]->picture().isNull());
    QVERIFY(w.ui().imgBeeld2[wrong]->picture().isNull());
}

void PlayTest::sameCardTwice()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    const int j = matchingTarget(w, 2);
    dragCardTo(w, 2, centreIn(w, w.ui().shpPunt[j]));
    // Aims at the picture, because the first drop has hidden the dot. The counters stay at 1 while
    // the blip sounds again: the total does not count drops.
    dragCardTo(w, 2, centreIn(w, w.ui().imgBeeld2[j]));
    QCOMPARE(w.oefening().txtBeeld1(j), QString("1"));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QCOMPARE(sounds(played), QStringList({blip(), blip()}));
}

void PlayTest::fourRightDropsEndTheExercise()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    // Stops one card short to show that neither the button nor the closing text appears at a total
    // of 3.
    for (int i = 0; i < 3; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QCOMPARE(w.oefening().txtTotaal(), QString("3"));
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
    QCOMPARE(w.ui().lblTotaal->caption(), QString());

    dragCardTo(w, 3, centreIn(w, w.ui().shpPunt[matchingTarget(w, 3)]));
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));
    QCOMPARE(w.ui().lblTotaal->caption(), QString("goed zo !"));
    QVERIFY(w.ui().lblTotaal->isVisible());
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    QVERIFY(w.ui().imgGoed->isVisible());
    // The ending sound follows the blip and cuts it.
    QCOMPARE(sounds(played), QStringList({blip(), blip(), blip(), blip(), goed()}));
    for (int i = 0; i < 4; ++i) {
        const int j = matchingTarget(w, i);
        QCOMPARE(w.ui().imgBeeld2[j]->picture(), w.ui().imgBeeld1[i]->picture());
        QCOMPARE(w.ui().lblBeeld2[j]->caption(), w.oefening().BronNaam(i));
    }

    // The complete board stays playable: a repeat drop runs every step again.
    played.clear();
    dragCardTo(w, 1, centreIn(w, w.ui().imgBeeld2[matchingTarget(w, 1)]));
    QCOMPARE(sounds(played), QStringList({blip(), goed()}));
    QCOMPARE(w.ui().lblTotaal->caption(), QString("goed zo !"));
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));

    QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    for (int j = 0; j < 4; ++j) {
        QVERIFY(w.ui().imgBeeld2[j]->picture().isNull());
        QVERIFY(w.ui().shpPunt[j]->isVisible());
    }
    // And the new exercise plays like the first.
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    // The target was looked up afresh for this drop, since an index from the earlier exercise need
    // not fit the new deal.
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
}

void PlayTest::soundSwitchIsReadAtTheDrop()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    w.imgInstellen_Click();
    // The point is in the checkbox's own coordinates. The check after it proves that the click
    // really switched the sound off; without that, the silence below could have another cause.
    QTest::mouseClick(w.ui().chkGeluid, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!w.ui().chkGeluid->isChecked());
    for (int i = 0; i < 3; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QVERIFY(played.isEmpty());
    // The score rises to 3 without sound, so scoring does not depend on the switch. The fourth
    // drop then completes the board and brings both the blip and the ending sound.
    QCOMPARE(w.oefening().txtTotaal(), QString("3"));
    // Ticked again while the panel is still open: the next drop is heard.
    QTest::mouseClick(w.ui().chkGeluid, Qt::LeftButton, {}, QPoint(8, 8));
    dragCardTo(w, 3, centreIn(w, w.ui().shpPunt[matchingTarget(w, 3)]));
    QCOMPARE(sounds(played), QStringList({blip(), goed()}));
}

void PlayTest::previewLifetimeAndPointers()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QWindow *window = w.windowHandle();
    const QPoint cardPoint = centreIn(w, w.ui().imgBeeld1[1]);

    // The first move over a card gives it the arrow pointer.
    QTest::mouseMove(window, cardPoint);
    QCOMPARE(w.ui().imgBeeld1[1]->cursor().shape(), Qt::BitmapCursor);
    // The hot spot tells the pointers apart in this test: (2, 4) is the arrow and (13, 5) the
    // hand.
    QCOMPARE(w.ui().imgBeeld1[1]->cursor().hotSpot(), QPoint(2, 4));

    // A press shows the card in the preview and switches to the hand.
    QTest::mousePress(window, Qt::LeftButton, {}, cardPoint);
    QCOMPARE(w.ui().imgDrag->picture(), w.ui().imgBeeld1[1]->picture());
    QCOMPARE(w.ui().imgBeeld1[1]->cursor().hotSpot(), QPoint(13, 5));
    // The text counts from one: the card at index 1 gives "2".
    QCOMPARE(w.oefening().txtKeuze(), QString("2"));
    // While dragging, moves over a card or the background reach no handler.
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld1[3]));
    QTest::mouseMove(window, QPoint(1000, 300));
    QCOMPARE(w.ui().imgDrag->picture(), w.ui().imgBeeld1[1]->picture());
    // Still the default pointer. Had the card's move handler run, it would have set the bitmap
    // arrow, as it did for card 1 above.
    QCOMPARE(w.ui().imgBeeld1[3]->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1000, 300));

    // After the drag: a partner picture, a label or a toolbar icon leave the preview...
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld3[0]));
    QTest::mouseMove(window, centreIn(w, w.ui().Label1));
    QTest::mouseMove(window, centreIn(w, w.ui().imgHelp));
    QVERIFY(!w.ui().imgDrag->picture().isNull());
    QCOMPARE(w.ui().imgBeeld1[1]->cursor().hotSpot(), QPoint(13, 5));
    // ...the background clears it, eyes and shapes included.
    QTest::mouseMove(window, centreIn(w, w.ui().Picture1));
    QVERIFY(w.ui().imgDrag->picture().isNull());

    // Pressing and releasing on the spot fills the preview again, so the next move has something
    // to clear.
    QTest::mousePress(window, Qt::LeftButton, {}, cardPoint);
    QTest::mouseRelease(window, Qt::LeftButton, {}, cardPoint);
    QVERIFY(!w.ui().imgDrag->picture().isNull());
    QTest::mouseMove(window, QPoint(27, 250)); // the yellow column is background
    QVERIFY(w.ui().imgDrag->picture().isNull());

    QTest::mousePress(window, Qt::LeftButton, {}, cardPoint);
    QTest::mouseRelease(window, Qt::LeftButton, {}, cardPoint);
    // A small move that stays on the same card, now without a button down, clears the preview and
    // brings the arrow back.
    QTest::mouseMove(window, cardPoint + QPoint(3, 3));
    QVERIFY(w.ui().imgDrag->picture().isNull());
    QCOMPARE(w.ui().imgBeeld1[1]->cursor().hotSpot(), QPoint(2, 4));
}

void PlayTest::fingerDragFillsTheTarget()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    // The test owns the device it creates.
    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice *finger = device.get();
    QWindow *window = w.windowHandle();
    const int j = matchingTarget(w, 3);
    const QPoint start = centreIn(w, w.ui().imgBeeld1[3]);
    const QPoint end = centreIn(w, w.ui().shpPunt[j]);
    // Each touchEvent sequence is a temporary that sends its event when the statement ends, so
    // these four lines give four separate events in order. The id 0 stays the same throughout,
    // which makes them one finger.
    QTest::touchEvent(window, finger).press(0, start, window);
    QTest::touchEvent(window, finger).move(0, (start + end) / 2, window);
    QTest::touchEvent(window, finger).move(0, end, window);
    QTest::touchEvent(window, finger).release(0, end, window);
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QCOMPARE(w.ui().imgBeeld2[j]->picture(), w.ui().imgBeeld1[3]->picture());
    QVERIFY(!w.drag().isDragging());
}

void PlayTest::copyOfTheCardFollowsThePointer()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QWindow *window = w.windowHandle();
    QWidget *ghost = w.drag().ghost();
    const QPoint start = centreIn(w, w.ui().imgBeeld1[0]);
    QVERIFY(!ghost->isVisible());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QVERIFY(ghost->isVisible());
    QTest::mouseMove(window, start + QPoint(300, 100));
    // The card moves with the pointer, held where it was pressed, and in front of the board.
    QCOMPARE(ghost->pos(), w.ui().imgBeeld1[0]->pos() + QPoint(300, 100));
    // childAt passes over the ghost although it lies under the pointer, so a lookup by position
    // finds the control beneath it.
    QVERIFY(w.childAt(start + QPoint(300, 100)) != ghost);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(300, 100));
    QVERIFY(!ghost->isVisible());
}

void PlayTest::missingOrBrokenSoundsAreSilent()
{
    BoardFixture fixture;
    // One sound is missing and the other has unreadable content. Both are prepared before the
    // window and GameAudio exist.
    QVERIFY(QFile::remove(fixture.dir() + "/Geluid/blip.wav"));
    writeFile(fixture.dir() + "/Geluid/goed.wav", "RIFF this is no wave");
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    completeExercise(w);
    // The game plays on: every step of every drop ran, and nothing was reported.
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    // Four blips and one ending sound. The spy counts requests, so a file that can't be played is
    // still counted.
    QCOMPARE(sounds(played).size(), 5);
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void PlayTest::dragEndsWithoutDropWhenTheWindowIsLeft()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QWindow *window = w.windowHandle();
    const int j = matchingTarget(w, 0);
    QTest::mousePress(window, Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[0]));
    QTest::mouseMove(window, centreIn(w, w.ui().imgBeeld2[j]));
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent delivers at once and leaves ownership with the caller, so the event can live on
    // the stack and the result can be checked on the next line.
    QApplication::sendEvent(&w, &deactivate);
    QVERIFY(!w.drag().isDragging());
    QVERIFY(!w.drag().ghost()->isVisible());
    // This late release lands on the right dot and would score if the drag were still alive.
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreIn(w, w.ui().shpPunt[j]));
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    // The next drag works as ever.
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[j]));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
}

// The tests show widgets, so they need the QApplication this macro creates. The moc include after
// it is required because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(PlayTest)
#include "tst_play.moc"
