// plonkies-controle, the real executable, over a table of teachers' folders:
// what it prints, line by line, and its exit status.
#include "HostilePictures.h"
#include "pairs/NameLabel.h"
#include "pairs/Themes.h"
#include "toolkit/files/Directories.h"
#include "toolkit/sound/SpeechText.h"

#include <QtTest>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pairs;

namespace {

// The checker closes its report with one verdict line covering both levels, and these are its four
// forms. A problem turns the verdict of the level whose fields it touches and makes the exit
// status 1. A picture or pair that merely earns a warning leaves both verdicts at "in orde" and
// the status at 0.
const QString BothFine = QStringLiteral("niveau 1 (gemakkelijk): in orde; niveau 2 (moeilijker): in orde");
const QString Level1Broken = QStringLiteral("niveau 1 (gemakkelijk): niet in orde; niveau 2 (moeilijker): in orde");
const QString Level2Broken = QStringLiteral("niveau 1 (gemakkelijk): in orde; niveau 2 (moeilijker): niet in orde");
const QString BothBroken = QStringLiteral("niveau 1 (gemakkelijk): niet in orde; niveau 2 (moeilijker): niet in orde");
// Expected to be wider than the 148 pixels a name gets. Its exact width is not written down here:
// the test measures it when it runs and fills it in for %WIDTH%.
const QString WideName = QStringLiteral("olifantenslurfparade");

// The shipped pairs file's lines: fifteen good ones, no picture or name twice in a round.
QList<QByteArray> shippedLines()
{
    // Read from the program directory, so the tables below are variations on the real file. A file
    // that can't be opened gives an empty list, which initTestCase() catches by asking for 15
    // lines.
    QFile file(toolkit::Directories::programDirectory() + "/Data/plonkies.txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Trimming before the split keeps the file's last line end from yielding an empty extra line.
    // A carriage return at the end of an inner line survives the split, which is why both users of
    // this list trim the line they take.
    return file.readAll().trimmed().split('\n');
}

// A shipped line with some fields replaced: {field, text}.
QByteArray shippedLine(int line, const QMap<int, QByteArray> &fields)
{
    // Lines count from 1 and fields from 0, as in the checker's messages: shippedLine(3, {{1,
    // "\\Beeld\\weg.png"}}) changes the second field of the third line. Fields 0 and 1 are the
    // pictures of level 1 and 4 and 5 their names; 2 and 3 are the pictures of level 2, with names
    // in 6 and 7.
    QList<QByteArray> parts = shippedLines().value(line - 1).trimmed().split('|');
    // The replacement overwrites an existing field and does not add one, so a key must lie within
    // the line: 0 to 7 for a line of eight fields.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        parts[it.key()] = it.value();
    return parts.join('|');
}

// The shipped lines with some replaced: {line number, text}.
QByteArray pairsFile(const QMap<int, QByteArray> &replaced = {}, int lines = 15)
{
    // A replacement counts by its line number and is used only if that number is within the
    // requested lines. A line without a replacement comes from the shipped file; asking for fewer
    // than 15 gives the short files.
    const QList<QByteArray> shipped = shippedLines();
    QByteArray bytes;
    // The lines end in a carriage return and a line feed, so the checker has to cope with Windows
    // line ends in these files, whatever the shipped file uses.
    for (int line = 1; line <= lines; ++line)
        bytes += replaced.value(line, shipped.value(line - 1).trimmed()) + "\r\n";
    return bytes;
}

// A plain square picture of one colour, as a PNG file's bytes.
QByteArray png(QColor colour)
{
    // The format has no transparency and the fill covers the whole square, so a pale colour counts
    // for 100% of the picture in the warnings below.
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The folder is made first, because opening a file for writing does not create the folders
    // above it. The result is false if the file can't be opened or takes fewer bytes than given,
    // so callers wrap this in QVERIFY.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString checker()
{
    // The checker is expected beside the test executable; initTestCase() stops the run if it isn't
    // there or can't be executed.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plonkies-controle");
}

// What the checker prints for a folder, line by line, and its exit status.
QStringList checkFolder(const QString &folder, int *status)
{
    // The status is written only after a normal end. After a crash or a timeout the caller keeps
    // its own -1 and gets one line in parentheses, so the comparison of the lines fails with a
    // readable reason.
    QProcess run;
    run.start(checker(), {folder});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit)
        return {QStringLiteral("(the checker did not end normally)")};
    *status = run.exitCode();
    QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n');
    // The line feed after the last printed line leaves one empty string behind the split. Just
    // that one is dropped, so an extra blank line from the checker would still show up as a
    // difference.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// The rows that write files do so in folders of their own under m_dir, named after the test and
// the row, so the files of one row can't influence another. Nothing is written in the top of m_dir
// itself, and usageErrors() depends on that: it needs a folder without Data.
class tst_controle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsEveryProblem_data();
    void reportsEveryProblem();
    void checksTheThemeCard_data();
    void checksTheThemeCard();
    void checksTheVoicesTable_data();
    void checksTheVoicesTable();
    void shippedSetsWarnOfNothing_data();
    void shippedSetsWarnOfNothing();
    void usageErrors_data();
    void usageErrors();
    void help_data();
    void help();

private:
    // Lives as long as the test object and is removed with everything in it when that is
    // destroyed.
    QTemporaryDir m_dir;
};

// Qt Test runs this before the other tests and their tables, and skips those if it fails. The
// tables rely on that: they take shipped lines by number and replace fields in them, which needs
// the 15 lines to be there.
void tst_controle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFileInfo(checker()).isExecutable(), qPrintable(checker()));
    QCOMPARE(shippedLines().size(), 15);
}

// A row holds a whole pairs file, at most one picture of the teacher's own, and the full output in
// order: problems by line and then by field, the verdict last. The problem rows start from the
// shipped file and change as little as they can, so the line reported can only come from that
// change.
void tst_controle::reportsEveryProblem_data()
{
    QTest::addColumn<QByteArray>("pairs");
    QTest::addColumn<QString>("ownPicture"); // Beeld/<name> in the teacher's folder
    QTest::addColumn<QByteArray>("ownPictureBytes");
    QTest::addColumn<QStringList>("expected"); // %DIR%: the folder, %PROG%: the program directory
    QTest::addColumn<int>("status");

    const QByteArray bluePng = png(Qt::darkBlue);
    // An empty picture name means that no picture is written in the teacher's folder; the pictures
    // then have to come from the program directory.
    QTest::newRow("good file") << pairsFile() << QString() << QByteArray() << QStringList{BothFine} << 0;
    // Only eigen.png is written in the teacher's folder; web.svg and vlieg.svg must still be found
    // in the program directory. The same picture stands in fields 0 and 2, once for each level,
    // and that is not a duplicate.
    QTest::newRow("own picture beside the file") << pairsFile(
        {{4, "\\Beeld\\eigen.png|\\Beeld\\web.svg|\\Beeld\\eigen.png|\\Beeld\\vlieg.svg|hond|bot|herder|hok"}})
                                                 << "eigen.png" << bluePng << QStringList{BothFine} << 0;
    // Too few lines breaks both levels at once, and it is the one problem told. The next row has a
    // single line to get the singular "1 regel".
    QTest::newRow("short file") << pairsFile({}, 12) << QString() << QByteArray()
                                << QStringList{"het bestand heeft 12 regels; er zijn er minstens 15 nodig", BothBroken}
                                << 1;
    QTest::newRow("one line") << pairsFile({}, 1) << QString() << QByteArray()
                              << QStringList{"het bestand heeft 1 regel; er zijn er minstens 15 nodig", BothBroken}
                              << 1;
    // A line with fewer than 6 fields fails level 1 and, since level 2 needs 8, that level as
    // well. One message covers both, and it names the lower bound.
    QTest::newRow("a line of one field")
        << pairsFile({{4, "\\Beeld\\spin.svg"}}) << QString() << QByteArray()
        << QStringList{"regel 4: 1 veld; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig", BothBroken} << 1;
    // Six fields reach up to field 5, the last one level 1 needs, so level 1 stays fine although
    // fields 2 and 3 are empty. The names of level 2 would be fields 6 and 7, hence the minimum of
    // 8, and the empty pictures get no message of their own.
    QTest::newRow("six fields") << pairsFile({{5, "\\Beeld\\regen.svg|\\Beeld\\paraplu.svg|||regen|paraplu"}})
                                << QString() << QByteArray()
                                << QStringList{"regel 5: 6 velden; voor niveau 2 (moeilijker) zijn er minstens 8 nodig",
                                               Level2Broken}
                                << 1;
    // The message lists the places in the order they are searched: the teacher's folder first,
    // then the program directory. The backslashes of the field come out as slashes in these paths.
    QTest::newRow("missing picture")
        << pairsFile({{3, shippedLine(3, {{1, "\\Beeld\\weg.png"}})}}) << QString() << QByteArray()
        << QStringList{"regel 3, veld 1: beeldje \"\\Beeld\\weg.png\" niet gevonden; gezocht: "
                       "%DIR%/Beeld/weg.png, %PROG%/Beeld/weg.png",
                       Level1Broken}
        << 1;
    // This file exists, so the message is about its content and names the one path that was found,
    // not the places searched. Field 2 belongs to level 2, which is why level 1 stays in order.
    QTest::newRow("not a picture")
        << pairsFile({{7, shippedLine(7, {{2, "\\Beeld\\kapot.png"}})}}) << "kapot.png"
        << QByteArray("dit is geen beeldje\n")
        << QStringList{"regel 7, veld 2: beeldje \"\\Beeld\\kapot.png\" is niet te gebruiken: "
                       "%DIR%/Beeld/kapot.png: het bestand is geen leesbare afbeelding",
                       Level2Broken}
        << 1;
    // The drawing is well-formed but refers to a device outside itself. It must be refused with
    // that reference in the message, not drawn without it; the device would also deliver bytes
    // without end if it were read.
    QTest::newRow("refused picture")
        << pairsFile({{8, shippedLine(8, {{0, "\\Beeld\\buiten.svg"}})}}) << "buiten.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"32\" height=\"32\"><image xlink:href=\"/dev/zero\" width=\"32\" height=\"32\"/></svg>\n")
        << QStringList{"regel 8, veld 0: beeldje \"\\Beeld\\buiten.svg\" is niet te gebruiken: "
                       "%DIR%/Beeld/buiten.svg: de afbeelding verwijst naar iets buiten het bestand: /dev/zero",
                       Level1Broken}
        << 1;
    // With 5000 scans against the 32 the message allows, the picture has to be turned down before
    // it is decoded in full. The test's limit of 20 seconds on the checker also guards that.
    QTest::newRow("a JPEG of 5000 scans")
        << pairsFile({{8, shippedLine(8, {{0, "\\Beeld\\bom.jpg"}})}}) << "bom.jpg" << scanBombJpeg(5000)
        << QStringList{"regel 8, veld 0: beeldje \"\\Beeld\\bom.jpg\" is niet te gebruiken: "
                       "%DIR%/Beeld/bom.jpg: de JPEG-afbeelding is opgebouwd uit meer dan 32 lagen (scans), een "
                       "gewone foto uit hooguit een stuk of tien; zo'n bestand kost te veel tijd om te lezen",
                       Level1Broken}
        << 1;
    // Here arg() fills in the name only: it looks for a percent sign followed by a number, so
    // %WIDTH% stays in place until the test replaces it.
    QTest::newRow("name too wide") << pairsFile({{12, shippedLine(12, {{6, WideName.toUtf8()}})}}) << QString()
                                   << QByteArray()
                                   << QStringList{QStringLiteral(
                                                      "regel 12, veld 6: de naam \"%1\" is te breed voor zijn vakje "
                                                      "(%WIDTH% beeldpunten; er passen er 148)")
                                                      .arg(WideName),
                                                  Level2Broken}
                                   << 1;
    QTest::newRow("two faults, both told")
        << pairsFile({{2, "\\Beeld\\kip.svg|\\Beeld\\ei.svg|kip|ei"}, {9, shippedLine(9, {{0, "Beeld\\vuur.svg"}})}})
        << QString() << QByteArray()
        << QStringList{"regel 2: 4 velden; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig",
                       "regel 9, veld 0: beeldje \"Beeld\\vuur.svg\" niet gevonden; gezocht: "
                       "%DIR%Beeld/vuur.svg, %PROG%Beeld/vuur.svg (een beeldje begint met \\, zoals \\Beeld\\koe.svg)",
                       BothBroken}
        << 1;
    // Lines 1, 4, 7, 10 and 13 meet in one round, and so do 2, 5, ... and 3, 6, ...
    QTest::newRow("card twice in a round")
        << pairsFile({{7, shippedLine(7, {{0, "\\Beeld\\koe.svg"}})}}) << QString() << QByteArray()
        << QStringList{"regel 7, veld 0: beeldje \"\\Beeld\\koe.svg\" staat ook op regel 1 (veld 0); "
                       "regels 1, 4, 7, 10 en 13 komen samen in één ronde",
                       Level1Broken}
        << 1;
    QTest::newRow("a card as another line's partner")
        << pairsFile({{13, shippedLine(13, {{1, "\\Beeld\\koe.svg"}})}}) << QString() << QByteArray()
        << QStringList{"regel 13, veld 1: beeldje \"\\Beeld\\koe.svg\" staat ook op regel 1 (veld 0); "
                       "regels 1, 4, 7, 10 en 13 komen samen in één ronde",
                       Level1Broken}
        << 1;
    QTest::newRow("partner twice in a round, level 2")
        << pairsFile({{11, shippedLine(11, {{3, "\\Beeld\\spiegelei.svg"}})}}) << QString() << QByteArray()
        << QStringList{"regel 11, veld 3: beeldje \"\\Beeld\\spiegelei.svg\" staat ook op regel 2 (veld 3); "
                       "regels 2, 5, 8, 11 en 14 komen samen in één ronde",
                       Level2Broken}
        << 1;
    QTest::newRow("name twice in a round")
        << pairsFile({{15, shippedLine(15, {{5, "Bij"}})}}) << QString() << QByteArray()
        << QStringList{"regel 15, veld 5: naam \"Bij\" staat ook op regel 3 (veld 4); "
                       "regels 3, 6, 9, 12 en 15 komen samen in één ronde",
                       Level1Broken}
        << 1;
    QTest::newRow("the same picture in another round")
        << pairsFile({{2, shippedLine(2, {{1, "\\Beeld\\melk.svg"}, {5, "melk"}})}}) << QString() << QByteArray()
        << QStringList{BothFine} << 0;
    // "moeilijker" dealing a pair "gemakkelijk" deals already is told, and still plays.
    QTest::newRow("level 2 the pair of its own level 1")
        << pairsFile({{3, shippedLine(3, {{3, "\\Beeld\\honing.svg"}, {7, "honing"}})}}) << QString() << QByteArray()
        << QStringList{"regel 3: waarschuwing: het paar \"honingbij\" en \"honing\" van niveau 2 (moeilijker) staat "
                       "op regel 3 ook bij niveau 1 (gemakkelijk); kies voor niveau 2 een ander paar",
                       BothFine}
        << 0;
    QTest::newRow("level 2 another line's level-1 pair, turned round")
        << pairsFile(
               {{5, "\\Beeld\\regen.svg|\\Beeld\\paraplu.svg|\\Beeld\\melk.svg|\\Beeld\\koe.svg|regen|paraplu|melk|"
                    "koe"}})
        << QString() << QByteArray()
        << QStringList{"regel 5: waarschuwing: het paar \"melk\" en \"koe\" van niveau 2 (moeilijker) staat op "
                       "regel 1 ook bij niveau 1 (gemakkelijk); kies voor niveau 2 een ander paar",
                       BothFine}
        << 0;
    QTest::newRow("level 2 sharing one member with level 1")
        << pairsFile({{5, "\\Beeld\\regen.svg|\\Beeld\\paraplu.svg|\\Beeld\\koe.svg|\\Beeld\\paraplu.svg|regen|paraplu|"
                          "koe|paraplu"}})
        << QString() << QByteArray() << QStringList{BothFine} << 0;
    // The field decides the background a picture is measured against: field 2 against the grey
    // board, field 1 in the next row against the yellow column. Both rows use a solid colour close
    // to that background, and as a warning it leaves the status at 0.
    QTest::newRow("pale on the board")
        << pairsFile({{10, shippedLine(10, {{2, "\\Beeld\\bleek.png"}})}}) << "bleek.png"
        << png(QColor(0xDC, 0xDC, 0xDC))
        << QStringList{"regel 10, veld 2: waarschuwing: beeldje \"\\Beeld\\bleek.png\" is "
                       "te bleek voor het grijze bord: 100% ervan valt weg tegen de "
                       "achtergrond",
                       BothFine}
        << 0;
    QTest::newRow("pale in the column") << pairsFile({{6, shippedLine(6, {{1, "\\Beeld\\bleek.png"}})}}) << "bleek.png"
                                        << png(QColor(0xFF, 0xFF, 0xCC))
                                        << QStringList{"regel 6, veld 1: waarschuwing: beeldje \"\\Beeld\\bleek.png\" "
                                                       "is te bleek voor de gele kolom: 100% ervan valt weg tegen de "
                                                       "achtergrond",
                                                       BothFine}
                                        << 0;
    // Drawings are measured beside the reading: the warning still comes in
    // its place, before a later field's problem on the same line.
    QTest::newRow("pale drawing before the line's next problem")
        << pairsFile({{6, shippedLine(6, {{1, "\\Beeld\\bleek.svg"}, {5, WideName.toUtf8()}})}}) << "bleek.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
                      "<rect width=\"100\" height=\"100\" fill=\"#FFFFCC\"/></svg>")
        << QStringList{"regel 6, veld 1: waarschuwing: beeldje \"\\Beeld\\bleek.svg\" is te bleek voor de gele "
                       "kolom: 100% ervan valt weg tegen de achtergrond",
                       QStringLiteral("regel 6, veld 5: de naam \"%1\" is te breed voor zijn vakje (%WIDTH% "
                                      "beeldpunten; er passen er 148)")
                           .arg(WideName),
                       Level1Broken}
        << 1;
}

void tst_controle::reportsEveryProblem()
{
    QFETCH(QByteArray, pairs);
    QFETCH(QString, ownPicture);
    QFETCH(QByteArray, ownPictureBytes);
    QFETCH(QStringList, expected);
    QFETCH(int, status);

    // The row's name, with underscores for its spaces, becomes the folder, so two rows must not
    // have the same name.
    const QString folder = m_dir.path() + "/" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(writeFile(folder + "/Data/plonkies.txt", pairs));
    if (!ownPicture.isEmpty())
        QVERIFY(writeFile(folder + "/Beeld/" + ownPicture, ownPictureBytes));
    // The paths and the width are known only now, so the marks in the table are replaced in this
    // row's own copy of the lines.
    for (QString &line : expected) {
        line.replace("%DIR%", folder)
            .replace("%PROG%", toolkit::Directories::programDirectory())
            .replace("%WIDTH%", QString::number(NameLabel::textWidth(WideName)));
    }

    // This test passes the pairs file itself, while checkFolder() passes the folder above it;
    // between them the tests cover both ways of calling the checker. The limit of 20 seconds turns
    // a checker that hangs on a picture into a failure.
    QProcess run;
    run.start(checker(), {folder + "/Data/plonkies.txt"});
    QVERIFY(run.waitForFinished(20000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The whole list is compared, so an extra, missing or misplaced line fails too. The lines go
    // before the status because they say more about what went wrong.
    QCOMPARE(lines, expected);
    QCOMPARE(run.exitCode(), status);
}

void tst_controle::checksTheVoicesTable_data()
{
    QTest::addColumn<QString>("kind"); // what stands at Data/Uitspraak.txt
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("problems");
    // Every row through the function the checker calls; the marked one
    // through the checker too, as a teacher runs it.
    QTest::addColumn<bool>("viaChecker");

    QTest::newRow("good table") << "file" << QByteArray("# mijn woorden\nkoe|[[ku:]]\nolifant|olie-fant\n")
                                << QStringList() << false;
    // The length is given because the text holds a zero byte: without it the array would end
    // there, at "koe|k", and the bytes that aren't UTF-8 would be lost.
    QTest::newRow("binary file") << "file" << QByteArray("koe|k\0\xFF\xFEoe\n", 12)
                                 << QStringList{"%TABLE%: dit is geen tekstbestand in UTF-8"} << false;
    // Opening a FIFO for reading waits for a writer, and none comes here. The kind of file
    // therefore has to be checked before it is read; the link to /dev/zero in the next row has no
    // end to read up to.
    QTest::newRow("a FIFO") << "fifo" << QByteArray() << QStringList{"%TABLE%: het is geen gewoon bestand"} << false;
    QTest::newRow("/dev/zero linked in") << "zero" << QByteArray() << QStringList{"%TABLE%: het is geen gewoon bestand"}
                                         << false;
    // Eight bytes repeated 131072 times make 1048576, far over the 64 kB in the message. The
    // entries themselves are good, so the size is the only thing to object to.
    QTest::newRow("1 MB table") << "file" << QByteArray("koe|kat\n").repeated(128 * 1024)
                                << QStringList{"%TABLE%: het bestand is te groot (meer dan 64 kB)"} << false;
    // Each crashed espeak-ng 1.51 as the game said the word.
    QTest::newRow("entries that crashed the voice")
        << "file"
        << "koe|ku\nhoe|[[" + QByteArray(400, 'a') + "]]\nheet|a." + QByteArray(170, 'c') + "\n"
        << QStringList{"%TABLE%, regel 2: de uitspraak van \"hoe\" is te lang (hoogstens 100 tekens)",
                       "%TABLE%, regel 3: de uitspraak van \"heet\" is te lang (hoogstens 100 tekens)"}
        << true;
    // Both entries stay under the 100 characters of the row above, 69 and 15 long, so that check
    // lets them through. What remains is the limit on one stretch of sounds, tried with 65, and
    // the one on consonants in a row, tried with 13.
    QTest::newRow("entries just over a bound")
        << "file"
        << "hoe|[[" + QByteArray(65, 'a') + "]]\nheet|a." + QByteArray(13, 'c') + "\n"
        << QStringList{"%TABLE%, regel 1: de uitspraak van \"hoe\": de klanken \"aaaaaaaaaaaaaaaaaaaa…\" zijn te "
                       "lang voor de stem",
                       "%TABLE%, regel 2: de uitspraak van \"heet\": te veel medeklinkers achter elkaar in "
                       "\"a.ccccccccccccc\""}
        << false;
}

// The pronunciation table beside the pairs: what the voice would skip is a
// problem of the theme, and the checker says so.
void tst_controle::checksTheVoicesTable()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, table);
    QFETCH(QStringList, problems);
    QFETCH(bool, viaChecker);
    // A slash in a row's name, as in "/dev/zero linked in", makes nested folders here; writeFile()
    // creates them along with Data.
    const QString folder = m_dir.path() + "/tabel-" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(writeFile(folder + "/Data/plonkies.txt", pairsFile()));
    const QString tablePath = folder + "/Data/Uitspraak.txt";
    if (kind == "file")
        QVERIFY(writeFile(tablePath, table));
    else if (kind == "fifo")
        QCOMPARE(mkfifo(QFile::encodeName(tablePath).constData(), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", tablePath));

    // Must be taken now: the << in the checker's comparison below appends the verdict to this same
    // list, after which it is no longer empty.
    const bool fine = problems.isEmpty();
    for (QString &problem : problems)
        problem.replace("%TABLE%", tablePath);
    // The function is tested directly, with its problems in order of the table's lines. Most rows
    // end here, which saves running the checker and reading all the pictures again.
    QCOMPARE(toolkit::speechtext::tableFileProblems(tablePath), problems);
    if (!viaChecker)
        return;
    int status = -1;
    // The table's problems come before the verdict, which still calls both levels fine because the
    // pairs are. The exit status does count them, so it is 1 with two good levels.
    QCOMPARE(checkFolder(folder, &status), problems << BothFine);
    QCOMPARE(status, fine ? 0 : 1);
}

void tst_controle::checksTheThemeCard_data()
{
    QTest::addColumn<QByteArray>("info");  // thema.txt's bytes; "FIFO", "ZERO": no file but that
    QTest::addColumn<QString>("expected"); // the line about it, %INFO% its path; empty: none
    QTest::addColumn<bool>("viaChecker");  // through the checker too, not only its function
    // The test puts kaart.png in the folder for each row, so this card refers to a picture that
    // exists.
    const QByteArray good = "naam|Dieren\nbeeld|\\Beeld\\kaart.png\n";
    // A null array means that no thema.txt is written at all, and that is no problem. The test
    // asks isNull() and not isEmpty(), so an empty file would be a different row.
    QTest::newRow("none: the folder's name stands in") << QByteArray() << QString() << false;
    QTest::newRow("a good card") << good << QString() << false;
    // The length of 30 carries the text past its zero byte. It cuts the picture's name short as
    // well, but the card must be refused as no text before that matters, since the test wants one
    // problem.
    QTest::newRow("binary") << QByteArray("naam|\x01\x02\x00\xff\nbeeld|\\Beeld\\kaart.png\n", 30)
                            << "%INFO%: dit is geen tekstbestand" << false;
    QTest::newRow("a FIFO") << QByteArray("FIFO") << "%INFO%: het is geen gewoon bestand" << false;
    QTest::newRow("a link to /dev/zero") << QByteArray("ZERO") << "%INFO%: het is geen gewoon bestand" << false;
    QTest::newRow("a megabyte") << good + QByteArray(1 << 20, '#') << "%INFO%: het bestand is te groot (meer dan 4 kB)"
                                << false;
    QTest::newRow("no name") << QByteArray("beeld|\\Beeld\\kaart.png\n")
                             << "%INFO%: de regel \"naam|...\" met de naam van het thema ontbreekt" << false;
    // The path climbs out of the theme's folder with "..". The message is about where the picture
    // lies, so it must come whether or not such a file exists.
    QTest::newRow("a picture outside the folder")
        << QByteArray("naam|Dieren\nbeeld|\\..\\..\\etc\\passwd\n")
        << "%INFO%: \"beeld|...\" moet een beeldje in de map van het thema zijn" << false;
    QTest::newRow("a picture that is not there") << QByteArray("naam|Dieren\nbeeld|\\Beeld\\weg.svg\n")
                                                 << "%INFO%: het beeldje \\Beeld\\weg.svg staat niet in de map" << true;
}

// Given a theme's folder, the checker reads its card as the game lists it.
void tst_controle::checksTheThemeCard()
{
    QFETCH(QByteArray, info);
    QFETCH(QString, expected);
    QFETCH(bool, viaChecker);
    // These row names contain colons, apostrophes and slashes, so anything that isn't a letter,
    // digit or underscore is replaced, keeping each folder directly under m_dir.
    const QString folder = m_dir.path() + "/kaart-"
                           + QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("\\W"), "_");
    QVERIFY(writeFile(folder + "/Data/plonkies.txt", pairsFile()));
    QVERIFY(writeFile(folder + "/Beeld/kaart.png", png(Qt::darkBlue)));
    const QString path = folder + "/thema.txt";
    if (info == "FIFO")
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
    else if (info == "ZERO")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (!info.isNull())
        QVERIFY(writeFile(path, info));
    expected.replace("%INFO%", path);

    const QStringList problems = pairs::Themes::infoProblems(folder);
    // A card yields at most one problem, even when more could be said about it. Its text is
    // compared by its beginning, which leaves room for an explanation after it.
    QCOMPARE(problems.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QVERIFY2(problems.first().startsWith(expected), qPrintable(problems.first()));
    if (!viaChecker)
        return;
    int status = -1;
    // The list is constant and + makes a new one, so the order is the card's problem and then the
    // verdict. The fixed status of 1 below means that a row marked for the checker must be one
    // with a problem.
    QCOMPARE(checkFolder(folder, &status), problems + QStringList{BothFine});
    QCOMPARE(status, 1);
}

// The game's own pairs and every shipped theme: not even a warning, so a
// teacher who copies one starts from a clean report.
void tst_controle::shippedSetsWarnOfNothing_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plonkies") << toolkit::Directories::programDirectory();
    const QDir themes(toolkit::Directories::programDirectory() + QStringLiteral("/Themas"));
    // The rows come from the folders on disk, sorted by name, so a theme added to Themas is tested
    // without a change here.
    for (const QString &id : themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        QTest::newRow(qPrintable(id)) << themes.filePath(id);
}

void tst_controle::shippedSetsWarnOfNothing()
{
    QFETCH(QString, folder);
    int status = -1;
    // One line and nothing else: a warning would leave the status at 0, so the status alone would
    // not notice it.
    QCOMPARE(checkFolder(folder, &status), QStringList{BothFine});
    QCOMPARE(status, 0);
}

void tst_controle::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no argument") << QStringList{} << "gebruik: plonkies-controle BESTAND";
    QTest::newRow("two arguments") << QStringList{"a", "b"} << "gebruik: plonkies-controle BESTAND";
    QTest::newRow("missing file") << QStringList{"%DIR%/nergens/plonkies.txt"} << "het bestand bestaat niet";
    // The temporary folder itself exists but has no Data folder, so the message must name the file
    // that was looked for in it.
    QTest::newRow("folder without Data") << QStringList{"%DIR%"} << "%DIR%/Data/plonkies.txt";
}

void tst_controle::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    for (QString &a : arguments)
        a.replace("%DIR%", m_dir.path());
    message.replace("%DIR%", m_dir.path());

    QProcess run;
    run.start(checker(), arguments);
    QVERIFY(run.waitForFinished(20000));
    const QString said = QString::fromLocal8Bit(run.readAllStandardError());
    // The message goes to the error output and may have more around it, so only its presence is
    // tested. The ordinary output must stay empty, and status 2 keeps a wrong call apart from
    // status 1, a problem in the pairs.
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY(run.readAllStandardOutput().isEmpty());
    QCOMPARE(run.exitCode(), 2);
}

void tst_controle::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("long") << "--help";
    QTest::newRow("short") << "-h";
}

// A teacher who asks gets the usage, not "het bestand bestaat niet".
void tst_controle::help()
{
    QFETCH(QString, option);
    QProcess run;
    run.start(checker(), {option});
    QVERIFY(run.waitForFinished(20000));
    const QString said = QString::fromLocal8Bit(run.readAllStandardOutput());
    // Help that was asked for goes to the ordinary output with status 0, unlike the same usage
    // line after a wrong call. The texts looked for include the rules on duplicates and on level
    // 2, and one of them spans a line break, so wrapping the help differently fails here.
    QVERIFY2(said.startsWith("gebruik: plonkies-controle BESTAND\n"), qPrintable(said));
    QVERIFY2(said.contains("twee keer in één ronde"), qPrintable(said));
    QVERIFY2(said.contains("paar voor niveau 2 (moeilijker) dat al een paar\nvoor niveau 1 is"), qPrintable(said));
    QVERIFY2(said.contains("-h, --help"), qPrintable(said));
    QCOMPARE(run.readAllStandardError(), QByteArray());
    QCOMPARE(run.exitCode(), 0);
}

QTEST_MAIN(tst_controle)
#include "tst_controle.moc"
