// Files a teacher (or anyone) can put where the game reads: FIFOs, devices,
// huge files, endless lines, SVG that reaches out. Each is told by name and
// the game neither hangs (CTest's timeout catches that) nor fills memory.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "toolkit/Image.h"
#include "toolkit/Shape.h"
#include "toolkit/SoundEffects.h"

#include <QRegularExpression>
#include <QtTest>

#include <sys/stat.h>

namespace {

enum class Kind { Fifo, LinkToZero, LinkToRandom, Directory, Sparse, Bytes };

// Makes path into the hostile thing; size is for Sparse (a file of zeros
// that costs no disk) or the text after the prefix.
void makeHostile(const QString &path, Kind kind, const QByteArray &bytes, qint64 size)
{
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
        writeFile(path, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(bytes.size() + size));
        break;
    }
    case Kind::Bytes:
        writeFile(path, bytes);
        break;
    }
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
};

void HostileTest::firstSetUpTellsTheFault_data()
{
    QTest::addColumn<QString>("file");    // under the program directory
    QTest::addColumn<QString>("picture"); // what every picture field names; "" the standard lines
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("fragments"); // none: the game plays

    const QString pairs = "Data/plonkies.txt";
    const QString other = "geen gewoon bestand";
    const QByteArray outside = svgWith("<image x=\"0\" y=\"0\" width=\"32\" height=\"32\" xlink:href=\"fifo\"/>");

    QTest::newRow("pairs file is a FIFO")
        << pairs << "" << int(Kind::Fifo) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file links to /dev/zero")
        << pairs << "" << int(Kind::LinkToZero) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file links to /dev/urandom")
        << pairs << "" << int(Kind::LinkToRandom) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file is a directory")
        << pairs << "" << int(Kind::Directory) << QByteArray() << qint64(0) << QStringList{pairs, other};
    QTest::newRow("pairs file of 1 GB without a line end")
        << pairs << "" << int(Kind::Sparse) << QByteArray() << (qint64(1) << 30)
        << QStringList{pairs, "regel 1 is te lang", "4096"};
    QTest::newRow("very long line 9") << pairs << "" << int(Kind::Bytes)
                                      << BoardFixture::standardLines(8).join('\n').toUtf8() + '\n'
                                             + QByteArray(300000, 'x') + '\n'
                                             + BoardFixture::standardLines(15).mid(9).join('\n').toUtf8()
                                      << qint64(0) << QStringList{pairs, "regel 9 is te lang"};
    QTest::newRow("1 GB of zeros after line 15: never read")
        << pairs << "" << int(Kind::Sparse) << standardFile() << (qint64(1) << 30) << QStringList();
    QTest::newRow("picture is a FIFO") << "Beeld/boos.svg"
                                       << "boos.svg" << int(Kind::Fifo) << QByteArray() << qint64(0)
                                       << QStringList{pairs, "Beeld/boos.svg", other};
    QTest::newRow("picture links to /dev/zero") << "Beeld/boos.png"
                                                << "boos.png" << int(Kind::LinkToZero) << QByteArray() << qint64(0)
                                                << QStringList{pairs, "Beeld/boos.png", other};
    QTest::newRow("oversized svg") << "Beeld/boos.svg"
                                   << "boos.svg" << int(Kind::Sparse) << svgWith("<!--") << (qint64(3) << 20)
                                   << QStringList{pairs, "Beeld/boos.svg", "te groot", "2048 kB"};
    QTest::newRow("oversized bitmap") << "Beeld/boos.png"
                                      << "boos.png" << int(Kind::Sparse) << QByteArray("\x89PNG\r\n\x1a\n")
                                      << (qint64(17) << 20)
                                      << QStringList{pairs, "Beeld/boos.png", "te groot", "16384 kB"};
    QTest::newRow("svg refers outside to a FIFO") << "Beeld/boos.svg"
                                                  << "boos.svg" << int(Kind::Bytes) << outside << qint64(0)
                                                  << QStringList{pairs, "Beeld/boos.svg", "verwijst naar", "fifo"};
    QTest::newRow("svg refers outside, single quotes, no xlink")
        << "Beeld/boos.svg"
        << "boos.svg" << int(Kind::Bytes) << svgWith("<image width='32' height='32' href = '/dev/zero'/>") << qint64(0)
        << QStringList{pairs, "Beeld/boos.svg", "verwijst naar", "/dev/zero"};
    QTest::newRow("svg embeds an svg") << "Beeld/boos.svg"
                                       << "boos.svg" << int(Kind::Bytes)
                                       << svgWith("<image width=\"32\" height=\"32\" href=\"data:image/svg+xml;base64,"
                                                  + outside.toBase64() + "\"/>")
                                       << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "verwijst naar"};
    QTest::newRow("gzip-compressed svg") << "Beeld/boos.svg"
                                         << "boos.svg" << int(Kind::Bytes)
                                         << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10)
                                                + QByteArray(64, '\0')
                                         << qint64(0) << QStringList{pairs, "Beeld/boos.svg", "gzip"};
    QTest::newRow("svg content in a .png") << "Beeld/boos.png"
                                           << "boos.png" << int(Kind::Bytes) << outside << qint64(0)
                                           << QStringList{pairs, "Beeld/boos.png", "geen leesbare afbeelding"};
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
    makeHostile(fixture.dir() + '/' + file, Kind(kind), bytes, size);
    // A FIFO referred to from inside a picture, beside it.
    QVERIFY(::mkfifo(QFile::encodeName(fixture.dir() + "/Beeld/fifo").constData(), 0600) == 0);

    frmPlonkies w; // its creation runs the first set-up

    QCOMPARE(fixture.problemMessages, QStringList());
    if (fragments.isEmpty()) {
        QCOMPARE(fixture.fatalMessages, QStringList());
        for (int k = 0; k < 4; ++k)
            QVERIFY(!w.ui().imgBeeld1[k]->picture().isNull());
        return;
    }
    QCOMPARE(fixture.fatalMessages.size(), 1);
    const QString message = fixture.fatalMessages.first();
    for (const QString &fragment : fragments)
        QVERIFY2(message.contains(fragment), qPrintable(QString("'%1' not in:\n%2").arg(fragment, message)));
}

void HostileTest::hostileSoundStaysSilent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << int(Kind::Fifo) << qint64(0) << "geen gewoon bestand";
    QTest::newRow("link to /dev/zero") << int(Kind::LinkToZero) << qint64(0) << "geen gewoon bestand";
    QTest::newRow("50 MB") << int(Kind::Sparse) << (qint64(50) << 20) << "te groot";
}

void HostileTest::hostileSoundStaysSilent()
{
    QFETCH(int, kind);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    BoardFixture fixture;
    const QString blip = fixture.dir() + "/Geluid/blip.wav";
    makeHostile(blip, Kind(kind), QByteArray("RIFF"), size);
    frmPlonkies w;
    showForTest(w);
    QSignalSpy played(&toolkit::SoundEffects::instance(), &toolkit::SoundEffects::playRequested);

    // Told once, at the first right drop; the second drop plays on silently.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(blip) + ".*" + reason));
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    dragCardTo(w, 1, centreIn(w, w.ui().shpPunt[matchingTarget(w, 1)]));

    QCOMPARE(played.size(), 2);
    QCOMPARE(w.oefening().txtTotaal(), QStringLiteral("2"));
    QVERIFY(fixture.fatalMessages.isEmpty());
}

QTEST_MAIN(HostileTest)
#include "tst_hostile.moc"
