// Files a teacher (or anyone) can put where the game reads: FIFOs, devices,
// huge files, endless lines, SVG that reaches out. Each is told by name and
// the game neither hangs (CTest's timeout catches that) nor fills memory.
#include "BoardFixture.h"
#include "HostilePictures.h"
#include "board/frmPlonkies.h"
#include "screens/GameAudio.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

using namespace board;
using namespace screens;

namespace {

// The data rows carry the kind as an int, and the test casts it back. Utf16 takes its bytes as
// UTF-8 text and recodes them.
enum class Kind { Fifo, LinkToZero, LinkToRandom, Directory, Sparse, Bytes, Utf16 };

// Makes path into the hostile thing; size is for Sparse (a file of zeros
// that costs no disk) or the text after the prefix.
void makeHostile(const QString &path, Kind kind, const QByteArray &bytes, qint64 size)
{
    // Whatever file is there must go first, because mkfifo() and link() refuse a path that is
    // taken. A QVERIFY that fails in this helper leaves only the helper: the test is marked as
    // failed but goes on.
    QFile::remove(path);
    switch (kind) {
    case Kind::Fifo:
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case Kind::LinkToZero:
        QVERIFY(QFile::link("/dev/zero", path));
        break;
    case Kind::LinkToRandom:
        QVERIFY(QFile::link("/dev/urandom", path));
        break;
    case Kind::Directory:
        QVERIFY(QDir().mkpath(path));
        break;
    case Kind::Sparse: {
        // The prefix is written first and the file reopened with ReadWrite, which does not
        // truncate it. resize() then adds the zeros behind the prefix, for example 50 MB after
        // "RIFF".
        writeFile(path, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(bytes.size() + size));
        break;
    }
    case Kind::Bytes:
        writeFile(path, bytes);
        break;
    case Kind::Utf16: {
        // 0xFF 0xFE announces little-endian text and utf16() gives units in the machine's own
        // order, so the two agree on a little-endian machine. size() counts units, with two for a
        // surrogate pair, so twice that is the length in bytes.
        const QString text = QString::fromUtf8(bytes);
        writeFile(path,
                  QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
        break;
    }
    }
}

// The CRC-32 that PNG uses, worked out bit by bit with the reflected polynomial: start from all
// ones, shift to the right, invert at the end. The text "123456789" gives 0xCBF43926.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        // Without the cast a byte such as 0x89 would be sign-extended where char is signed, and
        // would disturb the upper 24 bits as well.
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

QByteArray big32(quint32 value)
{
    // PNG stores numbers with the highest byte first: 30000 becomes 00 00 75 30.
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// The start of a PNG that declares its size; what follows is never reached.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // The length 5 is given because the literal contains zero bytes and would otherwise end at the
    // first of them.
    const QByteArray header = "IHDR" + big32(width) + big32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    // 13 counts the data alone, two sizes of 4 bytes and the five bytes after them, while the
    // checksum also covers the name IHDR. The checksum has to be right, or a reader could turn the
    // file down as damaged before it looks at the size.
    return "\x89PNG\r\n\x1a\n" + big32(13) + header + big32(crc32(header)) + big32(0) + "IDAT" + big32(crc32("IDAT"));
}

// A wave file's header as declared, and the bytes of sound actually there.
QByteArray wave(quint32 rate, quint16 channels, quint16 bits, quint32 declared, int present)
{
    // WAV numbers have the lowest byte first: 44100 in four bytes becomes 44 AC 00 00.
    auto little = [](quint32 value, int size) {
        QByteArray out;
        for (int i = 0; i < size; ++i)
            out += char(value >> (8 * i));
        return out;
    };
    // The byte rate and block size follow from the other values: 44100 Hz with 6 channels of 16
    // bits gives 529200 bytes a second in blocks of 12. With one channel of 3 bits the block size
    // comes out as 0 by integer division.
    const QByteArray format = little(1, 2) + little(channels, 2) + little(rate, 4)
                              + little(rate * channels * bits / 8, 4) + little(channels * bits / 8, 2)
                              + little(bits, 2);
    // Only the length of the data chunk can differ from what is there; the RIFF length below is
    // counted from the real contents.
    const QByteArray body = "WAVEfmt " + little(16, 4) + format + "data" + little(declared, 4)
                            + QByteArray(present, '\0');
    return "RIFF" + little(quint32(body.size()), 4) + body;
}

// Every picture field of every line names the same picture, so whatever the
// draw, the first picture loaded is that one.
QStringList linesNaming(const QString &picture)
{
    QStringList lines;
    for (int n = 1; n <= 15; ++n)
        lines
            << QStringLiteral("\\Beeld\\%1|\\Beeld\\%1|\\Beeld\\%1|\\Beeld\\%1|a%2|b%2|aa%2|bb%2").arg(picture).arg(n);
    return lines;
}

// Both namespaces are declared so that href and xlink:href are equally well formed, and a refusal
// must come from what is put inside. The circle gives an accepted file something to draw.
QByteArray svgWith(const QByteArray &inside)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"32\" height=\"32\">"
           + inside + "<circle cx=\"16\" cy=\"16\" r=\"9\" fill=\"#3080ff\"/></svg>\n";
}

QByteArray standardFile()
{
    return BoardFixture::standardLines().join('\n').toUtf8() + '\n';
}

} // namespace

class HostileTest : public QObject
{
    Q_OBJECT
private slots:
    void firstSetUpTellsTheFault_data();
    void firstSetUpTellsTheFault();
    void hostileSoundStaysSilent_data();
    void hostileSoundStaysSilent();
    void picturesGoneDuringPlayToldInOneMessage();
    void controlCharactersLeftOutOfNames_data();
    void controlCharactersLeftOutOfNames();
    void binaryPronunciationTableWarnsOnce();
    void hugeDeclaredSizesStayInTheirPlace_data();
    void hugeDeclaredSizesStayInTheirPlace();
};

void HostileTest::firstSetUpTellsTheFault_data()
{
    QTest::addColumn<QString>("file");    // under the program directory
    QTest::addColumn<QString>("picture"); // what every picture field names; "" the standard lines
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("fragments"); // none: the game plays

    // The fragments are parts of the Dutch message that the player sees: the file's path and the
    // reason. Only these parts are compared, so the wording around them is free to change.
    const QString pairs = "Data/plonkies.txt";
    const QString other = "geen gewoon bestand";
    // The name is relative to the picture's own folder, where the test puts a FIFO called fifo. A
    // loader that followed the reference would wait there for a writer.
    const QByteArray outside = svgWith("<image x=\"0\" y=\"0\" width=\"32\" height=\"32\" xlink:href=\"fifo\"/>");

    QTest::newRow("pairs file is a FIFO")
        << pairs << "" << int(Kind::Fifo) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file links to /dev/zero")
        << pairs << "" << int(Kind::LinkToZero) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file links to /dev/urandom")
        << pairs << "" << int(Kind::LinkToRandom) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file is a directory")
        << pairs << "" << int(Kind::Directory) << QByteArray() << qint64(0) << QStringList{pairs, other};
    // The reader has to give up at its limit of 4096 bytes a line, instead of gathering 1 GB in
    // search of a line end.
    QTest::newRow("pairs file of 1 GB without a line end")
        << pairs << "" << int(Kind::Sparse) << QByteArray() << (qint64(1) << 30)
        << QStringList{pairs, "regel 1 is te lang", "4096"};
    QTest::newRow("very long line 9") << pairs << "" << int(Kind::Bytes)
                                      << BoardFixture::standardLines(8).join('\n').toUtf8() + '\n'
                                             + QByteArray(300000, 'x') + '\n'
                                             + BoardFixture::standardLines(15).mid(9).join('\n').toUtf8()
                                      << qint64(0) << QStringList{pairs, "regel 9 is te lang"};
    // Fifteen complete lines are enough, so reading must stop there. The empty list of fragments
    // means that the game has to start normally.
    QTest::newRow("1 GB of zeros after line 15: never read")
        << pairs << "" << int(Kind::Sparse) << standardFile() << (qint64(1) << 30) << QStringList();
    QTest::newRow("picture is a FIFO") << "Beeld/boos.svg"
                                       << "boos.svg" << int(Kind::Fifo) << QByteArray() << qint64(0)
                                       << QStringList{pairs, "Beeld/boos.svg", other};
    QTest::newRow("picture links to /dev/zero") << "Beeld/boos.png"
                                                << "boos.png" << int(Kind::LinkToZero) << QByteArray() << qint64(0)
                                                << QStringList{pairs, "Beeld/boos.png", other};
    // 3 MB of zeros behind an opened comment goes over the limit of 2048 kB, so the size has to be
    // the reason given, not the broken markup.
    QTest::newRow("oversized svg") << "Beeld/boos.svg"
                                   << "boos.svg" << int(Kind::Sparse) << svgWith("<!--") << (qint64(3) << 20)
                                   << QStringList{pairs, "Beeld/boos.svg", "te groot", "2048 kB"};
    // 17 MB against a limit of 16384 kB, which is 16 MB. The signature makes the file look like a
    // real PNG at its start.
    QTest::newRow("oversized bitmap") << "Beeld/boos.png"
                                      << "boos.png" << int(Kind::Sparse) << QByteArray("\x89PNG\r\n\x1a\n")
                                      << (qint64(17) << 20)
                                      << QStringList{pairs, "Beeld/boos.png", "te groot", "16384 kB"};
    QTest::newRow("svg refers outside to a FIFO") << "Beeld/boos.svg"
                                                  << "boos.svg" << int(Kind::Bytes) << outside << qint64(0)
                                                  << QStringList{pairs, "Beeld/boos.svg", "verwijst naar", "fifo"};
    // Single quotes and the spaces around the equals sign would slip past a plain search for
    // href=" in the text.
    QTest::newRow("svg refers outside, single quotes, no xlink")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<image width='32' height='32' href = '/dev/zero'/>") << qint64(0)
        << QStringList{pairs, "Beeld/boos.svg", "verwijst naar", "/dev/zero"};
    // The inner SVG is the one that refers to the FIFO. In Base64 that reference cannot be seen in
    // the outer file's text.
    QTest::newRow("svg embeds an svg") << "Beeld/boos.svg"
                                       << "boos.svg" << int(Kind::Bytes)
                                       << svgWith("<image width=\"32\" height=\"32\" href=\"data:image/svg+xml;base64,"
                                                  + outside.toBase64() + "\"/>")
                                       << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "verwijst naar"};
    // These ten bytes form a gzip header; their number is given because the literal contains
    // zeros.
    QTest::newRow("gzip-compressed svg") << "Beeld/boos.svg"
                                         << "boos.svg" << int(Kind::Bytes)
                                         << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10)
                                                + QByteArray(64, '\0')
                                         << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "gzip"};
    // The name promises a bitmap. The content must not be handed to an SVG reader after all, since
    // that could follow the reference.
    QTest::newRow("svg content in a .png") << "Beeld/boos.png"
                                           << "boos.png" << int(Kind::Bytes) << outside << qint64(0)
                                           << QStringList{pairs, "Beeld/boos.png", "geen leesbare afbeelding"};
    // "@FIFO@" stands for the FIFO's full path: whatever Qt Svg took as its
    // base, it would open it and hang.
    const QString outsideRef = "verwijst naar iets buiten";
    // The image element has no href of its own; the DOCTYPE would supply one while the file is
    // parsed. The message is therefore expected to name the DOCTYPE and not a reference.
    QTest::newRow("svg DOCTYPE gives an image a default href")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes)
        << "<!DOCTYPE svg [<!ATTLIST image xlink:href CDATA \"@FIFO@\">]>\n"
               + svgWith("<image width=\"32\" height=\"32\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "DOCTYPE"};
    QTest::newRow("svg href built from an entity")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes)
        << "<!DOCTYPE svg [<!ENTITY f \"@FIFO@\">]>\n" + svgWith("<image width=\"32\" height=\"32\" href=\"&f;\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "DOCTYPE"};
    // In UTF-16 each of these letters takes two bytes, so a search through the raw bytes would not
    // find href. The text has to be decoded before it is examined.
    QTest::newRow("svg in UTF-16 refers to a FIFO")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Utf16)
        << "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
               + svgWith("<image width=\"32\" height=\"32\" xlink:href=\"@FIFO@\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", outsideRef, "fifo"};
    // &#x2F; is a slash, so the path appears only once the XML has been decoded. The message must
    // show it in that form, as /dev/zero.
    QTest::newRow("svg href written with character references")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<image width=\"32\" height=\"32\" href=\"&#x2F;dev&#x2F;zero\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", outsideRef, "/dev/zero"};
    QTest::newRow("svg use of another file")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<use xlink:href=\"@FIFO@#c\"/>") << qint64(0)
        << QStringList{pairs, "Beeld/boos.svg", outsideRef};
    QTest::newRow("svg style fills from outside")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<style>circle { fill: url('@FIFO@#p') }</style>") << qint64(0)
        << QStringList{pairs, "Beeld/boos.svg", outsideRef};
    QTest::newRow("svg attribute fills from outside")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<rect width=\"4\" height=\"4\" fill=\"url(@FIFO@#p)\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", outsideRef};
    QTest::newRow("svg with a style sheet instruction")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << "<?xml-stylesheet href=\"@FIFO@\"?>\n" + svgWith("") << qint64(0)
        << QStringList{pairs, "Beeld/boos.svg", "xml-stylesheet"};
    // The declared type says PNG while the bytes are an SVG, so the check has to go by the
    // content.
    QTest::newRow("svg embeds an svg that says it is a png")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes)
        << svgWith("<image width=\"32\" height=\"32\" href=\"data:image/png;base64," + outside.toBase64() + "\"/>")
        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", outsideRef};
    QTest::newRow("svg that is no XML") << "Beeld/boos.svg"
                                        << "boos.svg" << int(Kind::Bytes) << QByteArray("<svg><image href=")
                                        << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "geen geldige SVG"};
    // At four bytes a pixel this picture would take 3.6 GB, so the declared size has to be judged
    // before anything is decoded.
    QTest::newRow("png declaring 30000 x 30000")
        << "Beeld/boos.png"
        << "boos.png" << int(Kind::Bytes) << pngDeclaring(30000, 30000) << qint64(0)
        << QStringList{pairs, "Beeld/boos.png", "te groot", "30000"};
    QTest::newRow("pairs file in UTF-16")
        << pairs << "" << int(Kind::Utf16) << standardFile() << qint64(0) << QStringList{pairs, "UTF-16"};
    // section('|', 1) drops the first picture name and the bar put in front keeps its place, so
    // each line still has its eight fields with the first one empty. All lines are changed, so any
    // draw meets the fault.
    QStringList emptyField = BoardFixture::standardLines();
    for (QString &line : emptyField)
        line = line.section('|', 1).prepend('|');
    QTest::newRow("empty picture field") << pairs << "" << int(Kind::Bytes) << emptyField.join('\n').toUtf8() + '\n'
                                         << qint64(0) << QStringList{pairs, "Regel", "leeg"};
    QStringList longName = BoardFixture::standardLines();
    // Still under the line's 4096 bytes; at both levels, so neither can play.
    longName[2] = longName[2].section('|', 0, 3) + "|" + QString(1900, 'o') + "|b3|" + QString(1900, 'o') + "|bb3";
    QTest::newRow("a name of 1900 letters") << pairs << "" << int(Kind::Bytes) << longName.join('\n').toUtf8() + '\n'
                                            << qint64(0) << QStringList{pairs, "Regel 3", "meer dan 200 tekens"};
    QTest::newRow("progressive JPEG of 5000 scans") << "Beeld/boos.jpg"
                                                    << "boos.jpg" << int(Kind::Bytes) << scanBombJpeg(5000) << qint64(0)
                                                    << QStringList{"boos.jpg", "meer dan 32 lagen (scans)"};
    QTest::newRow("svg embeds a JPEG of 5000 scans")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgEmbedding(scanBombJpeg(5000)) << qint64(0)
        << QStringList{"boos.svg", "ingesloten beeldje: de JPEG-afbeelding is opgebouwd uit meer dan 32 lagen"};
    // Qt Svg decodes what follows the last "base64,", whatever came first.
    QTest::newRow("svg embeds a png's first bytes, then an svg that refers out")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes)
        << svgWith("<image width=\"4\" height=\"4\" xlink:href=\"data:image/png;base64,iVBORw0KGgo=base64,"
                   "@SVG-TO-FIFO-BASE64@\"/>")
        << qint64(0) << QStringList{"boos.svg", "buiten het bestand"};
    // One such picture has 9 million pixels and stays under the limit of 16 million; two have 18
    // million, so only their sum gives a reason to refuse.
    const QByteArray large = "<image width=\"4\" height=\"4\" xlink:href=\"data:image/png;base64,"
                             + pngDeclaring(3000, 3000).toBase64() + "\"/>";
    QTest::newRow("svg embeds two pictures of 3000 x 3000")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith(large + large) << qint64(0)
        << QStringList{"boos.svg", "samen groter dan 16 miljoen beeldpunten"};
    // The counterpart of the 5000 scans: ten stay under the limit of 32, so an ordinary
    // progressive picture must still play.
    QTest::newRow("progressive JPEG of ten scans: plays")
        << "Beeld/boos.jpg"
        << "boos.jpg" << int(Kind::Bytes) << progressiveJpeg() << qint64(0) << QStringList();
    // A link to a part of the same file and an embedded bitmap do not reach outside, so the checks
    // above must let them through.
    QTest::newRow("svg with a fragment link and an embedded png: plays")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes)
        << svgWith("<defs><circle id=\"c\" r=\"3\"/></defs><use xlink:href=\"#c\"/>"
                   "<image width=\"4\" height=\"4\" xlink:href=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAAB"
                   "CAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==\"/>")
        << qint64(0) << QStringList();
}

void HostileTest::firstSetUpTellsTheFault()
{
    QFETCH(QString, file);
    QFETCH(QString, picture);
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QStringList, fragments);

    BoardFixture fixture(picture.isEmpty() ? BoardFixture::standardLines() : linesNaming("a1.svg"));
    if (!picture.isEmpty())
        fixture.writePairsFile(linesNaming(picture).join('\n').toUtf8() + '\n');
    // A FIFO referred to from inside a picture, beside it.
    const QString fifo = fixture.dir() + "/Beeld/fifo";
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // replace() cannot see a placeholder inside Base64. The SVG with the FIFO's real path is
    // therefore encoded here and gets a placeholder of its own.
    const QByteArray toFifo = svgWith("<image width=\"4\" height=\"4\" xlink:href=\"" + fifo.toUtf8() + "\"/>");
    // This comes after the pairs file has been written, so a row aimed at the pairs file replaces
    // it. The placeholders are filled in before makeHostile() recodes the bytes, so the UTF-16 row
    // also holds the real path.
    makeHostile(fixture.dir() + '/' + file, Kind(kind),
                QByteArray(bytes).replace("@FIFO@", fifo.toUtf8()).replace("@SVG-TO-FIFO-BASE64@", toFifo.toBase64()),
                size);

    frmPlonkies w; // its creation runs the first set-up

    // A fault in the first set-up is told as a fatal message, not as a problem during play.
    QCOMPARE(fixture.problemMessages, QStringList());
    if (fragments.isEmpty()) {
        QCOMPARE(fixture.fatalMessages, QStringList());
        for (int k = 0; k < 4; ++k)
            QVERIFY(!w.ui().imgBeeld1[k]->picture().isNull());
        return;
    }
    // There must be exactly one message, even where all 15 x 4 = 60 picture fields name the same
    // bad file.
    QCOMPARE(fixture.fatalMessages.size(), 1);
    const QString message = fixture.fatalMessages.first();
    // arg() with two arguments fills both places in one go, so a percent sign with a number inside
    // the message is left as it is.
    for (const QString &fragment : fragments)
        QVERIFY2(message.contains(fragment), qPrintable(QString("'%1' not in:\n%2").arg(fragment, message)));
}

void HostileTest::hostileSoundStaysSilent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << int(Kind::Fifo) << QByteArray() << qint64(0) << "geen gewoon bestand";
    QTest::newRow("link to /dev/zero") << int(Kind::LinkToZero) << QByteArray() << qint64(0) << "geen gewoon bestand";
    // The file begins like a wave file, but its size must be judged before its contents are read.
    QTest::newRow("50 MB") << int(Kind::Sparse) << QByteArray("RIFF") << (qint64(50) << 20) << "te groot";
    // The mixer would resample these to gigabytes on the board's thread.
    QTest::newRow("1 Hz") << int(Kind::Bytes) << wave(1, 1, 8, 1000, 1000) << qint64(0) << "sample rate of 1 Hz";
    QTest::newRow("200 kHz") << int(Kind::Bytes) << wave(200000, 2, 16, 1000, 1000) << qint64(0)
                             << "sample rate of 200000 Hz";
    // 1200 bytes are 100 whole blocks of 6 x 2 bytes, so the number of channels is the only thing
    // out of order.
    QTest::newRow("6 channels") << int(Kind::Bytes) << wave(44100, 6, 16, 1200, 1200) << qint64(0) << "6 channels";
    QTest::newRow("3 bits a sample") << int(Kind::Bytes) << wave(44100, 1, 3, 1000, 1000) << qint64(0) << "3 bits";
    // The header promises nearly 2 GB where 1000 bytes follow, so a reader that trusted it would
    // reserve far too much or read past the end.
    QTest::newRow("data longer than the file")
        << int(Kind::Bytes) << wave(44100, 1, 16, 0x7FFFFFF0, 1000) << qint64(0) << "more than the file holds";
}

void HostileTest::hostileSoundStaysSilent()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    BoardFixture fixture;
    const QString blip = fixture.dir() + "/Geluid/blip.wav";
    makeHostile(blip, Kind(kind), bytes, size);
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    // The spy counts requests, not sound that is heard: both drops must still ask for their effect
    // although the file cannot be played.
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);

    // Told once, at the first right drop; the second drop plays on silently.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(blip) + ".*" + reason));
    // ignoreMessage() also makes the test fail if the expected warning does not come.
    // matchingTarget() looks up where each card belongs, so both drops are right ones.
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    dragCardTo(w, 1, centreIn(w, w.ui().shpPunt[matchingTarget(w, 1)]));

    QCOMPARE(played.size(), 2);
    QCOMPARE(w.oefening().txtTotaal(), QStringLiteral("2"));
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void HostileTest::picturesGoneDuringPlayToldInOneMessage()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    // The patterns also match names that begin with aa and bb, so a new draw cannot fall back on
    // the pictures of the other level.
    for (const QString &file : QDir(fixture.dir() + "/Beeld").entryList({"a*.svg", "b*.svg"}))
        QVERIFY(QFile::remove(fixture.dir() + "/Beeld/" + file));
    // The pictures were still there when the window was made, so this new draw is the first to
    // miss them. During play that must be told as a problem and not as a fatal message.
    w.cmdOpnieuw_Click();

    // Eight pictures missing, one box to click away.
    QCOMPARE(fixture.fatalMessages, QStringList());
    QCOMPARE(fixture.problemMessages.size(), 1);
    // Each missing picture has its own entry that begins with "Regel ", all eight gathered in the
    // one message.
    QCOMPARE(fixture.problemMessages.first().count("Regel "), 8);
}

void HostileTest::controlCharactersLeftOutOfNames_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("name"); // as shown and as the voice gets it
    // The literal is split because \x takes as many hexadecimal digits as follow, and "\x01B"
    // would be read as a single character.
    QTest::newRow("SOH") << QString("koe\x01"
                                    "B")
                         << "koeB";
    QTest::newRow("DEL and a C1 control") << QString("koe\x7F\u0085B") << "koeB";
    // A tab becomes a space instead of being dropped, so the words on either side stay apart.
    QTest::newRow("tab") << QString("koe\tB") << "koe B";
}

void HostileTest::controlCharactersLeftOutOfNames()
{
    QFETCH(QString, written);
    QFETCH(QString, name);
    QStringList lines = BoardFixture::standardLines();
    for (int n = 1; n <= lines.size(); ++n)
        lines[n - 1].replace(QStringLiteral("|a%1|b%1|").arg(n), "|" + written + "|" + written + "|");
    BoardFixture fixture(lines);
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    for (int j = 0; j < 4; ++j)
        QCOMPARE(w.ui().lblBeeld3[j]->caption(), name);
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    QCOMPARE(spoken.size(), 1);
    QCOMPARE(spoken.at(0).at(1).toString(), name);
}

void HostileTest::binaryPronunciationTableWarnsOnce()
{
    BoardFixture fixture;
    // Each of the 143 lines holds three bytes that make no usable entry.
    QByteArray noise;
    for (int i = 0; i < 143; ++i)
        noise += QByteArray("\x01\x02\xFF\n", 4);
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", noise);
    // One warning has to give the total instead of one for each line. Both expectations are set
    // before mended(), the call that makes the table being read show its faults.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Uitspraak.txt skips 143 line"));
    // ignoreMessage() takes up the one expected warning, so this fails the test on a further one
    // that names the table.
    QTest::failOnWarning(QRegularExpression("Uitspraak"));
    toolkit::Speech::instance().mended(QStringLiteral("koe"));
}

void HostileTest::hugeDeclaredSizesStayInTheirPlace_data()
{
    QTest::addColumn<QString>("file"); // under Beeld/
    QTest::addColumn<QString>("size"); // declared width and height
    // Drawn at their declared size with four bytes a pixel, the square of 60000 would take 14.4 GB
    // and the one of 100000 would take 40 GB.
    QTest::newRow("an icon a billion wide") << "knop-help.svg"
                                            << "1000000000";
    QTest::newRow("an eye of 60000 square") << "oog1.svg"
                                            << "60000";
    QTest::newRow("the eyes' frame of 60000 square") << "ogen.svg"
                                                     << "60000";
    QTest::newRow("the hand pointer of 100000 square") << "cursor-hand.svg"
                                                       << "100000";
}

void HostileTest::hugeDeclaredSizesStayInTheirPlace()
{
    QFETCH(QString, file);
    QFETCH(QString, size);
    BoardFixture fixture;
    // The viewBox keeps the drawing itself at 32 x 32; only the declared width and height are
    // huge. A cap on the size therefore still leaves a picture that can be drawn.
    writeFile(fixture.dir() + "/Beeld/" + file,
              QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 32 32\">"
                      "<circle cx=\"16\" cy=\"16\" r=\"9\" fill=\"#3080ff\"/></svg>\n")
                  .arg(size)
                  .toUtf8());
    frmPlonkies w;
    showForTest(w);
    QCOMPARE(fixture.fatalMessages, QStringList());
    for (toolkit::Image *icon :
         {w.ui().imgInfo, w.ui().imgMuziek, w.ui().imgMuziek2, w.ui().imgHelp, w.ui().imgInstellen, w.ui().imgSluiten})
        QVERIFY2(icon->width() <= 43 && icon->height() <= 43, qPrintable(icon->toolTip()));
    for (int i = 0; i < 4; ++i)
        QVERIFY(w.ui().Image1[i]->width() <= 98 && w.ui().Image1[i]->height() <= 50);
    QVERIFY(w.ui().imgOgen->width() <= 98 && w.ui().imgOgen->height() <= 50);
    w.repaint(); // every picture drawn at its capped size

    // The settings icon, beside help, still takes its own click.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgInstellen));
    // The click went to the window and not to the icon, so Qt itself chose the widget under the
    // pointer. A help icon that had grown over its neighbour would have taken the click, and this
    // panel would stay closed.
    QTRY_VERIFY(w.ui().fraInstellen->isVisible());
    w.cmdInstellen_Click();

    // A card in hand shows the hand, no larger than a pointer.
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[0]));
    // The size is taken in logical pixels, so the limit of 64 also holds on a screen with a higher
    // pixel ratio.
    const QSize pointer = w.ui().imgBeeld1[0]->cursor().pixmap().deviceIndependentSize().toSize();
    QVERIFY2(pointer.width() <= 64 && pointer.height() <= 64, qPrintable(QString::number(pointer.width())));
    // Releasing the button ends the drag before the window is destroyed.
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld1[0]));
}

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
