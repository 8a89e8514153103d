// plonkies-controle, the real executable, over a table of teachers' folders:
// what it prints, line by line, and its exit status.
#include "board/NameLabel.h"
#include "toolkit/Directories.h"

#include <QtTest>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QByteArray GoodLine =
    "\\Beeld\\koe.svg|\\Beeld\\melk.svg|\\Beeld\\koe.svg|\\Beeld\\kaas.svg|koe|melk|melkkoe|boerenkaas";
const QString BothFine = QStringLiteral("niveau 1 (gemakkelijk): in orde; niveau 2 (moeilijker): in orde");
const QString Level1Broken = QStringLiteral("niveau 1 (gemakkelijk): niet in orde; niveau 2 (moeilijker): in orde");
const QString Level2Broken = QStringLiteral("niveau 1 (gemakkelijk): in orde; niveau 2 (moeilijker): niet in orde");
const QString BothBroken = QStringLiteral("niveau 1 (gemakkelijk): niet in orde; niveau 2 (moeilijker): niet in orde");
const QString WideName = QStringLiteral("olifantenslurfparade");

// Fifteen good lines with some replaced: {line number, text}.
QByteArray pairsFile(const QMap<int, QByteArray> &replaced = {}, int lines = 15)
{
    QByteArray bytes;
    for (int line = 1; line <= lines; ++line)
        bytes += replaced.value(line, GoodLine) + "\r\n";
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString checker()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plonkies-controle");
}

} // namespace

class tst_controle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reportsEveryProblem_data();
    void reportsEveryProblem();
    void usageErrors_data();
    void usageErrors();

private:
    QTemporaryDir m_dir;
};

void tst_controle::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFileInfo(checker()).isExecutable(), qPrintable(checker()));
}

void tst_controle::reportsEveryProblem_data()
{
    QTest::addColumn<QByteArray>("pairs");
    QTest::addColumn<QString>("ownPicture");         // Beeld/<name> in the teacher's folder
    QTest::addColumn<QByteArray>("ownPictureBytes"); // empty: a real PNG
    QTest::addColumn<QStringList>("expected");       // %DIR%: the folder, %PROG%: the program directory
    QTest::addColumn<int>("status");

    QTest::newRow("good file") << pairsFile() << QString() << QByteArray() << QStringList{BothFine} << 0;
    QTest::newRow("own picture beside the file") << pairsFile(
        {{4, "\\Beeld\\eigen.png|\\Beeld\\melk.svg|\\Beeld\\eigen.png|\\Beeld\\kaas.svg|hond|bot|herder|hok"}})
                                                 << "eigen.png" << QByteArray() << QStringList{BothFine} << 0;
    QTest::newRow("short file") << pairsFile({}, 12) << QString() << QByteArray()
                                << QStringList{"het bestand heeft 12 regels; er zijn er minstens 15 nodig", BothBroken}
                                << 1;
    QTest::newRow("six fields") << pairsFile({{5, "\\Beeld\\koe.svg|\\Beeld\\melk.svg|||koe|melk"}}) << QString()
                                << QByteArray()
                                << QStringList{"regel 5: 6 velden; voor niveau 2 (moeilijker) zijn er minstens 8 nodig",
                                               Level2Broken}
                                << 1;
    QTest::newRow("missing picture")
        << pairsFile({{3, "\\Beeld\\koe.svg|\\Beeld\\weg.png|\\Beeld\\koe.svg|\\Beeld\\kaas.svg|koe|weg|melkkoe|kaas"}})
        << QString() << QByteArray()
        << QStringList{"regel 3, veld 1: beeldje \"\\Beeld\\weg.png\" niet gevonden; gezocht: "
                       "%DIR%/Beeld/weg.png, %PROG%/Beeld/weg.png",
                       Level1Broken}
        << 1;
    QTest::newRow("not a picture")
        << pairsFile(
               {{7, "\\Beeld\\koe.svg|\\Beeld\\melk.svg|\\Beeld\\kapot.png|\\Beeld\\kaas.svg|koe|melk|kapot|kaas"}})
        << "kapot.png" << QByteArray("dit is geen beeldje\n")
        << QStringList{"regel 7, veld 2: beeldje \"\\Beeld\\kapot.png\" is niet te gebruiken: "
                       "%DIR%/Beeld/kapot.png: het bestand is geen leesbare afbeelding",
                       Level2Broken}
        << 1;
    QTest::newRow("refused picture")
        << pairsFile(
               {{8, "\\Beeld\\buiten.svg|\\Beeld\\melk.svg|\\Beeld\\koe.svg|\\Beeld\\kaas.svg|koe|melk|melkkoe|kaas"}})
        << "buiten.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                      "width=\"32\" height=\"32\"><image xlink:href=\"/dev/zero\" width=\"32\" height=\"32\"/></svg>\n")
        << QStringList{"regel 8, veld 0: beeldje \"\\Beeld\\buiten.svg\" is niet te gebruiken: "
                       "%DIR%/Beeld/buiten.svg: de afbeelding verwijst naar iets buiten het bestand: /dev/zero",
                       Level1Broken}
        << 1;
    QTest::newRow("name too wide")
        << pairsFile({{12, "\\Beeld\\koe.svg|\\Beeld\\melk.svg|\\Beeld\\koe.svg|\\Beeld\\kaas.svg|koe|melk|"
                               + WideName.toUtf8() + "|kaas"}})
        << QString() << QByteArray()
        << QStringList{QStringLiteral("regel 12, veld 6: de naam \"%1\" is te breed voor zijn vakje "
                                      "(%WIDTH% beeldpunten; er passen er 148)")
                           .arg(WideName),
                       Level2Broken}
        << 1;
    QTest::newRow("two faults, both told")
        << pairsFile({{2, "\\Beeld\\koe.svg|\\Beeld\\melk.svg|koe|melk"},
                      {9, "Beeld\\koe.svg|\\Beeld\\melk.svg|\\Beeld\\koe.svg|\\Beeld\\kaas.svg|koe|melk|melkkoe|kaas"}})
        << QString() << QByteArray()
        << QStringList{"regel 2: 4 velden; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig",
                       "regel 9, veld 0: beeldje \"Beeld\\koe.svg\" niet gevonden; gezocht: "
                       "%DIR%Beeld/koe.svg, %PROG%Beeld/koe.svg (een beeldje begint met \\, zoals \\Beeld\\koe.svg)",
                       BothBroken}
        << 1;
}

void tst_controle::reportsEveryProblem()
{
    QFETCH(QByteArray, pairs);
    QFETCH(QString, ownPicture);
    QFETCH(QByteArray, ownPictureBytes);
    QFETCH(QStringList, expected);
    QFETCH(int, status);

    const QString folder = m_dir.path() + "/" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    QVERIFY(writeFile(folder + "/Data/plonkies.txt", pairs));
    if (!ownPicture.isEmpty()) {
        const QString path = folder + "/Beeld/" + ownPicture;
        if (ownPictureBytes.isEmpty()) {
            QDir().mkpath(folder + "/Beeld");
            QImage image(48, 48, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            QVERIFY(image.save(path, "PNG"));
        } else {
            QVERIFY(writeFile(path, ownPictureBytes));
        }
    }
    for (QString &line : expected) {
        line.replace("%DIR%", folder)
            .replace("%PROG%", toolkit::Directories::programDirectory())
            .replace("%WIDTH%", QString::number(NameLabel::textWidth(WideName)));
    }

    QProcess run;
    run.start(checker(), {folder + "/Data/plonkies.txt"});
    QVERIFY(run.waitForFinished(20000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QStringList lines = QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines, expected);
    QCOMPARE(run.exitCode(), status);
}

void tst_controle::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no argument") << QStringList{} << "gebruik: plonkies-controle BESTAND";
    QTest::newRow("two arguments") << QStringList{"a", "b"} << "gebruik: plonkies-controle BESTAND";
    QTest::newRow("missing file") << QStringList{"%DIR%/nergens/plonkies.txt"} << "het bestand bestaat niet";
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
    QVERIFY2(said.contains(message), qPrintable(said));
    QVERIFY(run.readAllStandardOutput().isEmpty());
    QCOMPARE(run.exitCode(), 2);
}

QTEST_MAIN(tst_controle)
#include "tst_controle.moc"
