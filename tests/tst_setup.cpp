// The set-up of an exercise and the settings panels that start a new one.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/Buttons.h"
#include "toolkit/Frame.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Shape.h"

#include <QtTest>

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

QList<int> SetupTest::tops(const std::array<toolkit::Label *, 4> &labels)
{
    QList<int> result;
    for (toolkit::Label *label : labels)
        result << label->y();
    return result;
}

void SetupTest::verifyFresh(frmPlonkies &w)
{
    for (int i = 0; i < 4; ++i) {
        QVERIFY(w.shpPunt[i]->isVisible());
        QVERIFY(w.imgBeeld2[i]->picture().isNull());
        QVERIFY(!w.lblBeeld2[i]->isVisible());
        QCOMPARE(w.txtBeeld1[i], QString("0"));
        QVERIFY(!w.imgBeeld1[i]->picture().isNull());
        QVERIFY(!w.imgBeeld3[i]->picture().isNull());
        QVERIFY(w.lblBeeld3[i]->caption() != QLatin1String("tandenborstel"));
        QVERIFY(w.lblBeeld2[i]->caption() != QLatin1String("tandenborstel"));
    }
    QCOMPARE(w.txtTotaal, QString("0"));
    QCOMPARE(w.txtKeuze, QString("0"));
    QCOMPARE(w.txtKeuze2, QString("0"));
    QCOMPARE(w.lblTotaal->caption(), QString());
    QVERIFY(w.imgGoed->isHidden());
    QVERIFY(w.cmdOpnieuw->isHidden());
    QVERIFY(w.imgDrag->picture().isNull());
}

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
    if (trigger != "creation") {
        completeExercise(w);
        QCOMPARE(w.txtTotaal, QString("4"));
        QVERIFY(w.cmdOpnieuw->isVisible());
        if (trigger == "Sluiten") {
            QTest::mouseClick(w.imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
            QVERIFY(w.fraInstellen->isVisible());
            QTest::mouseClick(w.cmdInstellen, Qt::LeftButton);
            QVERIFY(w.fraInstellen->isHidden());
            QVERIFY(w.fraInstellen2->isHidden());
        } else {
            QTest::mouseClick(w.cmdOpnieuw, Qt::LeftButton);
        }
    }
    verifyFresh(w);
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void SetupTest::nameRowsFollowTheLevel()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    const QList<int> straightPartners{136, 136, 136, 136};
    const QList<int> straightCards{424, 424, 424, 424};
    QCOMPARE(tops(w.lblBeeld3), straightPartners);
    QCOMPARE(tops(w.lblBeeld2), straightCards);

    QTest::mouseClick(w.imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(w.optNiveau2, Qt::LeftButton, {}, QPoint(10, 16));
    QVERIFY(w.optNiveau2->isChecked());
    QVERIFY(!w.optNiveau1->isChecked());
    QTest::mouseClick(w.cmdInstellen, Qt::LeftButton);
    QCOMPARE(tops(w.lblBeeld3), QList<int>({112, 136, 112, 136}));
    QCOMPARE(tops(w.lblBeeld2), QList<int>({424, 448, 424, 448}));
    // Level 2 takes its own names and pictures from the same lines.
    for (int j = 0; j < 4; ++j) {
        QVERIFY2(w.lblBeeld3[j]->caption().size() >= 3, qPrintable(w.lblBeeld3[j]->caption()));
        QVERIFY(w.imgBeeld3[j]->picture().path().contains(QRegularExpression("/(aa|bb)\\d+\\.svg$")));
    }

    QTest::mouseClick(w.imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(w.optNiveau1, Qt::LeftButton, {}, QPoint(10, 16));
    QTest::mouseClick(w.cmdInstellen, Qt::LeftButton);
    QCOMPARE(tops(w.lblBeeld3), straightPartners);
    QCOMPARE(tops(w.lblBeeld2), straightCards);
    for (int j = 0; j < 4; ++j)
        QVERIFY(w.imgBeeld3[j]->picture().path().contains(QRegularExpression("/(a|b)\\d+\\.svg$")));
}

void SetupTest::levelChangeWaitsForTheNextSetUp()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    QStringList cards;
    for (toolkit::Image *card : w.imgBeeld1)
        cards << card->picture().path();

    w.imgInstellen_Click();
    QTest::mouseClick(w.optNiveau2, Qt::LeftButton, {}, QPoint(10, 16));
    QTest::mouseClick(w.chkGeluid, Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(!w.chkGeluid->isChecked());
    QStringList after;
    for (toolkit::Image *card : w.imgBeeld1)
        after << card->picture().path();
    QCOMPARE(after, cards);
    QCOMPARE(tops(w.lblBeeld3), QList<int>({136, 136, 136, 136}));

    completeExercise(w);
    QTest::mouseClick(w.cmdOpnieuw, Qt::LeftButton);
    QCOMPARE(tops(w.lblBeeld3), QList<int>({112, 136, 112, 136}));
    for (toolkit::Image *card : w.imgBeeld1)
        QVERIFY(card->picture().path().contains(QRegularExpression("/(aa|bb)\\d+\\.svg$")));
    // The set-up leaves the settings alone.
    QVERIFY(w.optNiveau2->isChecked());
    QVERIFY(!w.chkGeluid->isChecked());
}

void SetupTest::nogEensLeavesPanelsOpen()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    w.imgInstellen_Click();
    // The cards are partly under the open panels; drop on the uncovered parts.
    for (int i = 0; i < 4; ++i)
        dragCardTo(w, i, centreIn(w, w.shpPunt[matchingTarget(w, i)]));
    QVERIFY(w.cmdOpnieuw->isVisible());
    QTest::mouseClick(w.cmdOpnieuw, Qt::LeftButton);
    QVERIFY(w.fraInstellen->isVisible());
    QVERIFY(w.fraInstellen2->isVisible());
    verifyFresh(w);
}

void SetupTest::openingPanelsKeepsTheExercise()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    dragCardTo(w, 0, centreIn(w, w.shpPunt[matchingTarget(w, 0)]));
    dragCardTo(w, 1, centreIn(w, w.shpPunt[matchingTarget(w, 1)]));
    QCOMPARE(w.txtTotaal, QString("2"));
    QTest::mouseClick(w.imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(w.imgInstellen, Qt::LeftButton, {}, QPoint(20, 20));
    QVERIFY(w.fraInstellen->isVisible());
    QCOMPARE(w.txtTotaal, QString("2"));
    QVERIFY(!w.imgBeeld2[matchingTarget(w, 0)]->picture().isNull());
    QVERIFY(!w.imgBeeld2[matchingTarget(w, 1)]->picture().isNull());
}

QTEST_MAIN(SetupTest)
#include "tst_setup.moc"
