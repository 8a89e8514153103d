// Playing without dragging: tapping a card and then its target, with the mouse
// and a finger; and playing by keyboard alone, with the board's focus mark.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "screens/GameAudio.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/FocusMark.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QPointingDevice>
#include <QtTest>
#include <memory>

using namespace board;
using namespace screens;

class TapAndKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void exercisePlayedByTaps_data();
    void exercisePlayedByTaps();
    void whatPutsTheCardBack_data();
    void whatPutsTheCardBack();
    void dragsStayDrags();
    void exercisePlayedByKeys();
    void tabReachesWhatTheMouseCan_data();
    void tabReachesWhatTheMouseCan();
    void enterAndSpaceClickIconsAndPanelControls_data();
    void enterAndSpaceClickIconsAndPanelControls();
    void focusMarkShowsOnlyForTheKeyboard();
    void roundsPlayedWithSwitches_data();
    void roundsPlayedWithSwitches();
    void switchesSayWhatIsLit();

private:
    static void showActive(frmPlonkies &w);
    static void tap(frmPlonkies &w, QPoint windowPoint, QPointingDevice *finger = nullptr);
    static void key(frmPlonkies &w, int key, Qt::KeyboardModifiers modifiers = {});
    // Moves the keyboard mark from card `from` to card `to` with Up and Down.
    static void keysToCard(frmPlonkies &w, int from, int to);
    static bool inHand(frmPlonkies &w, int card);
    static void verifyFilled(frmPlonkies &w, int card);
    // A switch pressed as a child does: down, held past the bounce, up.
    static void pressSwitch(frmPlonkies &w, Qt::Key key);
    // Brings the item lit with the switches and chooses it.
    static void chooseWithSwitches(frmPlonkies &w, spel::Scanner::Item wanted, QSignalSpy &lit);
};

void TapAndKeysTest::showActive(frmPlonkies &w)
{
    showForTest(w);
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qFatal("the main window did not become active");
}

void TapAndKeysTest::tap(frmPlonkies &w, QPoint windowPoint, QPointingDevice *finger)
{
    QWindow *window = w.windowHandle();
    if (finger) {
        QTest::touchEvent(window, finger).press(0, windowPoint, window);
        QTest::touchEvent(window, finger).release(0, windowPoint, window);
    } else {
        QTest::mouseClick(window, Qt::LeftButton, {}, windowPoint);
    }
}

void TapAndKeysTest::key(frmPlonkies &w, int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(w.windowHandle(), Qt::Key(key), modifiers);
}

void TapAndKeysTest::keysToCard(frmPlonkies &w, int from, int to)
{
    for (int i = from; i != to; i += (to > from ? 1 : -1))
        key(w, to > from ? Qt::Key_Down : Qt::Key_Up);
}

bool TapAndKeysTest::inHand(frmPlonkies &w, int card)
{
    const bool outlined = w.ui().imgBeeld1[card]->outline().isValid();
    if (outlined != (w.pickedCard() == card))
        qFatal("the outline and the card in hand differ");
    return outlined;
}

void TapAndKeysTest::verifyFilled(frmPlonkies &w, int card)
{
    const int j = matchingTarget(w, card);
    QCOMPARE(w.ui().imgBeeld2[j]->picture(), w.ui().imgBeeld1[card]->picture());
    QVERIFY(!w.ui().shpPunt[j]->isVisible());
    QVERIFY(w.ui().lblBeeld2[j]->isVisible());
    QCOMPARE(w.ui().lblBeeld2[j]->caption(), w.oefening().BronNaam(card));
    QCOMPARE(w.oefening().txtBeeld1(j), QString("1"));
}

void TapAndKeysTest::exercisePlayedByTaps_data()
{
    QTest::addColumn<bool>("byFinger");
    QTest::newRow("mouse") << false;
    QTest::newRow("finger") << true;
}

void TapAndKeysTest::exercisePlayedByTaps()
{
    QFETCH(bool, byFinger);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    const std::unique_ptr<QPointingDevice> touchScreen(byFinger ? QTest::createTouchDevice() : nullptr);
    QPointingDevice *finger = touchScreen.get();
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    QSignalSpy pickedUp(&w, &frmPlonkies::cardPickedUp);

    // A tap picks the card up: its key, an outline, the preview, and no copy left on the board.
    tap(w, centreIn(w, w.ui().imgBeeld1[2]), finger);
    QVERIFY(inHand(w, 2));
    QCOMPARE(w.oefening().txtKeuze(), w.ui().imgBeeld1[2]->tag());
    QCOMPARE(w.ui().imgDrag->picture(), w.ui().imgBeeld1[2]->picture());
    QVERIFY(!w.drag().isDragging());
    QVERIFY(!w.drag().ghost()->isVisible());
    QCOMPARE(pickedUp.size(), 1);
    QCOMPARE(pickedUp.at(0).at(0).toInt(), 2);

    // The pointer over the background clears the preview; the card stays in hand.
    QTest::mouseMove(w.windowHandle(), QPoint(1000, 300));
    QVERIFY(w.ui().imgDrag->picture().isNull());
    QVERIFY(inHand(w, 2));

    // A wrong target, on its dot and beside it: nothing changes, still in hand.
    const int wrong = (matchingTarget(w, 2) + 1) % 4;
    tap(w, centreIn(w, w.ui().shpPunt[wrong]), finger);
    tap(w, w.ui().imgBeeld2[wrong]->mapTo(&w, QPoint(6, 6)), finger);
    QVERIFY(inHand(w, 2));
    QVERIFY(played.isEmpty());
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    for (int j = 0; j < 4; ++j)
        QVERIFY(w.ui().imgBeeld2[j]->picture().isNull());

    // The right target takes the card's own picture, though the preview is empty.
    tap(w, centreIn(w, w.ui().shpPunt[matchingTarget(w, 2)]), finger);
    verifyFilled(w, 2);
    QVERIFY(!inHand(w, 2));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QCOMPARE(played.size(), 1);

    // A target tapped with nothing in hand stays as it is.
    tap(w, centreIn(w, w.ui().imgBeeld2[matchingTarget(w, 0)]), finger);
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));

    for (int card : {0, 3, 1}) {
        tap(w, centreIn(w, w.ui().imgBeeld1[card]), finger);
        QVERIFY(inHand(w, card));
        // Beside the dot: the whole target is the place to tap.
        tap(w, w.ui().imgBeeld2[matchingTarget(w, card)]->mapTo(&w, QPoint(10, 100)), finger);
        verifyFilled(w, card);
        QVERIFY(!inHand(w, card));
    }
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));
    QCOMPARE(w.ui().lblTotaal->caption(), QString("goed zo !"));
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    QCOMPARE(played.size(), 5);
    for (int card = 0; card < 4; ++card)
        verifyFilled(w, card);
    QCOMPARE(pickedUp.size(), 4);

    // "Nog eens ?" by a tap too: a fresh board, nothing in hand.
    tap(w, centreIn(w, w.ui().cmdOpnieuw), finger);
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    QCOMPARE(w.pickedCard(), -1);
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
}

void TapAndKeysTest::whatPutsTheCardBack_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("stillInHand");
    QTest::newRow("the same card") << "same card" << false;
    QTest::newRow("the yellow column") << "column" << false;
    QTest::newRow("the background") << "background" << false;
    QTest::newRow("the eyes, which are background") << "eyes" << false;
    QTest::newRow("another card: that one is picked up") << "other card" << false;
    QTest::newRow("a partner picture") << "partner" << true;
    QTest::newRow("a name label") << "label" << true;
    QTest::newRow("a wrong target") << "wrong target" << true;
    QTest::newRow("a press on the background that moves") << "background slide" << true;
}

void TapAndKeysTest::whatPutsTheCardBack()
{
    QFETCH(QString, where);
    QFETCH(bool, stillInHand);
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    QWindow *window = w.windowHandle();
    tap(w, centreIn(w, w.ui().imgBeeld1[1]));
    QVERIFY(inHand(w, 1));

    if (where == "background slide") {
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(1000, 300));
        QTest::mouseMove(window, QPoint(1000, 340));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(1000, 340));
    } else {
        const QMap<QString, QPoint> points{
            {"same card", centreIn(w, w.ui().imgBeeld1[1]) + QPoint(2, -2)},
            {"column", QPoint(27, 250)},
            {"background", QPoint(1000, 400)},
            {"eyes", centreIn(w, w.ui().Picture1)},
            {"other card", centreIn(w, w.ui().imgBeeld1[3])},
            {"partner", centreIn(w, w.ui().imgBeeld3[0])},
            {"label", centreIn(w, w.ui().Label1)},
            {"wrong target", centreIn(w, w.ui().imgBeeld2[(matchingTarget(w, 1) + 1) % 4])},
        };
        tap(w, points[where]);
    }

    QCOMPARE(inHand(w, 1), stillInHand);
    QCOMPARE(inHand(w, 3), where == "other card");
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
}

void TapAndKeysTest::dragsStayDrags()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);

    // A drag that starts on the card in hand is a drag: it drops where it is let go.
    tap(w, centreIn(w, w.ui().imgBeeld1[0]));
    QVERIFY(inHand(w, 0));
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    verifyFilled(w, 0);
    QCOMPARE(w.pickedCard(), -1);

    // Dragging another card puts the one in hand down; a later tap on its
    // target drops nothing.
    tap(w, centreIn(w, w.ui().imgBeeld1[1]));
    dragCardTo(w, 2, QPoint(1000, 300));
    QCOMPARE(w.pickedCard(), -1);
    tap(w, centreIn(w, w.ui().imgBeeld2[matchingTarget(w, 1)]));
    QCOMPARE(w.oefening().txtTotaal(), QString("1"));

    // A slide of a few pixels is still a tap, a longer one a drag.
    QWindow *window = w.windowHandle();
    const QPoint start = centreIn(w, w.ui().imgBeeld1[3]);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(2, 2));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(2, 2));
    QVERIFY(inHand(w, 3));
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(0, 40));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start);
    QCOMPARE(w.pickedCard(), -1);
}

void TapAndKeysTest::exercisePlayedByKeys()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showActive(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);
    QSignalSpy pickedUp(&w, &frmPlonkies::cardPickedUp);
    toolkit::FocusMark &mark = w.focusMark();

    // The first key shows the mark on the top card, without moving it on;
    // it stops at both ends of the column.
    key(w, Qt::Key_Down);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[0]);
    key(w, Qt::Key_Up);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[0]);
    keysToCard(w, 0, 3);
    key(w, Qt::Key_Down);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[3]);
    // Tab moves over the cards too, Shift+Tab back.
    keysToCard(w, 3, 0);
    key(w, Qt::Key_Tab);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[1]);
    key(w, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[0]);

    // Escape puts a picked-up card back and the mark on it.
    keysToCard(w, 0, 2);
    key(w, Qt::Key_Space);
    QVERIFY(inHand(w, 2));
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[0]);
    key(w, Qt::Key_Escape);
    QCOMPARE(w.pickedCard(), -1);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[2]);
    keysToCard(w, 2, 0);

    // After a right drop the mark goes on to the next card still to place,
    // round the column's end and past the cards placed.
    const struct
    {
        int card;
        int next; // -1: "Nog eens ?"
    } order[] = {{0, 1}, {2, 3}, {3, 1}, {1, -1}};
    int at = 0;
    for (const auto [card, next] : order) {
        keysToCard(w, at, card);
        key(w, card % 2 ? Qt::Key_Space : Qt::Key_Return);
        QVERIFY(inHand(w, card));
        QCOMPARE(w.ui().imgDrag->picture(), w.ui().imgBeeld1[card]->picture());
        QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[0]);
        const int right = matchingTarget(w, card);
        if (card == 0) {
            // Left stops at the first target; a wrong drop keeps the card and the mark.
            key(w, Qt::Key_Left);
            QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[0]);
            const int wrong = right == 0 ? 1 : 0;
            for (int j = 0; j < wrong; ++j)
                key(w, Qt::Key_Right);
            key(w, Qt::Key_Return);
            QVERIFY(inHand(w, 0));
            QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[wrong]);
            QCOMPARE(w.oefening().txtTotaal(), QString("0"));
            QVERIFY(w.ui().imgBeeld2[wrong]->picture().isNull());
            QVERIFY(played.isEmpty());
            // Right stops at the last target.
            for (int j = 0; j < 5; ++j)
                key(w, Qt::Key_Right);
            QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[3]);
            for (int j = 3; j > right; --j)
                key(w, Qt::Key_Left);
        } else {
            for (int j = 0; j < right; ++j)
                key(w, Qt::Key_Right);
        }
        QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[right]);
        key(w, Qt::Key_Enter);
        verifyFilled(w, card);
        QCOMPARE(w.pickedCard(), -1);
        if (next >= 0) {
            QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[next]);
            at = next;
        }
    }
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));
    QCOMPARE(played.size(), 5);
    QCOMPARE(pickedUp.size(), 5);
    for (int card = 0; card < 4; ++card)
        verifyFilled(w, card);

    // "Nog eens ?" takes the focus; Enter gives a new exercise with the mark on the top card.
    QCOMPARE(mark.markedWidget(), w.ui().cmdOpnieuw);
    key(w, Qt::Key_Return);
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[0]);
}

void TapAndKeysTest::tabReachesWhatTheMouseCan_data()
{
    QTest::addColumn<QString>("open");
    QTest::newRow("panels closed") << "";
    QTest::newRow("settings panels open") << "settings";
    QTest::newRow("music panel open, its icon disabled") << "music";
    QTest::newRow("exercise complete") << "complete";
}

void TapAndKeysTest::tabReachesWhatTheMouseCan()
{
    QFETCH(QString, open);
    BoardFixture fixture;
    frmPlonkies w;
    showActive(w);
    QList<QWidget *> expected{w.ui().imgBeeld1[0], w.ui().imgBeeld1[1], w.ui().imgBeeld1[2], w.ui().imgBeeld1[3],
                              w.ui().imgInfo,      w.ui().imgMuziek,    w.ui().imgMuziek2,   w.ui().imgHelp,
                              w.ui().imgInstellen, w.ui().imgSluiten};
    if (open == "settings") {
        w.imgInstellen_Click();
        // The panels from the top down, "Sluiten" last. A group of options is
        // one stop, at its selected option; arrows choose in it.
        expected << w.ui().cboSchakelaar << w.ui().cboSnelheid << w.ui().chkGrootBord << w.ui().cboThema
                 << w.ui().chkGeluid << w.ui().optNiveau1 << w.ui().cmdInstellen;
    } else if (open == "music") {
        // The tune icon opens its panel and is disabled while it is open:
        // the mark goes on to the next icon.
        while (w.focusWidget() != w.ui().imgMuziek2)
            key(w, Qt::Key_Tab);
        key(w, Qt::Key_Return);
        QVERIFY(w.ui().fraMuziek->isVisible());
        QVERIFY(!w.ui().imgMuziek2->isEnabled());
        QCOMPARE(w.focusWidget(), w.ui().imgHelp);
        w.ui().imgBeeld1[0]->setFocus();
        expected.removeOne(w.ui().imgMuziek2);
        // No tune chosen yet: the group is entered at its first option.
        expected << w.ui().optMuziek[0] << w.ui().cmdMuziekKeuze;
    } else if (open == "complete") {
        completeExercise(w);
        expected << w.ui().cmdOpnieuw;
        w.ui().imgBeeld1[0]->setFocus();
    }

    const QList<QWidget *> icons{w.ui().imgInfo, w.ui().imgMuziek,    w.ui().imgMuziek2,
                                 w.ui().imgHelp, w.ui().imgInstellen, w.ui().imgSluiten};
    QList<QWidget *> forward{w.focusWidget()};
    for (int n = 0; n < expected.size(); ++n) {
        key(w, Qt::Key_Tab);
        forward << w.focusWidget();
        // An icon reached by the keyboard shows its tooltip while it has the focus.
        QCOMPARE(w.focusMark().shownTip(), w.focusWidget()->toolTip());
        if (icons.contains(w.focusWidget()))
            QVERIFY(!w.focusMark().shownTip().isEmpty());
        QCOMPARE(w.focusMark().markedWidget(), w.focusWidget());
    }
    QCOMPARE(forward, expected + QList<QWidget *>{expected.first()});

    QList<QWidget *> backward{w.focusWidget()};
    for (int n = 0; n < expected.size(); ++n) {
        key(w, Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(w.focusWidget());
    }
    QCOMPARE(backward, expected + QList<QWidget *>{expected.first()});
}

void TapAndKeysTest::enterAndSpaceClickIconsAndPanelControls_data()
{
    QTest::addColumn<int>("activate");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TapAndKeysTest::enterAndSpaceClickIconsAndPanelControls()
{
    QFETCH(int, activate);
    BoardFixture fixture;
    frmPlonkies w;
    showActive(w);
    QSignalSpy clicks(w.ui().imgInstellen, &toolkit::Control::clicked);
    QSignalSpy presses(w.ui().imgInstellen, &toolkit::Control::mouseDown);

    while (w.focusWidget() != w.ui().imgInstellen)
        key(w, Qt::Key_Tab);
    key(w, activate);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(presses.size(), 1);
    QVERIFY(w.ui().fraInstellen->isVisible());
    QVERIFY(w.ui().fraInstellen2->isVisible());

    // The panels' controls: the big board and the theme, the sound switch,
    // the harder level, "Sluiten".
    while (w.focusWidget() != w.ui().chkGrootBord)
        key(w, Qt::Key_Tab);
    key(w, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), w.ui().cboThema);
    key(w, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), w.ui().chkGeluid);
    key(w, activate);
    QVERIFY(!w.ui().chkGeluid->isChecked());
    key(w, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), w.ui().optNiveau1);
    key(w, Qt::Key_Down);
    QCOMPARE(w.focusWidget(), w.ui().optNiveau2);
    QVERIFY(w.ui().optNiveau2->isChecked());
    key(w, activate);
    QVERIFY(w.ui().optNiveau2->isChecked());
    key(w, Qt::Key_Tab);
    QCOMPARE(w.focusWidget(), w.ui().cmdInstellen);
    key(w, activate);
    QVERIFY(!w.ui().fraInstellen->isVisible());
    QCOMPARE(w.ui().lblBeeld3[0]->y(), w.ui().lblBeeld3[1]->y() - 24); // the harder level's rows
    QCOMPARE(w.focusWidget(), w.ui().imgBeeld1[0]);
}

void TapAndKeysTest::focusMarkShowsOnlyForTheKeyboard()
{
    BoardFixture fixture;
    frmPlonkies w;
    showActive(w);
    toolkit::FocusMark &mark = w.focusMark();
    const QColor markColour = toolkit::FocusMark::color();
    const auto colourAt = [&w](QPoint p) { return w.grab().toImage().pixelColor(p); };
    // A point on the mark's band, just inside card 1's left edge.
    const QPoint onBand = w.ui().imgBeeld1[1]->mapTo(&w, QPoint(1, 60));

    // A child playing with the mouse never sees it.
    QCOMPARE(mark.markedWidget(), nullptr);
    QVERIFY(colourAt(onBand) != markColour);

    key(w, Qt::Key_Down);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[0]);
    key(w, Qt::Key_Down);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld1[1]);
    QCOMPARE(colourAt(onBand), markColour);
    // A thick outline, all round the card, outside the style's focus rectangle.
    const QRect card = w.ui().imgBeeld1[1]->geometry();
    QCOMPARE(colourAt(QPoint(card.center().x(), card.top() + 1)), markColour);
    QCOMPARE(colourAt(QPoint(card.right() - 1, card.center().y())), markColour);
    QCOMPARE(colourAt(QPoint(card.center().x(), card.bottom() - 1)), markColour);
    QVERIFY(colourAt(card.center()) != markColour);

    // The mouse hides it; the next key brings it back where the focus is.
    tap(w, QPoint(1000, 300));
    QCOMPARE(mark.markedWidget(), nullptr);
    QVERIFY(colourAt(onBand) != markColour);
    key(w, Qt::Key_Space);
    QCOMPARE(mark.markedWidget(), w.ui().imgBeeld2[0]);
    QCOMPARE(colourAt(w.ui().imgBeeld2[0]->mapTo(&w, QPoint(1, 60))), markColour);
    // The card in hand keeps its own outline, in a colour of its own.
    const QColor outline = colourAt(onBand);
    QVERIFY(outline != markColour);
    QCOMPARE(outline, w.ui().imgBeeld1[1]->outline());
}

namespace {
// The scan's clock runs twenty times as fast, for as long as the test's board lives.
constexpr double SwitchTimeScale = 0.05;
struct FastScan
{
    FastScan() { toolkit::Timer::setTimeScale(SwitchTimeScale); }
    ~FastScan() { toolkit::Timer::setTimeScale(1.0); }
};
using Kind = spel::Scanner::Kind;
} // namespace

void TapAndKeysTest::pressSwitch(frmPlonkies &w, Qt::Key key)
{
    QTest::keyPress(w.windowHandle(), key);
    // Longer than the bounce on the scan's clock; longer still does no harm.
    QTest::qWait(int(spel::Scanner::ShortestPressMs * 1.5 * toolkit::Timer::timeScale()) + 1);
    QTest::keyRelease(w.windowHandle(), key);
}

void TapAndKeysTest::chooseWithSwitches(frmPlonkies &w, spel::Scanner::Item wanted, QSignalSpy &lit)
{
    const bool oneSwitch = w.scanner().mode() == spel::Scanner::Mode::OneSwitch;
    // A press just after a choice counts for nothing.
    QTest::qWait(int(spel::Scanner::RepeatAfterChoiceMs * 1.2 * toolkit::Timer::timeScale()) + 1);
    for (int steps = 0; w.scanner().highlighted() != wanted || w.scanner().resting(); ++steps) {
        QVERIFY2(steps < 40, "the item is never lit");
        if (oneSwitch && w.scanner().resting())
            pressSwitch(w, Qt::Key_Space); // only starts it again
        else if (oneSwitch)
            QVERIFY(lit.wait(5000));
        else
            pressSwitch(w, Qt::Key_Space);
    }
    // Pressed before the event loop runs again: still lit as the switch goes down.
    pressSwitch(w, oneSwitch ? Qt::Key_Space : Qt::Key_Return);
}

void TapAndKeysTest::roundsPlayedWithSwitches_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<bool>("big");
    QTest::newRow("one switch") << 1 << false;
    QTest::newRow("two switches") << 2 << false;
    QTest::newRow("two switches, groot bord") << 2 << true;
}

// A whole round and the start of the next with Space alone (one switch) or
// Space and Enter (two): the mark where the scan is, a wrong target that
// keeps the card, "terug", and "Nog eens ?".
void TapAndKeysTest::roundsPlayedWithSwitches()
{
    QFETCH(int, switches);
    QFETCH(bool, big);
    BoardFixture fixture;
    FastScan fast;
    pairs::StoredSettings settings;
    settings.switches = switches;
    settings.scanMs = 1000;
    settings.bigBoard = big;
    settings.sound = false; // no name to wait for
    frmPlonkies w(settings);
    GameAudio audio(&w);
    showActive(w);
    QSignalSpy lit(&w, &frmPlonkies::scanLit);
    toolkit::FocusMark &mark = w.focusMark();

    // The top card is lit, in the scan's blue, thicker than the keyboard's mark.
    QCOMPARE(w.scanner().highlighted(), (spel::Scanner::Item{Kind::Card, 0}));
    QCOMPARE(mark.scannedWidget(), w.ui().imgBeeld1[0]);
    QVERIFY(mark.isVisible());
    QVERIFY(mark.scanWidth() >= (big ? 8 * w.layoutScale().factor - 1 : 8));
    const QColor blue = mark.scanColor();

    // A mouse move does not stop the scan.
    QTest::mouseMove(w.windowHandle(), centreIn(w, w.ui().imgBeeld3[1]));
    if (switches == 1)
        QVERIFY(lit.wait(5000));

    // A card, and "terug" puts it back.
    chooseWithSwitches(w, {Kind::Card, 1}, lit);
    QVERIFY(inHand(w, 1));
    QCOMPARE(mark.scannedWidget(), w.ui().imgBeeld2[0]);
    QVERIFY(mark.scanColor() != blue);
    chooseWithSwitches(w, {Kind::Back, 1}, lit);
    QCOMPARE(w.pickedCard(), -1);
    QCOMPARE(mark.scannedWidget(), w.ui().imgBeeld1[0]);
    QCOMPARE(mark.scanColor(), blue);

    // A wrong target keeps the card in hand and lights the targets again.
    chooseWithSwitches(w, {Kind::Card, 2}, lit);
    const int wrong = (matchingTarget(w, 2) + 1) % 4;
    chooseWithSwitches(w, {Kind::Target, wrong}, lit);
    QVERIFY(inHand(w, 2));
    QVERIFY(w.ui().imgBeeld2[wrong]->picture().isNull());
    QCOMPARE(w.scanner().highlighted(), (spel::Scanner::Item{Kind::Target, 0}));

    for (int card : {2, 0, 3, 1}) {
        if (card != 2)
            chooseWithSwitches(w, {Kind::Card, card}, lit);
        QVERIFY(inHand(w, card));
        chooseWithSwitches(w, {Kind::Target, matchingTarget(w, card)}, lit);
        verifyFilled(w, card);
        QCOMPARE(w.pickedCard(), -1);
    }
    QCOMPARE(w.oefening().txtTotaal(), QString("4"));
    // "Nog eens ?" alone, and it deals the next round, lit from its top card.
    QCOMPARE(w.scanner().items().size(), 1);
    QCOMPARE(mark.scannedWidget(), w.ui().cmdOpnieuw);
    chooseWithSwitches(w, {Kind::Again, -1}, lit);
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    QCOMPARE(mark.scannedWidget(), w.ui().imgBeeld1[0]);
    chooseWithSwitches(w, {Kind::Card, 3}, lit);
    chooseWithSwitches(w, {Kind::Target, matchingTarget(w, 3)}, lit);
    verifyFilled(w, 3);

    // The mouse still plays: a tap picks a card up, and the scan follows it to the targets.
    tap(w, centreIn(w, w.ui().imgBeeld1[0]));
    QVERIFY(inHand(w, 0));
    QTRY_COMPARE(w.scanner().highlighted().kind, Kind::Target);
    QCOMPARE(mark.scannedWidget(), w.ui().imgBeeld2[w.scanner().items().first().index]);
    QVERIFY(mark.isVisible());
}

// With the sounds on, each item lit is said: a card's name, over a target the
// partner's it stands under.
void TapAndKeysTest::switchesSayWhatIsLit()
{
    BoardFixture fixture;
    FastScan fast;
    pairs::StoredSettings settings;
    settings.switches = 2;
    frmPlonkies w(settings);
    GameAudio audio(&w);
    showActive(w);
    QSignalSpy said(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    QSignalSpy lit(&w, &frmPlonkies::scanLit);
    chooseWithSwitches(w, {Kind::Card, 2}, lit);
    QVERIFY(inHand(w, 2));
    QTest::qWait(int(spel::Scanner::RepeatAfterChoiceMs * 1.2 * SwitchTimeScale) + 1);
    pressSwitch(w, Qt::Key_Space);
    QCOMPARE(w.scanner().highlighted(), (spel::Scanner::Item{Kind::Target, 1}));
    QStringList texts;
    for (const QList<QVariant> &call : std::as_const(said))
        texts << call.at(0).toString();
    const spel::Oefening &o = w.oefening();
    QCOMPARE(texts, QStringList({o.BronNaam(1), o.BronNaam(2), o.BronNaam(2), w.ui().lblBeeld3[0]->caption(),
                                 w.ui().lblBeeld3[1]->caption()}));
}

QTEST_MAIN(TapAndKeysTest)
#include "tst_tapandkeys.moc"
