// Themes: the chooser in the settings panel lists the game's own pairs, its
// shipped themes and a teacher's, and the next exercise deals from the one
// chosen, as a level change does.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "pairs/Settings.h"
#include "pairs/ThemeCheck.h"
#include "pairs/Themes.h"
#include "screens/GameAudio.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/sound/Speech.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <sys/time.h>

using namespace board;
using namespace screens;

namespace {

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// A theme folder as a teacher makes one: Data/plonkies.txt, its pictures in
// Beeld/, and thema.txt when info is given. Names start with prefix.
void writeTheme(const QString &folder, const QString &prefix, const QByteArray &info, int lines = 15)
{
    QDir().mkpath(folder + "/Data");
    QDir().mkpath(folder + "/Beeld");
    QStringList pairs;
    for (int n = 1; n <= lines; ++n) {
        pairs << QStringLiteral("\\Beeld\\%1a%2.svg|\\Beeld\\%1b%2.svg|\\Beeld\\%1aa%2.svg|\\Beeld\\%1bb%2.svg|"
                                "%1a%2|%1b%2|%1aa%2|%1bb%2")
                     .arg(prefix)
                     .arg(n);
        for (const char *member : {"a", "b", "aa", "bb"})
            writeSvg(QStringLiteral("%1/Beeld/%2%3%4.svg").arg(folder, prefix, member).arg(n), "#208040");
    }
    writeFile(folder + "/Data/plonkies.txt", pairs.join('\n').toUtf8() + '\n');
    if (!info.isNull())
        writeFile(folder + "/thema.txt", info);
}

QString userThemes(const BoardFixture &fixture)
{
    return fixture.dataDir() + "/plonkies/themas";
}

// Where the cards on the board come from.
QStringList cardFolders(const frmPlonkies &w)
{
    QStringList folders;
    for (int i = 0; i < 4; ++i)
        folders << QFileInfo(QFileInfo(w.ui().imgBeeld1[i]->picture().path()).absolutePath()).absolutePath();
    folders.removeDuplicates();
    return folders;
}

void choose(frmPlonkies &w, const QString &name)
{
    click(w.ui().imgInstellen);
    toolkit::ChoiceBox *chooser = w.ui().cboThema;
    QVERIFY2(chooser->isVisible(), "the chooser shows in the open panel");
    const int index = chooser->texts().indexOf(name);
    QVERIFY2(index >= 0, qPrintable(chooser->texts().join(", ")));
    // As a teacher does it: open the list, go to the theme, take it.
    chooser->setFocus();
    chooser->setCurrentIndex(0);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(chooser, Qt::Key_Down);
    QCOMPARE(chooser->currentText(), name);
}

// The teacher's theme "Thema" with one of the faults a theme can have.
void writeFaultyTheme(const QString &folder, const QString &fault)
{
    writeTheme(folder, "t", "naam|Thema\nbeeld|\\Beeld\\ta1.svg\n");
    const QString pairsPath = folder + "/Data/plonkies.txt";
    QFile pairs(pairsPath);
    QVERIFY(pairs.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(pairs.readAll()).split('\n', Qt::SkipEmptyParts);
    pairs.close();
    if (fault == "five fields")
        lines[2] = lines[2].section('|', 0, 4);
    else if (fault == "six fields")
        for (QString &line : lines)
            line = line.section('|', 0, 5);
    else if (fault == "ten lines")
        lines = lines.mid(0, 10);
    else if (fault == "missing picture")
        QVERIFY(QFile::remove(folder + "/Beeld/tbb7.svg"));
    writeFile(pairsPath, lines.join('\n').toUtf8() + '\n');
}

// As if the files were last changed an hour ago.
void makeOld(const QString &path)
{
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

// The teacher's theme as the open chooser shows it: its text and its tooltip.
QPair<QString, QString> shownTheme(frmPlonkies &w)
{
    toolkit::ChoiceBox *chooser = w.ui().cboThema;
    const int index = chooser->findData("mijn/thema");
    if (index < 0)
        return {};
    return {chooser->itemText(index), chooser->itemData(index, Qt::ToolTipRole).toString()};
}

} // namespace

class ThemesTest : public QObject
{
    Q_OBJECT
private slots:
    void chooserListsEveryTheme_data();
    void chooserListsEveryTheme();
    void chosenThemeDealsAtTheNextExercise();
    void schoolThemesAreListedAsTheSchools();
    void brokenThemePlaysOnFromTheLastGoodReading();
    void voiceSaysTheThemesNames();
    void themesOwnPronunciationComesFirst();
    void onlyFolderNamesTheSettingsCanKeepAreListed_data();
    void onlyFolderNamesTheSettingsCanKeepAreListed();
    void chooserMarksThemesThatWouldNotPlay_data();
    void chooserMarksThemesThatWouldNotPlay();
    void repairedThemeLosesItsMark_data();
    void repairedThemeLosesItsMark();
};

void ThemesTest::chooserListsEveryTheme_data()
{
    QTest::addColumn<bool>("ownPairs");
    QTest::addColumn<QStringList>("expected");
    // The game's own pairs, the shipped themes by name, then the teacher's.
    QTest::newRow("no own pairs") << false
                                  << QStringList{"Plonkies", "De boerderij", "zonder-kaartje", "Juf Anja's dieren"};
    QTest::newRow("own pairs in the working folder")
        << true << QStringList{"Eigen paren", "Plonkies", "De boerderij", "zonder-kaartje", "Juf Anja's dieren"};
}

void ThemesTest::chooserListsEveryTheme()
{
    QFETCH(bool, ownPairs);
    QFETCH(QStringList, expected);
    BoardFixture fixture;
    writeTheme(fixture.dir() + "/Themas/zonder-kaartje", "z", QByteArray());
    writeTheme(fixture.dir() + "/Themas/boerderij", "f", "naam|De boerderij\nbeeld|\\Beeld\\fa1.svg\n");
    QDir().mkpath(fixture.dir() + "/Themas/half/Beeld"); // no pairs file: not a theme
    writeTheme(userThemes(fixture) + "/dieren", "d", "naam|Juf Anja's dieren\r\nbeeld|\\Beeld\\da1.svg\r\n");
    QTemporaryDir working;
    if (ownPairs)
        writeTheme(working.path(), "e", QByteArray());
    QDir::setCurrent(working.path());

    frmPlonkies w;
    showForTest(w);
    click(w.ui().imgInstellen);
    QCOMPARE(w.ui().cboThema->texts(), expected);
    // The default: the teacher's own pairs when there are any.
    QCOMPARE(w.ui().cboThema->currentIndex(), 0);
    QCOMPARE(cardFolders(w), QStringList{ownPairs ? working.path() : fixture.dir()});
    // A theme with a picture shows it small beside its name.
    QVERIFY(!w.ui().cboThema->itemIcon(expected.indexOf("De boerderij")).isNull());
    QVERIFY(w.ui().cboThema->itemIcon(expected.indexOf("zonder-kaartje")).isNull());
    QVERIFY(fixture.fatalMessages.isEmpty());
}

void ThemesTest::onlyFolderNamesTheSettingsCanKeepAreListed_data()
{
    QTest::addColumn<QByteArray>("folder"); // the name's bytes on disk
    QTest::addColumn<bool>("listed");
    QTest::newRow("a newline") << QByteArray("nl\nnaam") << false;
    QTest::newRow("a carriage return") << QByteArray("cr\rnaam") << false;
    QTest::newRow("a right-to-left override") << QByteArray("rtl\xe2\x80\xaenaam") << false;
    QTest::newRow("a line separator") << QByteArray("ls\xe2\x80\xa8naam") << false;
    QTest::newRow("bytes that are no UTF-8") << QByteArray("oud\xe9\xff") << false;
    QTest::newRow("hidden") << QByteArray(".verborgen") << false;
    QTest::newRow("far too long") << QByteArray(201, 'x') << false;
    QTest::newRow("accents, spaces and a comma") << QByteArray("\xc3\xa9\xc3\xa9n, twee drie") << true;
    QTest::newRow("a backslash, a separator in the pairs file") << QByteArray("juf\\anja") << false;
    QTest::newRow("quotes") << QByteArray("juf \"Anja\" 2") << true;
    QTest::newRow("an emoji") << QByteArray("\xf0\x9f\xa6\x92 dieren") << true;
    QTest::newRow("a semicolon and an equals sign") << QByteArray("a;b=c") << true;
}

// A folder whose name can't come back as the same folder from the settings
// is not offered; every name that is comes back from the settings file.
void ThemesTest::onlyFolderNamesTheSettingsCanKeepAreListed()
{
    QFETCH(QByteArray, folder);
    QFETCH(bool, listed);
    BoardFixture fixture;
    QDir().mkpath(userThemes(fixture));
    const QByteArray path = QFile::encodeName(userThemes(fixture)) + '/' + folder;
    QVERIFY(::mkdir(path.constData(), 0755) == 0);
    writeTheme(QFile::decodeName(path), "t", "naam|Gekozen\nbeeld|\\Beeld\\ta1.svg\n");

    frmPlonkies w;
    showForTest(w);
    click(w.ui().imgInstellen);
    QCOMPARE(w.ui().cboThema->texts().contains("Gekozen"), listed);
    if (!listed)
        return;
    choose(w, "Gekozen");
    pairs::StoredSettings chosen;
    chosen.level = 2;
    chosen.theme = w.settings().theme;
    QCOMPARE(chosen.theme, QStringLiteral("mijn/") + QFile::decodeName(folder));
    QVERIFY(pairs::Settings::save(chosen));
    QCOMPARE(pairs::Settings::load().theme, chosen.theme);
    QCOMPARE(pairs::Settings::load().level, 2);
}

// A school's themes (the first plonkies/schoolthemas of XDG_DATA_DIRS) are in
// every user's chooser, marked as the school's, and a setting can keep one.
void ThemesTest::schoolThemesAreListedAsTheSchools()
{
    BoardFixture fixture;
    const QString folder = fixture.schoolDataDir() + "/plonkies/schoolthemas/Herfst";
    writeTheme(folder, "t", "naam|Herfst\nbeeld|\\Beeld\\ta1.svg\n");
    frmPlonkies w;
    showForTest(w);
    click(w.ui().imgInstellen);
    QVERIFY(w.ui().cboThema->texts().contains("Herfst (school)"));
    choose(w, "Herfst (school)");
    QCOMPARE(w.settings().theme, QStringLiteral("school/Herfst"));
    pairs::StoredSettings chosen;
    chosen.theme = w.settings().theme;
    QVERIFY(pairs::Settings::save(chosen));
    QCOMPARE(pairs::Settings::load().theme, chosen.theme);
    // Gone from the school, it costs only the theme.
    QVERIFY(QDir(folder).removeRecursively());
    frmPlonkies next(pairs::Settings::load());
    QCOMPARE(next.ui().cboThema->currentIndex(), 0);
}

void ThemesTest::chosenThemeDealsAtTheNextExercise()
{
    BoardFixture fixture;
    frmPlonkies w;
    showForTest(w);
    // A theme saved while the game runs is there when the panel opens.
    writeTheme(userThemes(fixture) + "/dieren", "d", "naam|Dieren\nbeeld|\\Beeld\\da1.svg\n");
    const QStringList before = cardFolders(w);
    const QString cardBefore = w.ui().imgBeeld1[0]->picture().path();
    choose(w, "Dieren");
    // Nothing changes before "Sluiten"...
    QCOMPARE(w.ui().imgBeeld1[0]->picture().path(), cardBefore);
    click(w.ui().cmdInstellen);
    // ...then every card, partner and name comes from the theme.
    QCOMPARE(cardFolders(w), QStringList{userThemes(fixture) + "/dieren"});
    for (int j = 0; j < 4; ++j) {
        QVERIFY(w.ui().imgBeeld3[j]->picture().path().startsWith(userThemes(fixture) + "/dieren/Beeld/d"));
        QVERIFY(w.ui().lblBeeld3[j]->caption().startsWith("d"));
    }
    // "Nog eens ?" stays with it, and a complete exercise works as ever.
    completeExercise(w);
    QVERIFY(w.ui().cmdOpnieuw->isVisible());
    click(w.ui().cmdOpnieuw);
    QCOMPARE(cardFolders(w), QStringList{userThemes(fixture) + "/dieren"});
    QVERIFY(fixture.fatalMessages.isEmpty());
    QVERIFY(fixture.problemMessages.isEmpty());
    QVERIFY(before != cardFolders(w));
}

void ThemesTest::brokenThemePlaysOnFromTheLastGoodReading()
{
    BoardFixture fixture;
    writeTheme(userThemes(fixture) + "/kort", "k", "naam|Te kort\nbeeld|\\Beeld\\ka1.svg\n", 3);
    frmPlonkies w;
    showForTest(w);
    // Marked in the list, with what the game will say when it is chosen.
    choose(w, "Te kort (nog niet klaar)");
    const QString tip = w.ui().cboThema->currentData(Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains("Het heeft 3 regels"), qPrintable(tip));
    click(w.ui().cmdInstellen);
    // Told once, naming the file; the board is dealt from the pairs before.
    QCOMPARE(fixture.problemMessages.size(), 1);
    QVERIFY(fixture.problemMessages.first().startsWith(tip));
    QVERIFY2(fixture.problemMessages.first().contains(userThemes(fixture) + "/kort/Data/plonkies.txt"),
             qPrintable(fixture.problemMessages.first()));
    QVERIFY(fixture.fatalMessages.isEmpty());
    QCOMPARE(cardFolders(w), QStringList{fixture.dir()});
    QVERIFY(w.ui().shpPunt[0]->isVisible());
}

void ThemesTest::voiceSaysTheThemesNames()
{
    BoardFixture fixture;
    writeTheme(userThemes(fixture) + "/dieren", "d", "naam|Dieren\nbeeld|\\Beeld\\da1.svg\n");
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    choose(w, "Dieren");
    click(w.ui().cmdInstellen);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);
    click(w.ui().imgBeeld3[2]);
    QCOMPARE(spoken.size(), 1);
    QCOMPARE(spoken.at(0).at(0).toString(), w.ui().lblBeeld3[2]->caption());
    QVERIFY(spoken.at(0).at(0).toString().startsWith("d"));
}

// A theme's own Data/Uitspraak.txt comes before the program's table while
// that theme is played, and only then.
void ThemesTest::themesOwnPronunciationComesFirst()
{
    BoardFixture fixture;
    writeFile(fixture.dir() + "/Data/Uitspraak.txt", "da|[[pr'o:Qram]]\ndb|[[pr'o:Qram]]\n");
    const QString folder = userThemes(fixture) + "/dieren";
    writeTheme(folder, "d", "naam|Dieren\nbeeld|\\Beeld\\da1.svg\n");
    writeFile(folder + "/Data/Uitspraak.txt", "# ons thema\nDA|[[t'e:ma:]]\n");
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    choose(w, "Dieren");
    click(w.ui().cmdInstellen);
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    // A partner's name and a card's, picked up by a tap: one of each word.
    click(w.ui().imgBeeld3[0]);
    click(w.ui().imgBeeld1[0]);
    QCOMPARE(spoken.size(), 2);
    QStringList words;
    for (const QList<QVariant> &call : spoken) {
        const QString text = call.at(0).toString();
        const QString word = text.left(2);
        words << word;
        QCOMPARE(call.at(1).toString(), (word == "da" ? "[[t'e:ma:]]" : "[[pr'o:Qram]]") + text.mid(2));
    }
    words.sort();
    QCOMPARE(words, (QStringList{"da", "db"}));

    // Another theme: this one's words are the program's again.
    choose(w, "Plonkies");
    click(w.ui().cmdInstellen);
    QCOMPARE(toolkit::Speech::instance().mended("da"), QStringLiteral("[[pr'o:Qram]]"));
}

void ThemesTest::chooserMarksThemesThatWouldNotPlay_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip"); // a part of the tooltip; empty: no tooltip
    QTest::newRow("good") << ""
                          << "Thema"
                          << "";
    QTest::newRow("a line with 5 fields")
        << "five fields"
        << "Thema (nog niet klaar)"
        << "Regel 3 heeft 5 velden; voor niveau 1 (gemakkelijk) zijn er minstens 6 nodig";
    QTest::newRow("too few lines") << "ten lines"
                                   << "Thema (nog niet klaar)"
                                   << "Het heeft 10 regels; er zijn er minstens 15 nodig.";
    QTest::newRow("a missing picture") << "missing picture"
                                       << "Thema (nog niet klaar)"
                                       << "Regel 7, niveau 2: beeldje \"\\Beeld\\tbb7.svg\" niet gevonden";
    // Chosen with level 2, the game plays it at level 1 and says so: a note,
    // not a fault.
    QTest::newRow("too few fields for level 2 only")
        << "six fields"
        << "Thema (alleen gemakkelijk)"
        << "minstens 8 nodig.\n\nOp niveau 1 (gemakkelijk) is het thema wel te spelen.";
}

// Before a teacher chooses a theme, the list says which would not play and
// why, in the game's own words over its name.
void ThemesTest::chooserMarksThemesThatWouldNotPlay()
{
    QFETCH(QString, fault);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    BoardFixture fixture;
    writeFaultyTheme(userThemes(fixture) + "/thema", fault);
    frmPlonkies w;
    showForTest(w);
    click(w.ui().imgInstellen);
    const QPair<QString, QString> theme = shownTheme(w);
    QCOMPARE(theme.first, shown);
    if (tip.isEmpty())
        QCOMPARE(theme.second, QString());
    else
        QVERIFY2(theme.second.contains(tip), qPrintable(theme.second));
    // The game's own pairs are fine, and shown as ever.
    QCOMPARE(w.ui().cboThema->itemText(0), QString("Plonkies"));
    QCOMPARE(w.ui().cboThema->itemData(0, Qt::ToolTipRole).toString(), QString());
}

void ThemesTest::repairedThemeLosesItsMark_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("the picture put back") << "missing picture";
    QTest::newRow("the line mended") << "five fields";
}

// A theme mended on the disk is shown without its mark at the next opening;
// an opening with nothing changed reads no pairs file again.
void ThemesTest::repairedThemeLosesItsMark()
{
    QFETCH(QString, fault);
    BoardFixture fixture;
    const QString folder = userThemes(fixture) + "/thema";
    writeFaultyTheme(folder, fault);
    makeOld(folder + "/Data/plonkies.txt");
    makeOld(folder + "/Beeld");
    frmPlonkies w;
    showForTest(w);
    click(w.ui().imgInstellen);
    QCOMPARE(shownTheme(w).first, QString("Thema (nog niet klaar)"));
    click(w.ui().cmdInstellen);

    const int read = pairs::ThemeCheck::filesRead();
    click(w.ui().imgInstellen);
    QCOMPARE(shownTheme(w).first, QString("Thema (nog niet klaar)"));
    QCOMPARE(pairs::ThemeCheck::filesRead(), read);
    click(w.ui().cmdInstellen);

    if (fault == "missing picture")
        writeSvg(folder + "/Beeld/tbb7.svg");
    else
        writeTheme(folder, "t", "naam|Thema\nbeeld|\\Beeld\\ta1.svg\n");
    click(w.ui().imgInstellen);
    QCOMPARE(shownTheme(w), qMakePair(QString("Thema"), QString()));
}

QTEST_MAIN(ThemesTest)
#include "tst_themes.moc"
