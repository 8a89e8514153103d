// The main window's controls at their places, and which control the pointer
// reaches where controls overlap.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"

#include <QtTest>

using namespace board;

// Pins down the main window's layout: the controls' rectangles, the control that wins where
// several overlap, the drawn border and colours, and the state at the start. Each test builds a
// BoardFixture and then a fresh frmPlonkies, in that order, so the window is destroyed before the
// fixture. The table tests name controls by strings, which control() turns into widgets of the
// window at hand. The rectangles in controlPlaces_data also explain the points in
// pointerReachesFrontControl_data, so moving a control can call for changes in both tables.
class LayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void controlPlaces_data();
    void controlPlaces();
    void pointerReachesFrontControl_data();
    void pointerReachesFrontControl();
    void boardBorderAndBackground();
    void startsWithPanelsHiddenAndSettings();
    void opensOverTheWholeScreen();

private:
    static QWidget *control(frmPlonkies &w, const QString &name);
};

// Looks a name up among the controls of this one window. The map is rebuilt at each call because
// its pointers belong to w and die with it. A name that is not a key gives nullptr.
QWidget *LayoutTest::control(frmPlonkies &w, const QString &name)
{
    QMap<QString, QWidget *> all{{"Shape2", w.ui().Shape2},
                                 {"imgDrag", w.ui().imgDrag},
                                 {"Shape1", w.ui().Shape1},
                                 {"Picture1", w.ui().Picture1},
                                 {"imgOgen", w.ui().imgOgen},
                                 {"Label1", w.ui().Label1},
                                 {"Label2", w.ui().Label2},
                                 {"lblTotaal", w.ui().lblTotaal},
                                 {"imgGoed", w.ui().imgGoed},
                                 {"cmdOpnieuw", w.ui().cmdOpnieuw},
                                 {"shp1", w.ui().shp1},
                                 {"imgInfo", w.ui().imgInfo},
                                 {"imgMuziek", w.ui().imgMuziek},
                                 {"musicOff", w.ui().musicOff},
                                 {"imgMuziek2", w.ui().imgMuziek2},
                                 {"imgHelp", w.ui().imgHelp},
                                 {"imgInstellen", w.ui().imgInstellen},
                                 {"imgSluiten", w.ui().imgSluiten},
                                 {"fraInstellen", w.ui().fraInstellen},
                                 {"optNiveau1", w.ui().optNiveau1},
                                 {"optNiveau2", w.ui().optNiveau2},
                                 {"fraMore", w.ui().fraMore},
                                 {"lblSchakelaar", w.ui().lblSchakelaar},
                                 {"cboSchakelaar", w.ui().cboSchakelaar},
                                 {"lblSnelheid", w.ui().lblSnelheid},
                                 {"cboSnelheid", w.ui().cboSnelheid},
                                 {"chkGrootBord", w.ui().chkGrootBord},
                                 {"lblThema", w.ui().lblThema},
                                 {"cboThema", w.ui().cboThema},
                                 {"cmdInstellen", w.ui().cmdInstellen},
                                 {"fraInstellen2", w.ui().fraInstellen2},
                                 {"chkGeluid", w.ui().chkGeluid},
                                 {"fraMuziek", w.ui().fraMuziek},
                                 {"cmdMuziekKeuze", w.ui().cmdMuziekKeuze},
                                 {"curPijl", w.ui().curPijl},
                                 {"curHand", w.ui().curHand}};
    // Members of an array get their index in brackets, as in imgBeeld1(2), and the tables must
    // write the names in exactly this form. The bounds 4, 2 and 7 must not exceed the arrays they
    // walk.
    for (int i = 0; i < 4; ++i) {
        all.insert(QString("imgBeeld1(%1)").arg(i), w.ui().imgBeeld1[i]);
        all.insert(QString("lblBeeld3(%1)").arg(i), w.ui().lblBeeld3[i]);
        all.insert(QString("imgBeeld3(%1)").arg(i), w.ui().imgBeeld3[i]);
        all.insert(QString("imgBeeld2(%1)").arg(i), w.ui().imgBeeld2[i]);
        all.insert(QString("shpPunt(%1)").arg(i), w.ui().shpPunt[i]);
        all.insert(QString("lblBeeld2(%1)").arg(i), w.ui().lblBeeld2[i]);
        all.insert(QString("Image1(%1)").arg(i), w.ui().Image1[i]);
    }
    for (int i = 0; i < 2; ++i)
        all.insert(QString("Pupil(%1)").arg(i), w.ui().Pupil[i]);
    for (int i = 0; i < 7; ++i)
        all.insert(QString("optMuziek(%1)").arg(i), w.ui().optMuziek[i]);
    return all.value(name);
}

void LayoutTest::controlPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels"); // in its container, after the first set-up at level 1

    // Rectangles are left, top, width, height. The cards are 119 high at steps of 120, so the
    // first fills rows 8 to 126 and the next starts at 128. Steps are not even everywhere: the
    // labels lblBeeld3 stand at 264, 392, 528 and 648, but lblBeeld2 at 264, 392, 520 and 648, so
    // a loop with one step would not reproduce this table.
    const QList<QPair<const char *, QRect>> rows{
        {"Shape2", {24, 0, 137, 497}},
        {"imgBeeld1(0)", {32, 8, 119, 119}},
        {"imgBeeld1(1)", {32, 128, 119, 119}},
        {"imgBeeld1(2)", {32, 248, 119, 119}},
        {"imgBeeld1(3)", {32, 368, 119, 119}},
        {"imgDrag", {192, 248, 48, 48}},
        {"Shape1", {192, 248, 49, 49}},
        {"Picture1", {176, 192, 97, 49}},
        {"Pupil(0)", {8, 16, 25, 25}},
        {"Pupil(1)", {56, 16, 25, 25}},
        {"imgOgen", {0, 0, 97, 49}},
        {"Image1(0)", {640, 624, 97, 49}},
        {"Image1(1)", {640, 608, 97, 49}},
        {"Image1(2)", {640, 632, 97, 49}},
        {"Image1(3)", {640, 672, 97, 49}},
        {"lblBeeld3(0)", {264, 136, 148, 24}},
        {"lblBeeld3(1)", {392, 136, 148, 24}},
        {"lblBeeld3(2)", {528, 136, 148, 24}},
        {"lblBeeld3(3)", {648, 136, 148, 24}},
        {"imgBeeld3(0)", {280, 168, 119, 119}},
        {"imgBeeld3(1)", {408, 168, 119, 119}},
        {"imgBeeld3(2)", {536, 168, 119, 119}},
        {"imgBeeld3(3)", {664, 168, 119, 119}},
        {"imgBeeld2(0)", {280, 296, 119, 119}},
        {"imgBeeld2(1)", {408, 296, 119, 119}},
        {"imgBeeld2(2)", {536, 296, 119, 119}},
        {"imgBeeld2(3)", {664, 296, 119, 119}},
        {"shpPunt(0)", {320, 336, 41, 41}},
        {"shpPunt(1)", {448, 336, 41, 41}},
        {"shpPunt(2)", {576, 336, 41, 41}},
        {"shpPunt(3)", {704, 336, 41, 41}},
        {"lblBeeld2(0)", {264, 424, 148, 24}},
        {"lblBeeld2(1)", {392, 424, 148, 24}},
        {"lblBeeld2(2)", {520, 424, 148, 24}},
        {"lblBeeld2(3)", {648, 424, 148, 24}},
        {"Label1", {200, 16, 564, 24}},
        {"Label2", {208, 40, 564, 32}},
        {"lblTotaal", {400, 504, 161, 41}},
        {"imgGoed", {352, 496, 40, 40}},
        {"cmdOpnieuw", {576, 504, 153, 49}},
        {"shp1", {24, 496, 297, 57}},
        {"imgInfo", {32, 504, 42, 42}},
        {"imgMuziek", {80, 504, 42, 42}},
        {"musicOff", {20, 20, 22, 22}},
        {"imgMuziek2", {128, 504, 42, 42}},
        {"imgHelp", {176, 504, 42, 42}},
        {"imgInstellen", {224, 504, 42, 42}},
        {"imgSluiten", {272, 504, 42, 42}},
        {"fraInstellen", {96, 360, 225, 129}},
        {"optNiveau1", {16, 24, 161, 33}},
        // Grown upward by two rows of 32 pixels for the switches.
        {"fraMore", {96, 121, 225, 184}},
        {"lblSchakelaar", {16, 28, 93, 20}},
        {"cboSchakelaar", {109, 24, 110, 29}},
        {"lblSnelheid", {16, 60, 93, 20}},
        {"cboSnelheid", {109, 56, 110, 29}},
        {"chkGrootBord", {16, 88, 169, 33}},
        {"lblThema", {16, 124, 193, 20}},
        {"cboThema", {4, 144, 215, 33}},
        {"optNiveau2", {16, 56, 161, 33}},
        {"cmdInstellen", {64, 88, 73, 33}},
        {"fraInstellen2", {96, 304, 225, 57}},
        {"chkGeluid", {16, 32, 169, 17}},
        {"fraMuziek", {72, 256, 153, 233}},
        {"optMuziek(0)", {8, 24, 129, 23}},
        {"optMuziek(1)", {8, 48, 121, 23}},
        {"optMuziek(2)", {8, 72, 129, 23}},
        {"optMuziek(3)", {8, 96, 121, 23}},
        {"optMuziek(4)", {8, 120, 121, 23}},
        {"optMuziek(5)", {8, 144, 121, 23}},
        {"optMuziek(6)", {8, 168, 121, 23}},
        {"cmdMuziekKeuze", {48, 200, 57, 25}},
        {"curPijl", {104, 624, 32, 32}},
        {"curHand", {96, 584, 32, 32}},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString(row.first) << row.second;
}

void LayoutTest::controlPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    BoardFixture fixture;
    frmPlonkies w;
    QWidget *c = control(w, name);
    // Stops here for a name missing from the map, before the null pointer is used below.
    QVERIFY2(c, qPrintable(name));
    // Cursor holders take their picture's size, like any image that is not stretched.
    QCOMPARE(c->geometry(), pixels);
}

void LayoutTest::pointerReachesFrontControl_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("panelsOpen");
    QTest::addColumn<QString>("expected"); // "" is the window's own background

    QTest::newRow("card over yellow column") << QPoint(91, 67) << false << "imgBeeld1(0)";
    // Shape2 fills x 24 to 160 and the cards start at 32, so x 27 lies on the shape alone, which
    // is expected to let the pointer through.
    QTest::newRow("yellow column beside the cards") << QPoint(27, 250) << false << "";
    QTest::newRow("red dot passes to its target") << QPoint(340, 356) << false << "imgBeeld2(0)";
    // shpPunt(3) begins at (704, 336), so this is its second pixel row. imgBeeld2(3) beneath spans
    // x 664 to 782 and y 296 to 414 and has to be the one reached.
    QTest::newRow("red dot edge passes to its target") << QPoint(722, 337) << false << "imgBeeld2(3)";
    QTest::newRow("eyes box is background") << QPoint(200, 210) << false << "";
    // Pupil(0) is placed inside Picture1, so the offsets add up: 176 + 8 and 192 + 16 give the
    // corner (184, 208), and with a size of 25 its middle is (196, 220).
    QTest::newRow("pupil is background") << QPoint(196, 220) << false << "";
    QTest::newRow("preview over its square") << QPoint(210, 260) << false << "imgDrag";
    QTest::newRow("icon over toolbar strip") << QPoint(50, 520) << false << "imgInfo";
    QTest::newRow("toolbar strip between icons") << QPoint(77, 520) << false << "";
    QTest::newRow("border line") << QPoint(800, 200) << false << "";
    QTest::newRow("closed panels leave the card") << QPoint(100, 400) << false << "imgBeeld1(3)";
    // The same point as in the row before, now with the panels open. It lies in imgBeeld1(3),
    // fraInstellen and fraMuziek at once, and the last must win.
    QTest::newRow("music panel over a card") << QPoint(100, 400) << true << "fraMuziek";
    QTest::newRow("music panel over settings panel") << QPoint(200, 420) << true << "fraMuziek";
    QTest::newRow("settings panel over a target") << QPoint(300, 400) << true << "fraInstellen";
    QTest::newRow("settings panel over sounds panel") << QPoint(260, 361) << true << "fraInstellen";
    QTest::newRow("sounds panel over a target") << QPoint(300, 320) << true << "fraInstellen2";
    // fraMore covers y 121 to 304 (121 + 184 - 1) and fraInstellen2 starts at 304, so this is the
    // single pixel row they share. Changing the top or height of either moves it.
    QTest::newRow("sounds panel over the panel above") << QPoint(260, 304) << true << "fraInstellen2";
    QTest::newRow("panel above over the eyes") << QPoint(200, 210) << true << "fraMore";
    // Between the rows of the switches.
    QTest::newRow("panel above over a card") << QPoint(120, 173) << true << "fraMore";
    // fraInstellen ends at x 320 (96 + 225 - 1) while imgBeeld2(0) reaches 398, so x 340 is on the
    // part left uncovered.
    QTest::newRow("target beside the settings panel") << QPoint(340, 395) << true << "imgBeeld2(0)";
    QTest::newRow("partner beside the panel above") << QPoint(340, 200) << true << "imgBeeld3(0)";
}

void LayoutTest::pointerReachesFrontControl()
{
    QFETCH(QPoint, point);
    QFETCH(bool, panelsOpen);
    QFETCH(QString, expected);
    BoardFixture fixture;
    frmPlonkies w;
    if (panelsOpen) {
        // The rows need four panels open together: this handler is relied on for fraInstellen,
        // fraInstellen2 and fraMore, and fraMuziek is shown directly.
        w.imgInstellen_Click();
        w.ui().fraMuziek->show();
    }
    toolkit::Control *reached = w.drag().controlAt(point);
    // Background is nullptr, and so is the answer of control() for an unknown name, so the
    // expected names have to be spelled as its keys.
    QCOMPARE(static_cast<QWidget *>(reached), expected.isEmpty() ? nullptr : control(w, expected));
}

void LayoutTest::boardBorderAndBackground()
{
    BoardFixture fixture;
    frmPlonkies w;
    // Larger than the board, which leaves ground to the right of and below the border to sample.
    // grab() draws the window without showing it; image and window coordinates agree while the
    // device pixel ratio is 1.
    w.resize(1000, 700);
    const QImage shot = w.grab().toImage();
    const QColor background(0xE0, 0xE0, 0xE0);
    QCOMPARE(shot.pixelColor(900, 300), background);
    QCOMPARE(shot.pixelColor(400, 650), background);
    // Each line is sampled on it and just past it: the right one at x 800 and 803, the lower one
    // at y 560 and 563. A line that has moved outward or grown too thick fails the second sample.
    QCOMPARE(shot.pixelColor(800, 300), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(500, 560), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(803, 300), background);
    QCOMPARE(shot.pixelColor(500, 563), background);
    // The red dot and the yellow column show.
    QCOMPARE(shot.pixelColor(340, 356), QColor(0xFF, 0x00, 0x00));
    QCOMPARE(shot.pixelColor(27, 250), QColor(0xFF, 0xFF, 0xC0));
}

void LayoutTest::startsWithPanelsHiddenAndSettings()
{
    BoardFixture fixture;
    frmPlonkies w;
    // isHidden is asked because the window itself is not shown: isVisible would be false for every
    // control in it, while isHidden is true only for those hidden on their own account.
    QVERIFY(w.ui().fraInstellen->isHidden());
    QVERIFY(w.ui().fraInstellen2->isHidden());
    QVERIFY(w.ui().fraMuziek->isHidden());
    QVERIFY(w.ui().optNiveau1->isChecked());
    QVERIFY(!w.ui().optNiveau2->isChecked());
    QVERIFY(w.ui().chkGeluid->isChecked());
    // Radio buttons may all be off until one is first chosen, and that is the state wanted here,
    // unlike the level, where optNiveau1 starts checked.
    for (QRadioButton *option : w.ui().optMuziek)
        QVERIFY(!option->isChecked());
    QCOMPARE(w.caption(), QString("  PLONKIES"));
    QCOMPARE(w.ui().imgSluiten->toolTip(), QString("AFSLUITEN"));
    QCOMPARE(w.ui().imgMuziek2->toolTip(), QString("ACHTERGRONDMUZIEK : maak je keuze"));
    QVERIFY(w.ui().imgMuziek->picture() != w.ui().imgMuziek2->picture());
}

void LayoutTest::opensOverTheWholeScreen()
{
    BoardFixture fixture;
    frmPlonkies w;
    w.showBoard();
    // Showing a window returns before the windowing system has put it up, so the geometry is
    // compared only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // No window manager here: the window itself covers the screen and can't be resized.
    QCOMPARE(w.frameGeometry(), w.screen()->availableGeometry());
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
    // The window manager's close button asks for the exit; the window stays.
    QSignalSpy exit(&w, &frmPlonkies::exitRequested);
    // The spy is attached after the window has opened, so it counts the signal of this close
    // alone. close() sends a close event, and the window stays visible only if that event is
    // ignored.
    w.close();
    QCOMPARE(exit.size(), 1);
    QVERIFY(w.isVisible());
    // The board keeps its place whatever the window's size.
    QCOMPARE(w.ui().imgBeeld2[3]->geometry(), QRect(664, 296, 119, 119));
}

// Widgets need a QApplication, which QTEST_MAIN creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
