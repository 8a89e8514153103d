// The set-up of an exercise and the settings panels that start a new one.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"

#include <QtTest>

using namespace board;

// Drives a real board window with synthetic clicks and drags and checks what a set-up of an
// exercise wipes and what it must leave alone. Each test makes a BoardFixture first and the window
// after it, so the window is destroyed before the fixture, and shows the window before looking at
// it. A set-up comes from creating the window, from closing the settings panels or from clicking
// cmdOpnieuw. Afterwards verifyFresh looks for leftovers of the exercise before, while tops reads
// the label heights, which differ between the two levels.
class SetupTest : public QObject
{
    Q_OBJECT
private slots:
    void freshBoardAfterEverySetUp_data();
    void freshBoardAfterEverySetUp();
    void nameRowsFollowTheLevel();
    void levelChangeWaitsForTheNextSetUp();
    void nogEensLeavesPanelsOpen();
    void openingPanelsKeepsTheExercise();

private:
    static void verifyFresh(frmPlonkies &w);
    static QList<int> tops(const std::array<toolkit::Label *, 4> &labels);
};

// Result j is the height of label j, so a comparison also catches a shift applied to the wrong
// label.
QList<int> SetupTest::tops(const std::array<toolkit::Label *, 4> &labels)
{
    QList<int> result;
    for (toolkit::Label *label : labels)
        result << label->y();
    return result;
}

// Needs a shown window, because isVisible() is false for a child of a hidden one. A failing check
// returns from this helper only: the test is marked as failed, but the caller goes on with its
// next line.
void SetupTest::verifyFresh(frmPlonkies &w)
{
    for (int i = 0; i < 4; ++i) {
        QVERIFY(w.ui().shpPunt[i]->isVisible());
        // A right drop puts a picture in imgBeeld2 at its target, so an empty place here shows
        // that the exercise before was cleared.
        QVERIFY(w.ui().imgBeeld2[i]->picture().isNull());
        QVERIFY(!w.ui().lblBeeld2[i]->isVisible());
        QCOMPARE(w.oefening().txtBeeld1(i), QString("0"));
        QVERIFY(!w.ui().imgBeeld1[i]->picture().isNull());
        QVERIFY(!w.ui().imgBeeld3[i]->picture().isNull());
        QVERIFY(w.ui().lblBeeld3[i]->caption() != QLatin1String("tandenborstel"));
        QVERIFY(w.ui().lblBeeld2[i]->caption() != QLatin1String("tandenborstel"));
    }
    QCOMPARE(w.oefening().txtTotaal(), QString("0"));
    QCOMPARE(w.oefening().txtKeuze(), QString("0"));
    QCOMPARE(w.oefening().txtKeuze2(), QString("0"));
    QCOMPARE(w.ui().lblTotaal->caption(), QString());
    // isHidden() looks at the widget's own state, so it can't pass merely because a parent is
    // hidden.
    QVERIFY(w.ui().imgGoed->isHidden());
    QVERIFY(w.ui().cmdOpnieuw->isHidden());
    QVERIFY(w.ui().imgDrag->picture().isNull());
}

// The row's text also picks the branch in the test: anything but "creation" and "Sluiten" ends in
// a click on cmdOpnieuw.
void SetupTest::freshBoardAfterEverySetUp_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("creation") << "creation";
    QTest::newRow("Sluiten") << "Sluiten";
    QTest::newRow("Nog eens ?") << "Nog eens ?";
}

void SetupTest::freshBoardAfterEverySetUp()
{
    QFETCH(QString, trigger);
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    // The creation row goes straight to the checks. The others first finish an exercise, so that
    // there are a total of 4 and filled places to wipe.
    if (trigger != "creation") {
        completeExercise(w);
        QCOMPARE(w.oefening().txtTotaal(), QString("4"));
        QVERIFY(w.ui().cmdOpnieuw->isVisible());
        if (trigger == "Sluiten") {
            QTest::mouseClick(w.ui().imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
            QVERIFY(w.ui().fraInstellen->isVisible());
            QTest::mouseClick(w.ui().cmdInstellen, Qt::LeftButton);
            QVERIFY(w.ui().fraInstellen->isHidden());
            QVERIFY(w.ui().fraInstellen2->isHidden());
        } else {
            QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
        }
    }
    verifyFresh(w);
    QVERIFY(fixture.fatalMessages.isEmpty());
}

// Goes from level 1 to level 2 and back, since the way back must also undo the shifted rows.
void SetupTest::nameRowsFollowTheLevel()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    const QList<int> straightPartners{136, 136, 136, 136};
    const QList<int> straightCards{424, 424, 424, 424};
    QCOMPARE(tops(w.ui().lblBeeld3), straightPartners);
    QCOMPARE(tops(w.ui().lblBeeld2), straightCards);

    QTest::mouseClick(w.ui().imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(w.ui().optNiveau2, Qt::LeftButton, {}, QPoint(10, 16));
    QVERIFY(w.ui().optNiveau2->isChecked());
    QVERIFY(!w.ui().optNiveau1->isChecked());
    QTest::mouseClick(w.ui().cmdInstellen, Qt::LeftButton);
    // At level 2 labels 0 and 2 of the upper row rise by 24 px, while labels 1 and 3 of the lower
    // row drop by 24 px.
    QCOMPARE(tops(w.ui().lblBeeld3), QList<int>({112, 136, 112, 136}));
    QCOMPARE(tops(w.ui().lblBeeld2), QList<int>({424, 448, 424, 448}));
    // Level 2 takes its own names and pictures from the same lines.
    for (int j = 0; j < 4; ++j) {
        QVERIFY2(w.ui().lblBeeld3[j]->caption().size() >= 3, qPrintable(w.ui().lblBeeld3[j]->caption()));
        // The slash before the group keeps the levels apart: "/aa3.svg" fails the level 1 pattern
        // and "/a3.svg" fails this one.
        QVERIFY(w.ui().imgBeeld3[j]->picture().path().contains(QRegularExpression("/(aa|bb)\\d+\\.svg$")));
    }

    QTest::mouseClick(w.ui().imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(w.ui().optNiveau1, Qt::LeftButton, {}, QPoint(10, 16));
    QTest::mouseClick(w.ui().cmdInstellen, Qt::LeftButton);
    QCOMPARE(tops(w.ui().lblBeeld3), straightPartners);
    QCOMPARE(tops(w.ui().lblBeeld2), straightCards);
    for (int j = 0; j < 4; ++j)
        QVERIFY(w.ui().imgBeeld3[j]->picture().path().contains(QRegularExpression("/(a|b)\\d+\\.svg$")));
}

void SetupTest::levelChangeWaitsForTheNextSetUp()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    // The picture paths in card order stand for the deal; a new set-up in between would show as a
    // difference.
    QStringList cards;
    for (toolkit::Image *card : w.ui().imgBeeld1)
        cards << card->picture().path();

    w.imgInstellen_Click();
    QTest::mouseClick(w.ui().optNiveau2, Qt::LeftButton, {}, QPoint(10, 16));
    QTest::mouseClick(w.ui().chkGeluid, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!w.ui().chkGeluid->isChecked());
    QStringList after;
    for (toolkit::Image *card : w.ui().imgBeeld1)
        after << card->picture().path();
    QCOMPARE(after, cards);
    QCOMPARE(tops(w.ui().lblBeeld3), QList<int>({136, 136, 136, 136}));

    // The panels are still open here, so the new level is taken up by the set-up of cmdOpnieuw and
    // not by closing them.
    completeExercise(w);
    QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
    QCOMPARE(tops(w.ui().lblBeeld3), QList<int>({112, 136, 112, 136}));
    for (toolkit::Image *card : w.ui().imgBeeld1)
        QVERIFY(card->picture().path().contains(QRegularExpression("/(aa|bb)\\d+\\.svg$")));
    // The set-up leaves the settings alone.
    QVERIFY(w.ui().optNiveau2->isChecked());
    QVERIFY(!w.ui().chkGeluid->isChecked());
}

void SetupTest::nogEensLeavesPanelsOpen()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    w.imgInstellen_Click();
    // The cards are partly under the open panels; drop on the uncovered parts.
    for (int i = 0; i < 4; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    // Unlike cmdInstellen, which hides both panels, this way to a set-up leaves them open. Widgets
    // covered by a panel still count as visible, so verifyFresh holds here too.
    QTest::mouseClick(w.ui().cmdOpnieuw, Qt::LeftButton);
    QVERIFY(w.ui().fraInstellen->isVisible());
    QVERIFY(w.ui().fraInstellen2->isVisible());
    verifyFresh(w);
}

void SetupTest::openingPanelsKeepsTheExercise()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    // Two right drops of four give a half-way state that a set-up would put back to "0".
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    dragCardTo(w, 1, centreIn(w, w.ui().shpPunt[matchingTarget(w, 1)]));
    QCOMPARE(w.oefening().txtTotaal(), QString("2"));
    QTest::mouseClick(w.ui().imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    // The second click comes while the panels are open, and must neither close them nor start a
    // new exercise.
    QTest::mouseClick(w.ui().imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(w.ui().fraInstellen->isVisible());
    QCOMPARE(w.oefening().txtTotaal(), QString("2"));
    QVERIFY(!w.ui().imgBeeld2[matchingTarget(w, 0)]->picture().isNull());
    QVERIFY(!w.ui().imgBeeld2[matchingTarget(w, 1)]->picture().isNull());
}

QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
