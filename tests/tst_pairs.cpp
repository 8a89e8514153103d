// What the pairs file puts on the board: which cards and partners a draw
// shows and where, what the child sees of names and pictures, and what is
// told when the file or a picture is bad.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "pairs/NameLabel.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"

#include <QRegularExpression>
#include <QtTest>

using namespace board;
using namespace pairs;

namespace {

// Target keys of columns 0-3 for arrangements 1-4: the card with that Tag
// belongs in that column.
const QStringList TargetKeys[4] = {
    {"2", "4", "1", "3"}, {"3", "1", "4", "2"}, {"4", "1", "3", "2"}, {"2", "1", "4", "3"}};

struct Member
{
    QString picture; // file name under Beeld/
    QString name;
};

// Names that differ from the standard file, by line: A's, then B's.
using Names = QMap<int, QPair<QString, QString>>;

// Member A (isA) or B of a line of the standard file at a level.
Member standardMember(int line, int level, bool isA, const Names &names)
{
    const QString stem = QString(isA ? "a" : "b").repeated(level) + QString::number(line);
    QString name = stem;
    if (names.contains(line))
        name = isA ? names[line].first : names[line].second;
    return {stem + ".svg", name};
}

// The board as the child sees it, one line per card and per target column;
// pictures from the program directory's Beeld/ by file name, others in full.
QStringList shownBoard(const frmPlonkies &w, const QString &programDir)
{
    const QString beeld = programDir + "/Beeld/";
    const auto file = [&](const toolkit::Image *image) {
        const QString path = image->picture().path();
        return path.startsWith(beeld) ? path.mid(beeld.size()) : path;
    };
    QStringList shown;
    for (int k = 0; k < 4; ++k)
        shown << QString("card %1: tag %2, %3").arg(k + 1).arg(w.ui().imgBeeld1[k]->tag(), file(w.ui().imgBeeld1[k]));
    for (int j = 0; j < 4; ++j) {
        shown << QString("column %1: key %2, partner %3 '%4', card name '%5' %6, dropped '%7', dot %8")
                     .arg(j + 1)
                     .arg(w.ui().imgBeeld2[j]->tag(), file(w.ui().imgBeeld3[j]), w.ui().lblBeeld3[j]->caption(),
                          w.ui().lblBeeld2[j]->caption(), w.ui().lblBeeld2[j]->isHidden() ? "hidden" : "shown",
                          file(w.ui().imgBeeld2[j]), w.ui().shpPunt[j]->isHidden() ? "hidden" : "shown");
    }
    shown << "score: " + w.ui().lblTotaal->caption();
    return shown;
}

QStringList expectedBoard(int level, int reeks, int omkeer, int schikking, const Names &names = {})
{
    Member card[4], partner[4];
    for (int k = 0; k < 4; ++k) {
        const int line = reeks + 3 * k;
        card[k] = standardMember(line, level, omkeer == 1, names);
        partner[k] = standardMember(line, level, omkeer != 1, names);
    }
    QStringList expected;
    for (int k = 0; k < 4; ++k)
        expected << QString("card %1: tag %1, %2").arg(k + 1).arg(card[k].picture);
    for (int j = 0; j < 4; ++j) {
        const QString key = TargetKeys[schikking - 1][j];
        const int s = key.toInt() - 1;
        expected << QString("column %1: key %2, partner %3 '%4', card name '%5' hidden, dropped '', dot shown")
                        .arg(j + 1)
                        .arg(key, partner[s].picture, partner[s].name, card[s].name);
    }
    expected << "score: ";
    return expected;
}

// The standard pairs file with line n replaced by raw bytes.
QByteArray standardWithLine(int n, const QByteArray &line, const QByteArray &eol = "\n")
{
    QList<QByteArray> lines;
    for (const QString &l : BoardFixture::standardLines())
        lines << l.toUtf8();
    if (n > 0)
        lines[n - 1] = line;
    QByteArray bytes;
    for (const QByteArray &l : lines)
        bytes += l + eol;
    return bytes;
}

QByteArray picturesOf(int n)
{
    return QStringLiteral("\\Beeld\\a%1.svg|\\Beeld\\b%1.svg|\\Beeld\\aa%1.svg|\\Beeld\\bb%1.svg").arg(n).toUtf8();
}

} // namespace

class PairsTest : public QObject
{
    Q_OBJECT
private slots:
    void drawPlacesPairs_data();
    void drawPlacesPairs();
    void badInputIsTold_data();
    void badInputIsTold();
    void goodInputIsShown_data();
    void goodInputIsShown();
    void pairsFileLookup_data();
    void pairsFileLookup();
    void missingPictureNamesEveryPlace();
    void longNameIsShownCut();
};

void PairsTest::drawPlacesPairs_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("reeks");
    QTest::addColumn<int>("omkeer");
    QTest::addColumn<int>("schikking");
    // Every draw's rules are the core's (tst_oefening); here the board must
    // show what was dealt: each arrangement once, both levels, both sides.
    const int draws[][4] = {{1, 1, 1, 1}, {1, 6, 2, 2}, {2, 3, 1, 3}, {2, 4, 2, 4}};
    for (const auto &d : draws)
        QTest::addRow("niveau %d, Reeks %d, Omkeer %d, Schikking %d", d[0], d[1], d[2], d[3])
            << d[0] << d[1] << d[2] << d[3];
}

void PairsTest::drawPlacesPairs()
{
    QFETCH(int, level);
    QFETCH(int, reeks);
    QFETCH(int, omkeer);
    QFETCH(int, schikking);
    BoardFixture fixture;
    frmPlonkies w;
    if (level == 2)
        w.ui().optNiveau2->click();
    w.random().queue({reeks, omkeer, schikking});
    w.Form_Load();
    QCOMPARE(fixture.fatalMessages, QStringList());
    QCOMPARE(shownBoard(w, fixture.dir()), expectedBoard(level, reeks, omkeer, schikking));

    // Whatever the arrangement, each card fits one target only: its partner's.
    for (int k = 0; k < 4; ++k) {
        const QString partner = standardMember(reeks + 3 * k, level, omkeer != 1, {}).picture;
        QList<int> fits;
        for (int j = 0; j < 4; ++j) {
            if (w.ui().imgBeeld2[j]->tag() == w.ui().imgBeeld1[k]->tag())
                fits << j;
        }
        QCOMPARE(fits.size(), 1);
        QCOMPARE(w.ui().imgBeeld3[fits[0]]->picture().path(), fixture.dir() + "/Beeld/" + partner);
    }
}

void PairsTest::badInputIsTold_data()
{
    QTest::addColumn<QByteArray>("pairsFile");    // null: the file is removed
    QTest::addColumn<QString>("picture");         // under the program directory; "" none
    QTest::addColumn<QByteArray>("pictureBytes"); // null: the picture is removed
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("draw");
    QTest::addColumn<bool>("pairsFileBad");
    QTest::addColumn<QStringList>("fragments"); // "<dir>" is the program directory; none: no fault
    QTest::addColumn<int>("playedLevel");       // the level dealt after the message
    QTest::addColumn<QString>("blank");         // the picture that shows empty; "" none

    const QString pairsPath = "<dir>/Data/plonkies.txt";
    const QByteArray standard = standardWithLine(0, {});
    QByteArray fourteen;
    for (const QString &l : BoardFixture::standardLines(14))
        fourteen += l.toUtf8() + '\n';

    QTest::newRow("no pairs file") << QByteArray() << "" << QByteArray() << 1 << QList<int>{1, 1, 1} << true
                                   << QStringList{pairsPath, "bestaat niet"} << 1 << QString("");
    QTest::newRow("empty pairs file") << QByteArray("") << "" << QByteArray() << 1 << QList<int>{1, 1, 1} << true
                                      << QStringList{pairsPath, "0 regels", "minstens 15"} << 1 << QString("");
    QTest::newRow("14 lines") << fourteen << "" << QByteArray() << 2 << QList<int>{1, 1, 1} << true
                              << QStringList{pairsPath, "14 regels", "minstens 15", "paren van daarvoor"} << 2
                              << QString("");
    // The draw skips line 7: the whole file is checked at every set-up.
    QTest::newRow("line 7 with 5 fields, level 1")
        << standardWithLine(7, picturesOf(7) + "|a7") << "" << QByteArray() << 1 << QList<int>{2, 1, 1} << true
        << QStringList{pairsPath, "Regel 7", "niveau 1", "5 velden", "minstens 6"} << 1 << QString("");
    QTest::newRow("line 3 with 6 fields, level 2")
        << standardWithLine(3, picturesOf(3) + "|a3|b3") << "" << QByteArray() << 2 << QList<int>{3, 1, 1} << true
        << QStringList{pairsPath, "Regel 3", "niveau 2", "6 velden", "minstens 8", "verder op niveau 1"} << 1
        << QString("");
    QTest::newRow("line 3 with 6 fields, level 1: no fault")
        << standardWithLine(3, picturesOf(3) + "|a3|b3") << "" << QByteArray() << 1 << QList<int>{3, 1, 1} << false
        << QStringList() << 1 << QString("");
    // Past the bound a name is a hostile file's, not a child's word.
    QTest::newRow("a name of 201 letters, level 1")
        << standardWithLine(4, picturesOf(4) + '|' + QByteArray(201, 'm') + "|b4|aa4|bb4") << "" << QByteArray() << 1
        << QList<int>{4, 1, 1} << true
        << QStringList{pairsPath, "Regel 4", "niveau 1", "meer dan 200 tekens", "verder op niveau 2"} << 2
        << QString("");
    QTest::newRow("missing card picture")
        << standard << "Beeld/a7.svg" << QByteArray() << 1 << QList<int>{1, 1, 1} << false
        << QStringList{pairsPath, "Regel 7", "niveau 1", "niet gevonden; gezocht: <dir>/Beeld/a7.svg"} << 1
        << QString("a7.svg");
    QTest::newRow("missing partner picture")
        << standard << "Beeld/bb10.svg" << QByteArray() << 2 << QList<int>{1, 1, 1} << false
        << QStringList{pairsPath, "Regel 10", "niveau 2", "niet gevonden; gezocht: <dir>/Beeld/bb10.svg"} << 2
        << QString("bb10.svg");
    QTest::newRow("picture field without its leading backslash")
        << standardWithLine(4, "Beeld\\a4.svg|\\Beeld\\b4.svg|\\Beeld\\aa4.svg|\\Beeld\\bb4.svg|a4|b4|aa4|bb4") << ""
        << QByteArray() << 1 << QList<int>{1, 1, 1} << false
        << QStringList{pairsPath, "Regel 4", "niveau 1", "niet gevonden; gezocht: <dir>Beeld/a4.svg"} << 1
        << QString("a4.svg");
    QTest::newRow("text in an svg file") << standard << "Beeld/b13.svg"
                                         << QByteArray("Dit is geen plaatje maar een zin.\n") << 1
                                         << QList<int>{4, 1, 1} << false
                                         << QStringList{pairsPath, "Regel 13", "niveau 1", "<dir>/Beeld/b13.svg",
                                                        "geen leesbare afbeelding"}
                                         << 1 << QString("b13.svg");
    QTest::newRow("png with junk")
        << standardWithLine(5, "\\Beeld\\a5.svg|\\Beeld\\b5.svg|\\Beeld\\aa5.png|\\Beeld\\bb5.svg|a5|b5|aa5|bb5")
        << "Beeld/aa5.png" << QByteArray("\x89PNG\r\n\x1a\nrommel rommel rommel") << 2 << QList<int>{2, 1, 1} << false
        << QStringList{pairsPath, "Regel 5", "niveau 2", "<dir>/Beeld/aa5.png", "geen leesbare afbeelding"} << 2
        << QString("aa5.svg");
}

void PairsTest::badInputIsTold()
{
    QFETCH(QByteArray, pairsFile);
    QFETCH(QString, picture);
    QFETCH(QByteArray, pictureBytes);
    QFETCH(int, level);
    QFETCH(QList<int>, draw);
    QFETCH(bool, pairsFileBad);
    QFETCH(QStringList, fragments);
    QFETCH(int, playedLevel);
    QFETCH(QString, blank);

    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    w.random().queue({2, 2, 3});
    w.Form_Load();
    // One card already matched when the file breaks during play.
    dragCardTo(w, 1, centreIn(w, w.ui().shpPunt[matchingTarget(w, 1)]));
    QCOMPARE(fixture.fatalMessages, QStringList());
    const QStringList before = shownBoard(w, fixture.dir());
    QVERIFY(before != expectedBoard(1, 2, 2, 3));

    if (pairsFile.isNull())
        QVERIFY(QFile::remove(fixture.dir() + "/Data/plonkies.txt"));
    else
        fixture.writePairsFile(pairsFile);
    if (!picture.isEmpty()) {
        if (pictureBytes.isNull())
            QVERIFY(QFile::remove(fixture.dir() + '/' + picture));
        else
            writeFile(fixture.dir() + '/' + picture, pictureBytes);
    }

    // The child picks a level in the settings panel and closes it.
    w.imgInstellen_Click();
    (level == 1 ? w.ui().optNiveau1 : w.ui().optNiveau2)->click();
    w.random().queue(draw);
    w.ui().cmdInstellen->click();

    // After the first set-up a broken file never ends the game: the fault is
    // told and the game deals from the last good reading, at a level it serves.
    QCOMPARE(fixture.fatalMessages, QStringList());
    QCOMPARE(w.niveau(), playedLevel);
    // A picture broken during play shows as it was last read in the round
    // before, or empty if it was not on the board then (the first round's
    // pictures, a draw of chance, are no longer kept).
    const auto named = [](const QString &file) { return QRegularExpression("\\b" + QRegularExpression::escape(file)); };
    const bool shownBefore = !picture.isEmpty() && before.join('\n').contains(named(QFileInfo(picture).fileName()));
    QStringList expected = expectedBoard(playedLevel, draw[0], draw[1], draw[2]);
    if (!blank.isEmpty() && !shownBefore)
        expected.replaceInStrings(named(blank), "");
    QCOMPARE(shownBoard(w, fixture.dir()), expected);
    if (fragments.isEmpty()) {
        QCOMPARE(fixture.problemMessages, QStringList());
        return;
    }
    QCOMPARE(fixture.problemMessages.size(), 1);
    const QString message = fixture.problemMessages.first();
    QVERIFY2(message.contains(pairsFileBad  ? "Plonkies speelt verder op"
                              : shownBefore ? "Plonkies speelt verder met de vorige afbeelding"
                                            : "Plonkies speelt verder zonder deze afbeelding")
                 || (pairsFileBad && message.contains("Plonkies speelt verder met de paren van daarvoor")),
             qPrintable(message));
    for (QString fragment : fragments) {
        fragment.replace("<dir>", fixture.dir());
        QVERIFY2(message.contains(fragment), qPrintable(QString("'%1' not in:\n%2").arg(fragment, message)));
    }
    // Told once: the next set-up with the same fault plays on without a word.
    w.random().queue(draw);
    w.cmdOpnieuw_Click();
    QCOMPARE(fixture.problemMessages.size(), 1);
    QCOMPARE(fixture.fatalMessages, QStringList());
}

void PairsTest::goodInputIsShown_data()
{
    QTest::addColumn<QByteArray>("pairsFile");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("reeks");
    QTest::addColumn<int>("omkeer");
    QTest::addColumn<Names>("names"); // where they differ from the standard file

    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray utf8Line = picturesOf(1) + QString("|café|crème brûlée|aa1|bb1").toUtf8();
    const Names utf8Names{{1, {"café", "crème brûlée"}}};

    QTest::newRow("exactly 6 fields, level 1")
        << standardWithLine(4, picturesOf(4) + "|koe|melk") << 1 << 4 << 1 << Names{{4, {"koe", "melk"}}};
    QTest::newRow("exactly 6 fields, level 1, B as card")
        << standardWithLine(4, picturesOf(4) + "|koe|melk") << 1 << 4 << 2 << Names{{4, {"koe", "melk"}}};
    QTest::newRow("more than 8 fields") << standardWithLine(5,
                                                            picturesOf(5) + "|a5|b5|kip|ei|\\Beeld\\weg.svg|nog meer")
                                        << 2 << 5 << 1 << Names{{5, {"kip", "ei"}}};
    QTest::newRow("trailing bar, level 2")
        << standardWithLine(6, picturesOf(6) + "|a6|b6|kip|ei|") << 2 << 6 << 2 << Names{{6, {"kip", "ei"}}};
    QTest::newRow("trailing bar after 6 fields, level 1")
        << standardWithLine(6, picturesOf(6) + "|koe|melk|") << 1 << 6 << 1 << Names{{6, {"koe", "melk"}}};
    QTest::newRow("spaces beside bars kept in names") << standardWithLine(1, picturesOf(1) + "| de koe |melk |aa1| bb1")
                                                      << 1 << 1 << 1 << Names{{1, {" de koe ", "melk "}}};
    QTest::newRow("spaces beside bars kept in names, level 2")
        << standardWithLine(1, picturesOf(1) + "| de koe |melk |aa1| bb1") << 2 << 1 << 2
        << Names{{1, {"aa1", " bb1"}}};
    // Reeks 6 reaches line 15; level 2 shows the last field of each line.
    QTest::newRow("CR LF line ends") << standardWithLine(0, {}, "\r\n") << 2 << 6 << 1 << Names{};
    QTest::newRow("CR line ends") << standardWithLine(0, {}, "\r") << 2 << 6 << 2 << Names{};
    QTest::newRow("LF line ends") << standardWithLine(0, {}, "\n") << 2 << 6 << 1 << Names{};
    QTest::newRow("Windows-1252 bytes") << standardWithLine(2, picturesOf(2) + "|caf\xE9|\x80 5|aa2|bb2") << 1 << 2 << 1
                                        << Names{{2, {"café", "€ 5"}}};
    QTest::newRow("UTF-8 with BOM") << bom + standardWithLine(1, utf8Line) << 1 << 1 << 1 << utf8Names;
    QTest::newRow("UTF-8 without BOM") << standardWithLine(1, utf8Line) << 1 << 1 << 2 << utf8Names;
    QTest::newRow("final empty line") << standardWithLine(0, {}) + "\n" << 2 << 6 << 1 << Names{};
    QTest::newRow("no line end after line 15") << standardWithLine(0, {}).chopped(1) << 2 << 6 << 2 << Names{};
    QTest::newRow("broken lines after 15") << standardWithLine(0, {}) + "kapot\n\n|\n\\Beeld\\weg.svg|x\n"
                                           << 2 << 6 << 1 << Names{};
    // Only the lines used decide the encoding.
    QTest::newRow("UTF-8, a Windows-1252 byte on line 16") << standardWithLine(1, utf8Line) + "caf\xE9\n"
                                                           << 1 << 1 << 2 << utf8Names;
    // A long name is read; its label shows what fits.
    QTest::newRow("a name of 41 letters") << standardWithLine(4, picturesOf(4) + '|' + QByteArray(41, 'm') + "|b4") << 1
                                          << 4 << 1 << Names{{4, {QString(41, 'm'), "b4"}}};
    QTest::newRow("a name of 200 letters, level 2")
        << standardWithLine(4, picturesOf(4) + "|a4|b4|aa4|" + QByteArray(200, 'm')) << 2 << 4 << 2
        << Names{{4, {"aa4", QString(200, 'm')}}};
    QTest::newRow("a long line after line 15") << standardWithLine(0, {}) + QByteArray(100000, '|') + '\n'
                                               << 2 << 6 << 1 << Names{};
}

void PairsTest::goodInputIsShown()
{
    QFETCH(QByteArray, pairsFile);
    QFETCH(int, level);
    QFETCH(int, reeks);
    QFETCH(int, omkeer);
    QFETCH(Names, names);

    BoardFixture fixture;
    frmPlonkies w;
    fixture.writePairsFile(pairsFile);
    w.imgInstellen_Click();
    (level == 1 ? w.ui().optNiveau1 : w.ui().optNiveau2)->click();
    w.random().queue({reeks, omkeer, 1});
    w.ui().cmdInstellen->click();
    QCOMPARE(fixture.fatalMessages, QStringList());
    QCOMPARE(shownBoard(w, fixture.dir()), expectedBoard(level, reeks, omkeer, 1, names));
}

void PairsTest::pairsFileLookup_data()
{
    QTest::addColumn<bool>("fileHere");      // in the current directory
    QTest::addColumn<bool>("dataDirHere");   // its Data folder, with or without the file
    QTest::addColumn<bool>("fileInProgram"); // in the program directory
    QTest::addColumn<QString>("source");     // "here", "program", or "" when none is found
    QTest::addColumn<bool>("picturesHere");  // the current directory has pictures of its own

    QTest::newRow("current directory has one") << true << true << true << "here" << true;
    QTest::newRow("current directory has one, program directory none") << true << true << false << "here" << true;
    QTest::newRow("current directory has one, but no pictures") << true << true << true << "here" << false;
    QTest::newRow("current directory has none") << false << false << true << "program" << true;
    QTest::newRow("current directory has an empty Data folder") << false << true << true << "program" << true;
    QTest::newRow("neither has one") << false << true << false << "" << true;
}

void PairsTest::pairsFileLookup()
{
    QFETCH(bool, fileHere);
    QFETCH(bool, dataDirHere);
    QFETCH(bool, fileInProgram);
    QFETCH(QString, source);
    QFETCH(bool, picturesHere);

    QTemporaryDir here; // outlives the fixture, which restores the current directory
    BoardFixture fixture;
    frmPlonkies w;

    // Pictures of the current directory's own serve its own pairs file only.
    QDir(here.path()).mkpath("Beeld");
    if (picturesHere) {
        for (const QString &line : BoardFixture::standardLines())
            for (const QString &field : line.split('|').mid(0, 4))
                writeSvg(here.path() + QString(field).replace('\\', '/'));
    }
    Names hereNames;
    if (dataDirHere)
        QDir(here.path()).mkpath("Data");
    if (fileHere) {
        QByteArray bytes;
        for (int n = 1; n <= 15; ++n) {
            bytes += picturesOf(n) + QString("|hier a%1|hier b%1|hier aa%1|hier bb%1\n").arg(n).toUtf8();
            hereNames.insert(n, {QString("hier a%1").arg(n), QString("hier b%1").arg(n)});
        }
        writeFile(here.path() + "/Data/plonkies.txt", bytes);
    }
    if (!fileInProgram)
        QVERIFY(QFile::remove(fixture.dir() + "/Data/plonkies.txt"));
    QVERIFY(QDir::setCurrent(here.path()));

    w.random().queue({1, 1, 1});
    w.Form_Load();
    QCOMPARE(fixture.fatalMessages, QStringList());
    if (source.isEmpty()) {
        // Gone during play: told, and dealt from the reading of the first set-up.
        QCOMPARE(fixture.problemMessages.size(), 1);
        QVERIFY2(fixture.problemMessages.first().contains(fixture.dir() + "/Data/plonkies.txt"),
                 qPrintable(fixture.problemMessages.first()));
        QCOMPARE(shownBoard(w, fixture.dir()), expectedBoard(1, 1, 1, 1));
        return;
    }
    // Pictures come from beside the pairs file first, then from the program directory.
    const QString pictures = source == "here" && picturesHere ? QDir::currentPath() : fixture.dir();
    QCOMPARE(shownBoard(w, pictures), expectedBoard(1, 1, 1, 1, source == "here" ? hereNames : Names{}));
}

// A teacher's folder, taken during play, without one of its pictures: the
// message names the folder and the program directory, the places searched.
void PairsTest::missingPictureNamesEveryPlace()
{
    QTemporaryDir here;
    BoardFixture fixture;
    frmPlonkies w;
    QVERIFY(QDir(here.path()).mkpath("Data"));
    writeFile(here.path() + "/Data/plonkies.txt", standardWithLine(0, {}));
    QVERIFY(QFile::remove(fixture.dir() + "/Beeld/a7.svg"));
    QVERIFY(QDir::setCurrent(here.path()));

    w.random().queue({1, 1, 1}); // line 7's A at level 1 is a card
    w.Form_Load();
    QCOMPARE(fixture.problemMessages.size(), 1);
    const QString expected = QString("Regel 7, niveau 1: beeldje \"\\Beeld\\a7.svg\" niet gevonden; gezocht: "
                                     "%1/Beeld/a7.svg, %2/Beeld/a7.svg")
                                 .arg(here.path(), fixture.dir());
    QVERIFY2(fixture.problemMessages.first().contains(expected), qPrintable(fixture.problemMessages.first()));
}

QTEST_MAIN(PairsTest)
// A name too wide for its label is dealt all the same and shown cut at both
// sides of its centred text, on one line in the label's own size.
void PairsTest::longNameIsShownCut()
{
    const QString name(200, QLatin1Char('M'));
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    fixture.writePairsFile(standardWithLine(4, picturesOf(4) + "|kort|" + name.toUtf8() + "|aa4|bb4"));
    w.imgInstellen_Click();
    w.ui().optNiveau1->click();
    w.random().queue({4, 1, 1});
    w.ui().cmdInstellen->click();
    QCOMPARE(fixture.fatalMessages, QStringList());
    QCOMPARE(fixture.problemMessages, QStringList());
    toolkit::Label *shown = nullptr;
    for (toolkit::Label *label : w.ui().lblBeeld3)
        if (label->caption() == name)
            shown = label;
    QVERIFY(shown);
    QVERIFY(!shown->isHidden());
    QCOMPARE(shown->width(), NameLabel::widthInPixels());
    QVERIFY(NameLabel::textWidth(name) > shown->width());
    // Letters reach both edges: the name runs on past the label, cut off.
    const QImage picture = shown->grab().toImage();
    const QRgb background = picture.pixel(0, picture.height() - 1);
    const auto inked = [&](int x) {
        for (int y = 0; y < picture.height(); ++y)
            if (qAbs(qGray(picture.pixel(x, y)) - qGray(background)) > 64)
                return true;
        return false;
    };
    QVERIFY(inked(1));
    QVERIFY(inked(picture.width() - 2));
}

#include "tst_pairs.moc"
