// The help window: its set-up from the help file, the frames the child sees,
// the end of a pass, closing, and the help icon that opens it.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "help/frmHelp.h"
#include "screens/Programma.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/files/Directories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

#include <sys/stat.h>

using namespace board;
using namespace help;
using namespace screens;

namespace {

// The picture box measures 561 x 281 with a border of 2 pixels on each side, which leaves 557 x
// 277 for the frame itself.
constexpr int BoxWidth = 557;
constexpr int BoxHeight = 277;

// A program directory of its own with the given help file; the windows made
// in a test are deleted with it.
class HelpFixture
{
public:
    // The program directory has to point here before a window is made, because frmHelp reads
    // Data/Help.txt while it is being constructed: tests look at Regels straight after open().
    HelpFixture()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        toolkit::Directories::setProgramDirectory(m_dir.path());
    }
    // The windows go first, while their directory still exists and is still set; m_dir removes the
    // files after this body, when the members are destroyed. A window that has already deleted
    // itself has cleared its QPointer, so it is not deleted twice.
    ~HelpFixture()
    {
        for (const QPointer<frmHelp> &w : m_windows)
            delete w.data();
        toolkit::Directories::setProgramDirectory(QString());
    }
    QString helpPath() const { return m_dir.path() + QStringLiteral("/Data/Help.txt"); }
    void writeHelp(const QByteArray &bytes) const { writeFile(helpPath(), bytes); }
    // Makes the window without showing it, so the help file must be written before this call.
    // Frames can be stepped on the hidden window; a test that needs it on the screen calls show()
    // itself. The fixture stays the owner.
    frmHelp *open()
    {
        auto *w = new frmHelp;
        m_windows << w;
        return w;
    }

private:
    QTemporaryDir m_dir;
    QList<QPointer<frmHelp>> m_windows;
};

// Calls the timer's handler directly, so a frame costs no 100 ms of waiting. Each call draws at
// the current Verschuiving and then lowers it by one, so frame n of a first pass is drawn at
// offset 278 - n.
void step(frmHelp &w, int frames)
{
    for (int k = 0; k < frames; ++k)
        w.tmrVeld_Timer();
}

// The frame on the screen: the visible box as it paints, less its border.
QImage shownFrame(frmHelp &w)
{
    // RGB32 makes the alpha of each pixel 255, so pixel() can be compared with qRgb() directly.
    return w.picEinde->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(2, 2, BoxWidth, BoxHeight);
}

// Counts exact matches, with alpha masked off. Blended edges of letters do not count, so checks on
// text ask for more than 40 pixels, while checks on plain areas can ask for the full number.
int pixelsOfColour(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    // Clipping keeps pixel() inside the image; an area wholly outside it gives an empty rectangle
    // and a count of 0.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return n;
}

// The columns in the rows from top on where text lies: the background has no red.
QPair<int, int> textColumns(const QImage &image, int top, int height)
{
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = qMax(0, top); y < qMin(image.height(), top + height); ++y) {
            // One red pixel settles a column, so its other rows are skipped. The first hit fixes
            // left and each later one moves right; without a hit both stay -1. Black text, as
            // drawn at y = 30, has no red and is not found.
            if (qRed(image.pixel(x, y)) > 0) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
        }
    }
    return {left, right};
}

// Steps until the pass ends; returns the number of frames, counting the last.
int framesUntilPassEnds(frmHelp &w, int limit)
{
    // The offset falls by one a frame and rises only when a new pass begins, so a rise marks the
    // end. Reaching the limit without one gives -1, which is also the answer for a scroller that
    // has stopped.
    for (int frames = 1; frames <= limit; ++frames) {
        const qint32 before = w.Verschuiving;
        w.tmrVeld_Timer();
        if (w.Verschuiving > before)
            return frames;
    }
    return -1;
}

} // namespace

// QtTest runs the private slots as tests in the order declared. A slot whose name ends in _data
// fills a table first, and the slot of the same name without it then runs once for each row.
class HelpTest : public QObject
{
    Q_OBJECT
private slots:
    void windowLayout();
    void linesFromTheFile_data();
    void linesFromTheFile();
    void framesShowGradientAndRisingLine();
    void textColourByPlace_data();
    void textColourByPlace();
    void passLength_data();
    void passLength();
    void lineIsCentred_data();
    void lineIsCentred();
    void farWiderLineLooksAsDrawnWhole();
    void changedFileShowsInNextPass();
    void missingFileOnOpening_data();
    void missingFileOnOpening();
    void fileGoneAtPassEnd();
    void closing_data();
    void closing();
    void windowManagerCloseCloses();
    void helpIconOpensIndependentWindows();
    void realTimerScrolls();
    void shippedHelpText();
};

void HelpTest::windowLayout()
{
    HelpFixture fixture;
    fixture.writeHelp("een\n");
    frmHelp *w = fixture.open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(w->caption(), QString("   UITLEG  BIJ  PLONKIES"));
    QCOMPARE(w->pos(), QPoint(200, 160));
    QCOMPARE(w->size(), QSize(561, 328));
    // Equal minimum and maximum sizes are what keeps a Qt window from being resized.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(w->windowFlags().testFlag(Qt::Tool));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    QCOMPARE(w->picEinde->geometry(), QRect(0, 0, 561, 281));
    QCOMPARE(w->cmdEinde->geometry(), QRect(248, 288, 81, 33));
    QCOMPARE(w->cmdEinde->text(), QString("Sluiten"));
    QVERIFY(!w->cmdEinde->isVisible());
    QVERIFY(!w->picBuffer->isVisible());
    QVERIFY(!w->picBackBuffer->isVisible());
    QCOMPARE(w->tmrVeld->interval(), 100);
    QVERIFY(w->tmrVeld->isEnabled());
    // Until the first frame the box is black.
    const QImage first = shownFrame(*w);
    QCOMPARE(pixelsOfColour(first, first.rect(), qRgb(0, 0, 0)), BoxWidth * BoxHeight);

    // A window moved by hand goes back to its place at the end of a pass.
    w->move(500, 400);
    // One line takes 18 + 304 = 322 frames; the limit of 400 leaves room to notice a pass that
    // lasts too long.
    QCOMPARE(framesUntilPassEnds(*w, 400), 322);
    QCOMPARE(w->pos(), QPoint(200, 160));
}

void HelpTest::linesFromTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("LF, last line without end") << QByteArray("een\ntwee") << QStringList{"een", "twee"};
    QTest::newRow("CR LF, end at the end adds nothing") << QByteArray("een\r\ntwee\r\n") << QStringList{"een", "twee"};
    QTest::newRow("CR alone") << QByteArray("een\rtwee\r") << QStringList{"een", "twee"};
    QTest::newRow("empty lines kept") << QByteArray("een\n\n\ntwee\n") << QStringList{"een", "", "", "twee"};
    QTest::newRow("spaces kept") << QByteArray("  een  \n") << QStringList{"  een  "};
    // The first three bytes are the UTF-8 byte order mark, which must not end up in the line.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBFZo\xC3\xAB en caf\xC3\xA9\n")
                           << QStringList{QString::fromUtf8("Zoë en café")};
    // A lone 0xEB or 0xE9 is not valid UTF-8, so the reader has to fall back on Windows-1252. The
    // expected text is the same as in the row above.
    QTest::newRow("Windows-1252") << QByteArray("Zo\xEB en caf\xE9\n") << QStringList{QString::fromUtf8("Zoë en café")};
    QTest::newRow("empty file: says so") << QByteArray() << QStringList{frmHelp::LegeTekst};

    QByteArray many;
    QStringList first3000;
    for (int n = 1; n <= 3005; ++n) {
        many += "regel " + QByteArray::number(n) + "\n";
        if (n <= 3000)
            first3000 << QString("regel %1").arg(n);
    }
    QTest::newRow("more than 3000 lines: the first 3000") << many << first3000;
    // 3000 times "ab" is 6000 characters, of which 4000 remain. The rest is dropped and not
    // carried over to a new line, so "kort" is still the second line.
    QTest::newRow("a line of more than 4000 characters is cut")
        << QByteArray("ab").repeated(3000) + "\nkort" << QStringList{QString("ab").repeated(2000), "kort"};

    // Over the size limit: only whole lines from the start, still read as UTF-8.
    QByteArray huge;
    const QByteArray line = QByteArray("\xC3\xA9").repeated(400) + "\n"; // 801 bytes
    // This gives 1315 lines. Within 1048576 bytes fit 1309 whole ones, 1309 x 801 = 1048509 bytes;
    // the other 67 bytes are an unfinished line that must be dropped. Since 67 is odd and each é
    // takes two bytes, the limit falls inside a character, and that broken character must not make
    // the whole text pass for Windows-1252.
    while (huge.size() < 1024 * 1024 + 4000)
        huge += line;
    QTest::newRow("over the size limit") << huge << QStringList(1309, QString(QChar(0xE9)).repeated(400));
}

void HelpTest::linesFromTheFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    HelpFixture fixture;
    fixture.writeHelp(bytes);
    frmHelp *w = fixture.open();
    QCOMPARE(int(w->AantalRegels), int(lines.size()));
    QCOMPARE(w->Regels, lines);
    // The offset starts at the box height, which puts the first line at 277 + 18 = 295, under the
    // lower edge.
    QCOMPARE(w->Verschuiving, BoxHeight);
}

void HelpTest::framesShowGradientAndRisingLine()
{
    HelpFixture fixture;
    fixture.writeHelp("HELP HELP HELP");
    frmHelp *w = fixture.open();
    w->show();

    // Frame 1: the line is still under the box; the gradient alone.
    step(*w, 1);
    QImage frame = shownFrame(*w);
    QCOMPARE(pixelsOfColour(frame, QRect(0, 0, BoxWidth, 1), qRgb(0, 0, 255)), BoxWidth);
    // The gradient depends on the row alone: each row is pure blue, no brighter than the row above
    // it, and the same at both edges as in the middle.
    for (int y = 0; y < BoxHeight; ++y) {
        const QRgb p = frame.pixel(BoxWidth / 2, y);
        QCOMPARE(qRed(p), 0);
        QCOMPARE(qGreen(p), 0);
        if (y > 0)
            QVERIFY2(qBlue(p) <= qBlue(frame.pixel(BoxWidth / 2, y - 1)), qPrintable(QString::number(y)));
        QCOMPARE(frame.pixel(0, y), p);
        QCOMPARE(frame.pixel(BoxWidth - 1, y), p);
    }
    // The bounds are loose to leave room for rounding: blue runs from 255 to nearly 0 over 277
    // rows, so row 138 should have about half.
    QVERIFY(qBlue(frame.pixel(0, BoxHeight - 1)) <= 2);
    QVERIFY(qBlue(frame.pixel(0, BoxHeight / 2)) > 100 && qBlue(frame.pixel(0, BoxHeight / 2)) < 155);

    // Frame 41: offset 237, so the line's top stands at 255 in the white strip.
    step(*w, 40);
    frame = shownFrame(*w);
    // The line's band is rows 255 to 273. The next check covers rows 0 to 254, where white would
    // mean that the line stands too high.
    QVERIFY(pixelsOfColour(frame, QRect(0, 255, BoxWidth, 19), qRgb(255, 255, 255)) > 40);
    QCOMPARE(pixelsOfColour(frame, QRect(0, 0, BoxWidth, 255), qRgb(255, 255, 255)), 0);
    QCOMPARE(frame.pixel(0, 0), qRgb(0, 0, 255));

    // Frame 101: the line stood 60 pixels higher and has a blue tint.
    step(*w, 60);
    frame = shownFrame(*w);
    QCOMPARE(pixelsOfColour(frame, frame.rect(), qRgb(255, 255, 255)), 0);
    // Frame 101 is drawn at offset 278 - 101 = 177, which puts the top of the line at 195.
    QVERIFY(pixelsOfColour(frame, QRect(0, 195, BoxWidth, 19), frmHelp::textColourFor(195).rgb()) > 40);
}

void HelpTest::textColourByPlace_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QColor>("colour");
    // Red and green are equal and grow with y, from 34 at 31 to 109 at 100 and 254 at 234, while
    // blue stays 255. At 30 the text is black instead of following that slope, so the rows for 30
    // and 31 hold the edge from both sides.
    QTest::newRow("260: white") << 260 << QColor(255, 255, 255);
    QTest::newRow("240: white, red over 255 counts as 255") << 240 << QColor(255, 255, 255);
    QTest::newRow("234") << 234 << QColor(254, 254, 255);
    QTest::newRow("100") << 100 << QColor(109, 109, 255);
    QTest::newRow("31") << 31 << QColor(34, 34, 255);
    QTest::newRow("30: black") << 30 << QColor(0, 0, 0);
}

void HelpTest::textColourByPlace()
{
    QFETCH(int, y);
    QFETCH(QColor, colour);
    HelpFixture fixture;
    // The upright strokes of an H give solid pixels in the exact text colour.
    fixture.writeHelp("HHHHHHHHHH");
    frmHelp *w = fixture.open();
    // Line 1 stands 18 pixels below the offset.
    w->Verschuiving = y - 18;
    w->tmrVeld_Timer();
    const QImage frame = shownFrame(*w);
    QVERIFY2(pixelsOfColour(frame, QRect(0, y, BoxWidth, 19), colour.rgb()) > 40,
             qPrintable(QString("no text in %1 at y = %2").arg(colour.name()).arg(y)));
}

void HelpTest::passLength_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("firstPass");
    // A first pass takes 18 frames for each line plus 304. For one line the offset at frame 322
    // would be 278 - 322 = -44 and the line's top -26, so its 19 rows have left the box. Empty
    // lines count as well: three lines take 54 + 304 = 358.
    QTest::newRow("one line") << QByteArray("Hallo") << 322;
    QTest::newRow("three lines, one empty") << QByteArray("een\n\ndrie\n") << 18 * 3 + 304;
}

void HelpTest::passLength()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, firstPass);
    HelpFixture fixture;
    fixture.writeHelp(bytes);
    frmHelp *w = fixture.open();

    step(*w, firstPass - 1);
    // The test asks for isHidden() because the window is not shown here, and isVisible() is false
    // for any child of a hidden window.
    QVERIFY(w->cmdEinde->isHidden());
    QVERIFY(w->tmrVeld->isEnabled());
    step(*w, 1);
    QVERIFY(!w->cmdEinde->isHidden());
    QVERIFY(w->tmrVeld->isEnabled());
    QCOMPARE(w->tmrVeld->interval(), 100);
    // The frame shown at the end of a pass is black, and the next pass starts at 276.
    const QImage frame = shownFrame(*w);
    QCOMPARE(pixelsOfColour(frame, frame.rect(), qRgb(0, 0, 0)), BoxWidth * BoxHeight);
    QCOMPARE(w->Verschuiving, 276);

    // A later pass starts at 276 instead of 277 and so takes one frame less, 321 for a single
    // line. The button, once offered, stays during that pass.
    QCOMPARE(framesUntilPassEnds(*w, firstPass + 10), firstPass - 1);
    QVERIFY(!w->cmdEinde->isHidden());
}

void HelpTest::lineIsCentred_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("short") << "Plonkies";
    QTest::newRow("wider than the box") << QString("WMWMWMWMWM").repeated(20);
}

void HelpTest::lineIsCentred()
{
    QFETCH(QString, line);
    HelpFixture fixture;
    fixture.writeHelp(line.toUtf8());
    frmHelp *w = fixture.open();
    w->Verschuiving = 150 - 18;
    w->tmrVeld_Timer();
    const QPair<int, int> columns = textColumns(shownFrame(*w), 150, 19);
    const double width = w->picBuffer->surface()->textWidth(line);
    QVERIFY(columns.first >= 0);
    if (width > BoxWidth) {
        // Cut off on both sides.
        QCOMPARE(columns.first, 0);
        QCOMPARE(columns.second, BoxWidth - 1);
    } else {
        const int leftMargin = columns.first;
        const int rightMargin = BoxWidth - 1 - columns.second;
        // Three pixels leave room for rounding and for the blank space beside the first and last
        // letters.
        QVERIFY2(qAbs(leftMargin - rightMargin) <= 3,
                 qPrintable(QString("margins %1 and %2").arg(leftMargin).arg(rightMargin)));
    }
}

void HelpTest::farWiderLineLooksAsDrawnWhole()
{
    // Only the part that can show is drawn; kerned pairs on the way must not
    // move what shows.
    const QString line = QString("AVATAR To Wa, Plonkies! ").repeated(150);
    HelpFixture fixture;
    fixture.writeHelp(line.toUtf8());
    frmHelp *w = fixture.open();
    w->Verschuiving = 150 - 18;
    w->tmrVeld_Timer();

    // The reference is drawn the plain way: the gradient from the back buffer, then the complete
    // line with its middle at 278.5, starting far to the left of the box. Font, colour and row
    // have to match the window's own, because the images are compared pixel by pixel.
    toolkit::DrawingSurface whole(QSize(BoxWidth, BoxHeight), Qt::black);
    whole.setUnit(toolkit::DrawingSurface::Unit::Pixels);
    whole.setFont("Arial", 12, true);
    whole.copyBlock(0, 0, BoxWidth, BoxHeight, *w->picBackBuffer->surface(), 0, 0);
    whole.setForeColor(frmHelp::textColourFor(150));
    whole.drawText(BoxWidth / 2.0 - whole.textWidth(line) / 2, 150, line);
    // Without this check two images that both lack text would also count as equal.
    QVERIFY(textColumns(whole.image(), 150, 19).first == 0);
    QVERIFY(w->picEinde->surface()->image() == whole.image());
}

void HelpTest::changedFileShowsInNextPass()
{
    HelpFixture fixture;
    fixture.writeHelp("ii");
    frmHelp *w = fixture.open();
    // Line 1 at y = 150: offset 132, after 145 frames.
    step(*w, 145);
    const QPair<int, int> before = textColumns(shownFrame(*w), 150, 19);

    fixture.writeHelp("WWWWWWWWWWWW\nen een tweede regel\n");
    // The pass under way keeps the length of the old single line, so 322 - 145 = 177 frames are
    // left. If the new file with two lines were taken up at once, the pass would last 340 frames
    // and 195 would be left.
    QCOMPARE(framesUntilPassEnds(*w, 400), 322 - 145);
    QCOMPARE(int(w->AantalRegels), 2);
    // From 276 to 132.
    step(*w, 144);
    // Both samples are taken at the same height, since 277 - 145 and 276 - 144 are both 132.
    const QPair<int, int> after = textColumns(shownFrame(*w), 150, 19);
    QVERIFY(before.first >= 0 && after.first >= 0);
    QVERIFY2(after.second - after.first > 5 * (before.second - before.first),
             qPrintable(
                 QString("%1-%2, then %3-%4").arg(before.first).arg(before.second).arg(after.first).arg(after.second)));
    // The second line stands 18 pixels below the first, at 168.
    QVERIFY(textColumns(shownFrame(*w), 168, 19).first >= 0);
}

void HelpTest::missingFileOnOpening_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing") << "missing" << frmHelp::OntbrekendeTekst;
    QTest::newRow("a folder") << "folder" << frmHelp::OngewoneTekst;
    QTest::newRow("a FIFO") << "fifo" << frmHelp::OngewoneTekst;
    // Nothing would ever scroll past, and "Sluiten" waits for the last line.
    QTest::newRow("empty") << "empty" << frmHelp::LegeTekst;
    // 1100 kB without a line end goes past the limit of 1 MB, so no whole line lies before the
    // limit and "rest" behind it is not reached.
    QTest::newRow("one line over 1 MB, cut to nothing") << "long" << frmHelp::LegeTekst;
    QTest::newRow("only blank lines") << "blank" << frmHelp::LegeTekst;
}

void HelpTest::missingFileOnOpening()
{
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    HelpFixture fixture;
    if (kind == "folder")
        QVERIFY(QDir().mkpath(fixture.helpPath()));
    // Opening a FIFO for reading normally blocks until someone writes to it. The window must
    // therefore look at the kind of file first, or its constructor would hang here.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(fixture.helpPath()).constData(), 0600), 0);
    if (kind == "empty")
        writeFile(fixture.helpPath(), QByteArray());
    if (kind == "long")
        writeFile(fixture.helpPath(), QByteArray(1100 * 1024, 'x') + "\nrest\n");
    if (kind == "blank")
        writeFile(fixture.helpPath(), "\n  \r\n\t\n");
    frmHelp *w = fixture.open();
    QCOMPARE(w->Regels, QStringList{shown});
    QVERIFY(!w->cmdEinde->isHidden());
    QVERIFY(w->tmrVeld->isEnabled());
    // The message rises over the gradient like any line.
    w->Verschuiving = 250 - 18;
    w->tmrVeld_Timer();
    const QImage frame = shownFrame(*w);
    QCOMPARE(frame.pixel(0, 0), qRgb(0, 0, 255));
    QVERIFY(pixelsOfColour(frame, QRect(0, 250, BoxWidth, 19), qRgb(255, 255, 255)) > 40);
}

void HelpTest::fileGoneAtPassEnd()
{
    HelpFixture fixture;
    fixture.writeHelp("een");
    frmHelp *w = fixture.open();
    step(*w, 100);
    QVERIFY(QFile::remove(fixture.helpPath()));
    // 322 - 100 = 222 frames are left, so 300 calls go past the end of the pass. The other 78
    // reach the handler after the scroller has stopped and must not begin a new pass.
    QCOMPARE(framesUntilPassEnds(*w, 300), -1);
    // The scroller stops on a black box, and "Sluiten" is offered.
    QVERIFY(!w->tmrVeld->isEnabled());
    QVERIFY(!w->cmdEinde->isHidden());
    const QImage frame = shownFrame(*w);
    QCOMPARE(pixelsOfColour(frame, frame.rect(), qRgb(0, 0, 0)), BoxWidth * BoxHeight);
}

void HelpTest::closing_data()
{
    QTest::addColumn<bool>("bySluiten");
    QTest::newRow("Sluiten") << true;
    QTest::newRow("with the main window") << false;
}

void HelpTest::closing()
{
    QFETCH(bool, bySluiten);
    HelpFixture fixture;
    fixture.writeHelp("een");
    Programma programma;
    QPointer<frmHelp> w = programma.openHelpWindow();
    QPointer<frmHelp> other = programma.openHelpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(programma.helpWindows(), (QList<toolkit::Form *>{w, other}));

    if (bySluiten) {
        step(*w, 322);
        QVERIFY(w->cmdEinde->isVisible());
        QTest::mouseClick(w->cmdEinde, Qt::LeftButton);
    } else {
        for (toolkit::Form *form : programma.helpWindows())
            form->closeForm();
    }
    // Closing hides the window and stops its timer at once, but the object itself lives on until
    // its deferred deletion is carried out.
    QVERIFY(w);
    QVERIFY(!w->isVisible());
    QVERIFY(!w->tmrVeld->isEnabled());
    // No event loop runs here to carry out the deferred deletion, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
    // The second window must survive a click on "Sluiten" in the first, and go when all are
    // closed.
    QCOMPARE(!other, !bySluiten);
    QCOMPARE(programma.helpWindows().size(), bySluiten ? 1 : 0);
}

// The window manager's close button closes the help as "Sluiten" does, also
// while the text still rises: the scroller stops and the window goes.
void HelpTest::windowManagerCloseCloses()
{
    HelpFixture fixture;
    fixture.writeHelp("een");
    QPointer<frmHelp> w = fixture.open();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->tmrVeld->isEnabled());
    QVERIFY(!w->cmdEinde->isVisible());
    // close() sends the same QCloseEvent that a request from the window manager leads to, and
    // returns true only if the window accepts it.
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QVERIFY(!w->tmrVeld->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!w);
}

void HelpTest::helpIconOpensIndependentWindows()
{
    BoardFixture board;
    writeFile(board.dir() + "/Data/Help.txt", "een\ntwee\n");
    Programma programma;
    frmPlonkies *hoofdvenster = programma.openMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(hoofdvenster));
    QTest::mouseClick(hoofdvenster->ui().imgHelp, Qt::LeftButton);
    QTest::mouseClick(hoofdvenster->ui().imgHelp, Qt::LeftButton);
    const QList<toolkit::Form *> open = programma.helpWindows();
    QCOMPARE(open.size(), 2);
    auto *a = qobject_cast<frmHelp *>(open[0]);
    auto *b = qobject_cast<frmHelp *>(open[1]);
    QVERIFY(a && b && a != b);
    QVERIFY(a->isVisible() && b->isVisible());
    QCOMPARE(a->pos(), b->pos());
    // A modal help window would have kept the second click from reaching the icon.
    QVERIFY(!QApplication::activeModalWidget());

    // Each runs its own scroller.
    step(*a, 100);
    step(*b, 10);
    QCOMPARE(a->Verschuiving, BoxHeight - 100);
    QCOMPARE(b->Verschuiving, BoxHeight - 10);
    // The line in a was last drawn at 178 + 18 = 196. In b it would be at 268 + 18 = 286, still
    // below the box, so b shows the gradient alone.
    QVERIFY(shownFrame(*a) != shownFrame(*b));
    QVERIFY(board.fatalMessages.isEmpty());
}

void HelpTest::realTimerScrolls()
{
    HelpFixture fixture;
    fixture.writeHelp("een");
    frmHelp *w = fixture.open();
    w->show();
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(w->Verschuiving <= BoxHeight - 3, 2000);
    // Three ticks of 100 ms have passed, yet the bound is 250 ms: the timer starts in the
    // constructor, before the clock does, and Qt's timers may fire a little early.
    QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
    // What the timer drew is on the screen: the gradient.
    QCOMPARE(shownFrame(*w).pixel(0, 0), qRgb(0, 0, 255));
}

void HelpTest::shippedHelpText()
{
    // Without a HelpFixture the default program directory applies, so this window reads the help
    // file that stands there.
    frmHelp *w = new frmHelp;
    QPointer<frmHelp> guard(w);
    QVERIFY2(w->Regels != QStringList{frmHelp::OntbrekendeTekst}, qPrintable(frmHelp::helpFilePath()));
    QVERIFY(w->AantalRegels >= 25);
    for (const QString &line : w->Regels) {
        // Being centred, a line of at most 537 pixels keeps 10 pixels free on either side.
        QVERIFY2(w->picBuffer->surface()->textWidth(line) <= BoxWidth - 20, qPrintable(line));
        // Decoding puts this character in place of bytes it cannot read, so its presence means
        // that the file's encoding was misread or damaged.
        QVERIFY2(!line.contains(QChar::ReplacementCharacter), qPrintable(line));
    }
    delete guard.data();
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
