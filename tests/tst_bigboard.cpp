// "groot bord": the board scaled by one factor to fill the window, centred, at
// the screen size this run's platform reports (the test runs at two). Drags,
// taps and the keyboard's mark work on what the child sees there; switched
// off again, every control is back at its own pixels.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Drag.h"
#include "toolkit/controls/FocusMark.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/Timer.h"

#include <QLabel>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QtTest>

using namespace board;

namespace {

// The scale the board should have on this screen, worked out from the design:
// 12000 x 8400 twips are 800 x 560 pixels.
struct Expected
{
    double factor = 1;
    QPoint origin;

    explicit Expected(QSize client)
    {
        factor = std::min(client.width() / 800.0, client.height() / 560.0);
        const QSize drawn(qRound(800 * factor), qRound(560 * factor));
        origin = QPoint((client.width() - drawn.width()) / 2, (client.height() - drawn.height()) / 2);
    }
    // A point of the board as designed (in its pixels), where the window shows it.
    QPoint at(QPointF designed) const { return origin + (designed * factor).toPoint(); }
    QRect board() const { return {origin, QSize(qRound(800 * factor), qRound(560 * factor))}; }
};

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

pairs::StoredSettings bigBoard()
{
    pairs::StoredSettings settings;
    settings.bigBoard = true;
    return settings;
}

void showBig(frmPlonkies &w)
{
    w.showBoard();
    if (!QTest::qWaitForWindowExposed(&w))
        qFatal("the main window did not show");
    // The pupils and the blink change nothing a test here looks at.
    for (toolkit::Timer *timer : {w.ui().tmrOgen1, w.ui().tmrOgen2, w.ui().tmrTitel})
        timer->setEnabled(false);
}

// The middle of target j and of card i as designed: the layout's twips / 15.
QPointF designedTarget(int j)
{
    return QPointF(4200 + 1920 * j + 1785 / 2.0, 4440 + 1785 / 2.0) / 15;
}

QPointF designedCard(int i)
{
    return QPointF(480 + 1785 / 2.0, 120 + 1800 * i + 1785 / 2.0) / 15;
}

// Mean absolute difference per channel over a tile of two images of one size.
double meanDifference(const QImage &a, const QImage &b, QRect tile)
{
    qint64 sum = 0;
    for (int y = tile.top(); y <= tile.bottom(); ++y) {
        for (int x = tile.left(); x <= tile.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return double(sum) / (3.0 * tile.width() * tile.height());
}

} // namespace

class BigBoardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void moveLandsWhereThePointerIs_data();
    void moveLandsWhereThePointerIs();
    void keyboardMarkGoesRoundTheScaledCard();
    void draggedCopyLeavesNoTrace();
    void looksLikeTheBoardScaledUp();
    void takesEffectAtSluitenAndComesBackExactly();
    void openPanelsLeaveTargetsAndNamesFree_data();
    void openPanelsLeaveTargetsAndNamesFree();
    void chooserShowsEveryThemeNameWhole_data();
    void chooserShowsEveryThemeNameWhole();
};

void BigBoardTest::initTestCase()
{
    qInfo("screen %dx%d", QGuiApplication::primaryScreen()->size().width(),
          QGuiApplication::primaryScreen()->size().height());
}

void BigBoardTest::moveLandsWhereThePointerIs_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("tap");
    QTest::addColumn<bool>("right");
    for (int card = 0; card < 4; ++card) {
        QTest::addRow("drag card %d", card) << card << false << true;
        QTest::addRow("tap card %d", card) << card << true << true;
    }
    QTest::newRow("drag onto a wrong target") << 2 << false << false;
    QTest::newRow("tap on a wrong target") << 1 << true << false;
}

void BigBoardTest::moveLandsWhereThePointerIs()
{
    QFETCH(int, card);
    QFETCH(bool, tap);
    QFETCH(bool, right);
    BoardFixture fixture;
    frmPlonkies w(bigBoard());
    showBig(w);
    const Expected scale(w.size());
    QVERIFY2(scale.factor > 1.5, qPrintable(QString::number(scale.factor)));

    const int matching = matchingTarget(w, card);
    const int target = right ? matching : (matching + 1) % 4;
    const QPoint from = scale.at(designedCard(card));
    // Beside the red dot, on the picture the target takes.
    const QPoint to = scale.at(designedTarget(target) + QPointF(-30, 0));
    QWindow *window = w.windowHandle();
    if (tap) {
        QTest::mouseClick(window, Qt::LeftButton, {}, from);
        QCOMPARE(w.pickedCard(), card);
        QTest::mouseClick(window, Qt::LeftButton, {}, to);
    } else {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int s = 1; s <= 4; ++s)
            QTest::mouseMove(window, from + (to - from) * s / 4);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }

    toolkit::Image *targetImage = w.ui().imgBeeld2[target];
    QCOMPARE(targetImage->picture() == w.ui().imgBeeld1[card]->picture(), right);
    QCOMPARE(w.ui().shpPunt[target]->isVisible(), !right);
    QCOMPARE(w.ui().lblBeeld2[target]->isVisible(), right);
    QCOMPARE(w.oefening().txtBeeld1(target), QString(right ? "1" : "0"));
    // What the child sees there is the card's picture, drawn at the scaled size.
    if (right) {
        const QImage shot = w.grab().toImage();
        const QImage picture = targetImage->picture().pixmap(targetImage->size(), 1).toImage();
        const QPoint inTarget = to - targetImage->geometry().topLeft();
        QCOMPARE(shot.pixelColor(to), picture.pixelColor(inTarget));
    }
}

void BigBoardTest::keyboardMarkGoesRoundTheScaledCard()
{
    BoardFixture fixture;
    frmPlonkies w(bigBoard());
    showBig(w);
    const Expected scale(w.size());
    // The first key shows the mark on the top card, the next moves it down.
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    QCOMPARE(w.focusMark().markedWidget(), w.ui().imgBeeld1[0]);
    QTest::keyClick(w.windowHandle(), Qt::Key_Down);
    QCOMPARE(w.focusMark().markedWidget(), w.ui().imgBeeld1[1]);
    // The mark lies round the card as the child sees it.
    const QRect card(scale.at(designedCard(1) - QPointF(59, 59)), scale.at(designedCard(1) + QPointF(59, 59)));
    const QRect mark = w.focusMark().geometry();
    QVERIFY2(mark.contains(card) && mark.adjusted(12, 12, -12, -12).width() < card.width(),
             qPrintable(QString("mark %1,%2 %3x%4").arg(mark.x()).arg(mark.y()).arg(mark.width()).arg(mark.height())));
    // Enter picks it up and the mark goes to the first target; Enter drops it there.
    QTest::keyClick(w.windowHandle(), Qt::Key_Return);
    QCOMPARE(w.pickedCard(), 1);
    QVERIFY(w.focusMark().geometry().contains(scale.at(designedTarget(0))));
}

// A card dragged over the scaled board: after each move the window shows
// what a fresh paint of the whole board gives, so the copy leaves nothing
// where it was and shows whole where it is, the board seen through it.
void BigBoardTest::draggedCopyLeavesNoTrace()
{
    BoardFixture fixture;
    frmPlonkies w(bigBoard());
    showBig(w);
    const Expected scale(w.size());
    QWindow *window = w.windowHandle();
    const QPoint from = scale.at(designedCard(0));
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Over the eyes, a partner and a target's red dot, in steps a pointer takes.
    for (const QPointF designed : {QPointF(120, 70), QPointF(200, 190), QPointF(260, 250), QPointF(345, 330)}) {
        QTest::mouseMove(window, scale.at(designed));
        QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
        QVERIFY(w.drag().ghost()->isVisible());
        // The back buffer, as the platform would put it on the screen.
        const QImage shown = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage fresh = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        int differ = 0;
        QRect where;
        for (int y = 0; y < shown.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(fresh.constScanLine(y));
            for (int x = 0; x < shown.width(); ++x) {
                if (a[x] != b[x]) {
                    ++differ;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY2(differ == 0, qPrintable(QString("%1 pixels differ within %2,%3 %4x%5")
                                             .arg(differ)
                                             .arg(where.x())
                                             .arg(where.y())
                                             .arg(where.width())
                                             .arg(where.height())));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, from);
}

void BigBoardTest::looksLikeTheBoardScaledUp()
{
    BoardFixture fixture;
    frmPlonkies w(bigBoard());
    showBig(w);
    const Expected scale(w.size());
    // Everything that shows: a finished exercise, the panels open.
    completeExercise(w);
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    w.imgInstellen_Click();

    const QImage big = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The same exercise as designed, then scaled up as a bitmap.
    w.setLayoutFit(std::nullopt);
    const QImage designed = w.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 800, 560);
    const QImage board = big.copy(scale.board());

    // Compared where a child would notice: at a quarter of the design's pixels
    // both, so text a pixel or two apart (each size has its own hinting) is
    // alike, while a part at the wrong size or place (a caption in its design
    // size, a picture at its own) still shows in its tile.
    const QSize coarse(200, 140);
    const QImage seen = board.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage meant = designed.scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int across = 8, down = 7;
    double worst = 0;
    for (int ty = 0; ty < down; ++ty) {
        for (int tx = 0; tx < across; ++tx) {
            const QRect tile(coarse.width() * tx / across, coarse.height() * ty / down, coarse.width() / across,
                             coarse.height() / down);
            const double difference = meanDifference(seen, meant, tile);
            worst = std::max(worst, difference);
            // Measured: 13 at most here, over 21 with the captions at their design size.
            QVERIFY2(difference < 16, qPrintable(QString("tile %1,%2: %3").arg(tx).arg(ty).arg(difference)));
        }
    }
    qInfo("worst tile differs by %.1f of 255 on average", worst);
    // Around the board only the background.
    const QColor background(0xE0, 0xE0, 0xE0);
    const QRect around = scale.board().adjusted(-1, -1, 2, 2);
    for (QPoint p : {QPoint(around.left() - 1, around.center().y()), QPoint(around.right() + 1, around.center().y()),
                     QPoint(around.center().x(), around.bottom() + 1), QPoint(big.width() - 1, big.height() - 1)}) {
        if (big.rect().contains(p) && !around.contains(p))
            QCOMPARE(big.pixelColor(p), background);
    }
}

void BigBoardTest::takesEffectAtSluitenAndComesBackExactly()
{
    BoardFixture fixture;
    frmPlonkies w;
    showBig(w);
    QMap<QWidget *, QPair<QRect, int>> designed;
    for (QWidget *widget : w.findChildren<QWidget *>())
        designed.insert(widget, {widget->geometry(), widget->font().pixelSize()});
    const QRect card = w.ui().imgBeeld1[0]->geometry();

    // Ticked, the board stays until "Sluiten" starts the next exercise.
    w.imgInstellen_Click();
    click(w.ui().chkGrootBord);
    QVERIFY(w.ui().chkGrootBord->isChecked());
    QVERIFY(w.settings().bigBoard);
    QCOMPARE(w.ui().imgBeeld1[0]->geometry(), card);
    QTest::mouseClick(w.ui().cmdInstellen, Qt::LeftButton);
    const Expected scale(w.size());
    // The card as designed is at (32, 8), 119 pixels wide.
    const QRect bigCard = w.ui().imgBeeld1[0]->geometry();
    QVERIFY2(std::abs(bigCard.left() - scale.at(QPointF(32, 8)).x()) <= 1
                 && std::abs(bigCard.top() - scale.at(QPointF(32, 8)).y()) <= 1
                 && std::abs(bigCard.width() - 119 * scale.factor) <= 1,
             qPrintable(QString("card at %1,%2 wide %3").arg(bigCard.left()).arg(bigCard.top()).arg(bigCard.width())));
    QCOMPARE(w.ui().Label1->font().pixelSize(), qRound(21 * scale.factor));

    // Off again: every control at its own pixels and its own font.
    w.imgInstellen_Click();
    click(w.ui().chkGrootBord);
    QVERIFY(!w.ui().chkGrootBord->isChecked());
    QTest::mouseClick(w.ui().cmdInstellen, Qt::LeftButton);
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        // The keyboard's mark, its tip and the drag's copy are placed by what they follow.
        // A drop-down list's popup is a window of its own, laid out when it opens.
        if (it.key() == &w.focusMark() || qobject_cast<QLabel *>(it.key()) || it.key() == w.drag().ghost()
            || it.key()->window() != &w)
            continue;
        QVERIFY2(it.key()->geometry() == it->first && it.key()->font().pixelSize() == it->second,
                 qPrintable(it.key()->metaObject()->className()));
    }
    QCOMPARE(w.ui().imgBeeld1[0]->geometry(), card);
}

void BigBoardTest::openPanelsLeaveTargetsAndNamesFree_data()
{
    QTest::addColumn<bool>("big");
    QTest::addColumn<int>("target");
    for (int target = 0; target < 4; ++target) {
        QTest::addRow("normal board, target %d", target) << false << target;
        QTest::addRow("groot bord, target %d", target) << true << target;
    }
}

// The settings panels open while a child plays on: a card dragged low onto
// its target lands, and the names over and under the target stay in sight.
void BigBoardTest::openPanelsLeaveTargetsAndNamesFree()
{
    QFETCH(bool, big);
    QFETCH(int, target);
    BoardFixture fixture;
    pairs::StoredSettings settings;
    settings.bigBoard = big;
    frmPlonkies w(settings);
    showBig(w);
    click(w.ui().imgInstellen);
    QVERIFY(w.ui().fraInstellen->isVisible());
    QVERIFY(w.ui().fraMore->isVisible());

    const Expected scale = big ? Expected(w.size()) : Expected(QSize(800, 560));
    int card = 0;
    while (matchingTarget(w, card) != target)
        ++card;
    const QPoint from = scale.at(designedCard(card));
    // Below the red dot, near the target's lower edge.
    const QPoint to = scale.at(designedTarget(target) + QPointF(0, 36));
    QWindow *window = w.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int s = 1; s <= 4; ++s)
        QTest::mouseMove(window, from + (to - from) * s / 4);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QVERIFY(w.ui().imgBeeld2[target]->picture() == w.ui().imgBeeld1[card]->picture());
    QVERIFY(!w.ui().shpPunt[target]->isVisible());

    for (toolkit::Label *name : {w.ui().lblBeeld3[target], w.ui().lblBeeld2[target]}) {
        QVERIFY(name->isVisible());
        QWidget *front = w.childAt(name->geometry().center());
        QVERIFY2(front == name, front ? front->metaObject()->className() : "nothing");
    }
    QVERIFY(w.ui().fraInstellen->isVisible());
}

void BigBoardTest::chooserShowsEveryThemeNameWhole_data()
{
    QTest::addColumn<bool>("big");
    QTest::newRow("normal board") << false;
    QTest::newRow("groot bord") << true;
}

// Every theme the game ships, by its name in full in the closed chooser,
// beside its picture, left of the arrow.
void BigBoardTest::chooserShowsEveryThemeNameWhole()
{
    QFETCH(bool, big);
    BoardFixture fixture;
    QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/Themas", fixture.dir() + "/Themas"));
    pairs::StoredSettings settings;
    settings.bigBoard = big;
    frmPlonkies w(settings);
    showBig(w);
    click(w.ui().imgInstellen);
    toolkit::ChoiceBox *chooser = w.ui().cboThema;
    QVERIFY(chooser->isVisible());
    const QStringList names = chooser->texts();
    QVERIFY2(names.contains("Natuur en seizoenen"), qPrintable(names.join(", ")));
    for (int i = 0; i < names.size(); ++i) {
        chooser->setCurrentIndex(i);
        QStyleOptionComboBox option;
        option.initFrom(chooser);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        const QRect field = chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                             chooser);
        // The style draws the picture and 4 pixels of space before the text.
        const int room = field.width() - chooser->iconSize().width() - 4 - 2;
        const int needed = chooser->fontMetrics().horizontalAdvance(names.at(i));
        QVERIFY2(needed <= room, qPrintable(QString("%1: %2 pixels in %3").arg(names.at(i)).arg(needed).arg(room)));
    }
}

QTEST_MAIN(BigBoardTest)
#include "tst_bigboard.moc"
