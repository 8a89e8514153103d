// What a teacher sets once: the level, the sound switch, the music switch, the
// tune and the big board come back at the next start; a settings file that is
// not ours is ignored with one warning and written anew at the next change.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "music/frmMuziek.h"
#include "pairs/Settings.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/ChoiceBox.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

#include <memory>

using namespace board;
using namespace music;
using namespace screens;

using toolkit::MediaPlayer;

namespace {

// Kept at file scope because a Qt message handler is a plain function with no object to store
// into. It holds the warnings of one test or one data row, as init() empties it before each.
QStringList settingsWarnings;
// The handler that was active before ours. Messages are passed on to it, so recording them here
// doesn't take them out of the test log.
QtMessageHandler previousHandler = nullptr;

// Keeps the text of warnings in the category plonkies.settings and hands every message on, kept or
// not. Tests that check for an empty list therefore don't fail on a warning from another category.
void recordSettingsWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category may be null, so it is tested first. Wrapping it in a QByteArray compares the
    // characters; == on two char pointers would compare addresses.
    if (type == QtWarningMsg && context.category && QByteArray(context.category) == "plonkies.settings")
        settingsWarnings << message;
    previousHandler(type, context, message);
}

// Sends a real press and release to the middle of the widget, so the game reacts through its own
// mouse handling and signals, as it does for a user.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// One start of the game, as a user starts it: the intro's start-up with its
// music and its name prompt, answered with the name.
struct Run
{
    // Needs a living BoardFixture, because it copies into and starts from the current folder. When
    // it returns, the start-up has run and w points to the main window.
    explicit Run(const QString &name = QStringLiteral("Sanne"))
    {
        // The tunes lie beside the test program, while the game plays them from Geluid in the
        // current folder. QFile::copy doesn't overwrite, so for a second Run in the same test the
        // copies simply fail and the first ones stay.
        const QString from = QCoreApplication::applicationDirPath() + "/Geluid/";
        for (const QString &tune : QDir(from).entryList({"*.mid"}))
            QFile::copy(from + tune, QDir::currentPath() + "/Geluid/" + tune);
        programma = std::make_unique<Programma>();
        intro = std::make_unique<frmIntro>(*programma);
        // Queued before Timer1_Timer() because the name prompt is modal: that call doesn't return
        // until the prompt is closed, and the prompt's own event loop is what runs this callback.
        // The name is captured by copy, so the callback doesn't lean on the constructor's
        // argument.
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            // With switches remembered there is no prompt to answer, and the callback then does
            // nothing.
            if (!dialog)
                return;
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), name);
            dialog->accept();
        });
        intro->Timer1_Timer();
        // Asked for after the start-up has run. The window is borrowed from programma: Run never
        // deletes it, and w must not be used once the Run is gone.
        w = programma->hoofdvenster();
    }
    // Ends one start completely before the next may begin. The intro goes first because it was
    // built on a reference to programma.
    ~Run()
    {
        intro.reset();
        programma.reset();
        // Objects released with deleteLater() wait for an event loop, and none runs between two
        // Runs in a test. Delivering the deferred deletes here keeps widgets of the old start from
        // living on into the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frmMuziek *host() const { return programma->muziek(); }
    // Declared before intro, so that members destroyed in the usual reverse order also lose the
    // intro first.
    std::unique_ptr<Programma> programma;
    std::unique_ptr<frmIntro> intro;
    frmPlonkies *w = nullptr;
};

// Gives the number in the tag of the checked tune option, not its position among the seven. It
// gives 0 when none is checked, which is how the tests write "no tune chosen".
int checkedTune(const frmPlonkies &w)
{
    for (int i = 0; i < 7; ++i) {
        if (w.ui().optMuziek[i]->isChecked())
            return w.ui().optMuziekTag[i].toInt();
    }
    return 0;
}

} // namespace

// QtTest carries the columns of a data table in QVariant, so the type must be declared before
// addColumn and QFETCH use it. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(pairs::StoredSettings)

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds these slots by name. initTestCase runs once, init before each test and each
    // data row, and a slot ending in _data isn't a test itself but fills the table for the slot of
    // the same name. A new test must be declared here to run at all.
    void initTestCase();
    void init();
    void firstStartTakesTheLayoutValues();
    void settingsComeBackAtTheNextStart_data();
    void settingsComeBackAtTheNextStart();
    void musicLeftOffStaysOffFromTheIntro();
    void themeComesBackAtTheNextStart();
    void aFileFromBeforeThemesStillCounts();
    void notOurFileGivesTheDefaultsAndOneWarning_data();
    void notOurFileGivesTheDefaultsAndOneWarning();
    void fileFromBeforeTheBigBoardIsRead();
    void aThemeNoListCanGiveCostsOnlyTheTheme_data();
    void aThemeNoListCanGiveCostsOnlyTheTheme();
    void everyThemeIdComesBackAsItWasSaved_data();
    void everyThemeIdComesBackAsItWasSaved();
    void aFullDiskKeepsTheFileAndIsToldOnce();
    void aRememberedThemeThatBrokeNeverStopsTheStart();
    void aRememberedLevelTheFileCantServeNeverStopsTheStart();
    void schoolFileSetsTheDefaults_data();
    void schoolFileSetsTheDefaults();
    void fixedSettingsAndKlasmodusCloseThePanel();
    void eachSettingAloneIsKeptAndCompared_data();
    void eachSettingAloneIsKeptAndCompared();
    void switchesComeBackAndSkipTheNamePrompt_data();
    void switchesComeBackAndSkipTheNamePrompt();
};

void SettingsTest::initTestCase()
{
    // The handler stays installed for the rest of the program, so it sees the messages of each
    // test that follows.
    previousHandler = qInstallMessageHandler(recordSettingsWarnings);
}

void SettingsTest::init()
{
    settingsWarnings.clear();
}

// Pins the values that other tests take as the starting point: level 1, sound on, music playing,
// no tune chosen and no big board.
void SettingsTest::firstStartTakesTheLayoutValues()
{
    // The fixture stands before the Run in each test here. It prepares the folders the start
    // needs, and as the earlier local variable it is destroyed after the Run, while the game no
    // longer uses them.
    BoardFixture fixture;
    Run run;
    QVERIFY(run.w->ui().optNiveau1->isChecked());
    QVERIFY(run.w->ui().chkGeluid->isChecked());
    QCOMPARE(checkedTune(*run.w), 0);
    // No option is checked, yet the music form holds 7. The same pair, tune 0 and text 7, is
    // expected at later starts where no tune was chosen.
    QCOMPARE(run.host()->txtMuziek, QString("7"));
    QCOMPARE(run.host()->MediaPlayer1->playState(), int(MediaPlayer::Playing));
    QCOMPARE(run.w->ui().lblBeeld3[0]->topTwips(), 2040.0);
    // Nothing is written before the teacher changes something.
    QVERIFY(!QFileInfo::exists(pairs::Settings::filePath()));
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::settingsComeBackAtTheNextStart_data()
{
    // The steps are words that the test turns into clicks; the other columns are what the next
    // start must show. A tune of 0 means that none was chosen.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("music");
    QTest::addColumn<int>("tune");
    QTest::addColumn<bool>("bigBoard");

    QTest::newRow("moeilijker") << QStringList{"moeilijker"} << 2 << true << true << 0 << false;
    QTest::newRow("sounds off") << QStringList{"geluid"} << 1 << false << true << 0 << false;
    QTest::newRow("music off") << QStringList{"muziek"} << 1 << true << false << 0 << false;
    QTest::newRow("piano-muziek chosen") << QStringList{"deuntje 4"} << 1 << true << true << 4 << false;
    // Follows a value that changes and comes back: the level goes from 1 to 2 and ends at 1, the
    // sound goes off, tune 6 is chosen and then the music is switched off. Tune 6 must survive
    // although the music is off.
    QTest::newRow("all, then back to easy") << QStringList{"moeilijker", "geluid", "deuntje 6", "muziek", "gemakkelijk"}
                                            << 1 << false << false << 6 << false;
    // Two clicks bring the sound back to its default, so the settings equal those of a first
    // start. The test still expects a file, because the first click already was a change.
    QTest::newRow("sounds off and on again") << QStringList{"geluid", "geluid"} << 1 << true << true << 0 << false;
    // Ticked and never closed with "Sluiten": still remembered, and the next start shows it.
    QTest::newRow("groot bord") << QStringList{"groot bord"} << 1 << true << true << 0 << true;
}

// Plays the steps in one start and checks a second one against the expected columns, from the
// controls down to the music player, the dealt exercise and the file itself.
void SettingsTest::settingsComeBackAtTheNextStart()
{
    QFETCH(QStringList, steps);
    QFETCH(int, level);
    QFETCH(bool, sound);
    QFETCH(bool, music);
    QFETCH(int, tune);
    QFETCH(bool, bigBoard);
    BoardFixture fixture;
    {
        // The inner block destroys the first start before the second is made, so what the second
        // shows has come through the file and not from objects still alive.
        Run first;
        const frmPlonkiesUi &ui = first.w->ui();
        // A step that matches none of these words is passed over without an error, so a new word
        // in the table needs a branch here.
        for (const QString &step : steps) {
            if (step == "moeilijker")
                click(ui.optNiveau2);
            else if (step == "gemakkelijk")
                click(ui.optNiveau1);
            else if (step == "geluid")
                click(ui.chkGeluid);
            else if (step == "groot bord")
                click(ui.chkGrootBord);
            else if (step == "muziek")
                click(ui.imgMuziek);
            else if (step.startsWith("deuntje")) {
                // A tune takes three clicks: the second music picture, the option, and the button
                // that confirms. The option is found by its tag, so "deuntje 4" means the option
                // whose tag is 4, wherever it stands. The tag must exist, as the result is used as
                // an index at once.
                click(ui.imgMuziek2);
                const int option = std::find(ui.optMuziekTag.begin(), ui.optMuziekTag.end(), step.split(' ').at(1))
                                   - ui.optMuziekTag.begin();
                click(ui.optMuziek[option]);
                click(ui.cmdMuziekKeuze);
            }
        }
    }

    Run next;
    const frmPlonkiesUi &ui = next.w->ui();
    QCOMPARE(next.w->niveau(), level);
    QCOMPARE(ui.optNiveau2->isChecked(), level == 2);
    QCOMPARE(ui.chkGeluid->isChecked(), sound);
    QCOMPARE(checkedTune(*next.w), tune);
    QCOMPARE(ui.chkGrootBord->isChecked(), bigBoard);
    // The board fills the window (larger than the board here) only when ticked.
    QCOMPARE(next.w->layoutScale().factor > 1, bigBoard);
    // The factor alone doesn't show that the widgets followed it, so the width of a picture is
    // checked as well.
    QCOMPARE(ui.imgBeeld1[0]->width() > 119, bigBoard);
    // The music form holds the chosen tune as text, "4" for tune 4, and falls back to "7" when
    // none is chosen. That holds with the music off too: after the long row it is "6" while the
    // player is stopped.
    QCOMPARE(next.host()->txtMuziek, tune ? QString::number(tune) : QString("7"));
    QCOMPARE(next.host()->MediaPlayer1->playState(), int(music ? MediaPlayer::Playing : MediaPlayer::Stopped));
    // The first exercise is dealt at the remembered level: its rows and its pictures.
    QCOMPARE(ui.lblBeeld3[0]->topTwips(), level == 2 ? 1680.0 : 2040.0);
    // The second label stands at 2040 on both levels, while the first moves up to 1680 on level 2.
    // Checking both tells a layout for level 2 from one that shifted as a whole.
    QCOMPARE(ui.lblBeeld3[1]->topTwips(), 2040.0);
    // The second character of the card's name gives the level away: a digit at level 1, something
    // else at level 2. The length is tested first because at(1) needs two characters.
    const QString cardName = next.w->oefening().BronNaam(0);
    QVERIFY2(cardName.size() >= 2 && (cardName.at(1).isDigit() == (level == 1)), qPrintable(cardName));
    // The child's name is not kept, and no half-written file is left behind.
    QFile file(pairs::Settings::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Sanne"));
    // Hidden files are listed too, so a temporary file whose name begins with a dot would also be
    // found.
    QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plonkies.conf"});
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::musicLeftOffStaysOffFromTheIntro()
{
    BoardFixture fixture;
    {
        Run first;
        // The music plays at a first start, so one click on the loudspeaker turns it off.
        click(first.w->ui().imgMuziek);
    }
    Run next;
    MediaPlayer *player = next.host()->MediaPlayer1;
    QCOMPARE(player->playState(), int(MediaPlayer::Stopped));
    // The loudspeaker button starts the intro tune, and that is remembered too.
    click(next.w->ui().imgMuziek);
    QCOMPARE(player->fileName(), fixture.dir() + "/Geluid/cooleys.mid");
    QCOMPARE(player->playState(), int(MediaPlayer::Playing));
    // Read while the second start is still running: the click itself has written the file, without
    // waiting for the game to close.
    QCOMPARE(pairs::Settings::load().music, true);
}

// Makes a complete theme on disk, chooses it in one start, expects it in the second, then deletes
// it and expects the third to fall back without a fatal message.
void SettingsTest::themeComesBackAtTheNextStart()
{
    BoardFixture fixture;
    // The folder is made before the first start, which lists the themes it finds there.
    const QString theme = fixture.dataDir() + "/plonkies/themas/dieren";
    QVERIFY(QDir().mkpath(theme + "/Data"));
    QVERIFY(QDir().mkpath(theme + "/Beeld"));
    QStringList lines = BoardFixture::standardLines();
    // Changes a field such as a1 into hond1. The names then show whether an exercise was dealt
    // from this theme or from the game's own list, which otherwise look alike.
    lines.replaceInStrings("|a", "|hond");
    for (const QString &line : lines) {
        // The first four fields of a line are picture paths with backslashes. A copy is made
        // because replace() changes the string in place and the field is const; "\Beeld\da1.svg"
        // then ends up under the theme as /Beeld/da1.svg.
        for (const QString &field : line.split('|').mid(0, 4))
            writeSvg(theme + QString(field).replace('\\', '/'), "#a04000");
    }
    writeFile(theme + "/Data/plonkies.txt", lines.join('\n').toUtf8());
    writeFile(theme + "/thema.txt", "naam|Dieren\nbeeld|\\Beeld\\da1.svg\n");
    {
        Run first;
        auto *chooser = first.w->ui().cboThema;
        QVERIFY(chooser->texts().contains("Dieren"));
        chooser->setCurrentIndex(chooser->texts().indexOf("Dieren"));
    }
    Run next;
    QCOMPARE(next.w->ui().cboThema->currentText(), QString("Dieren"));
    // The first exercise of the next start is dealt from the theme.
    QVERIFY2(next.w->oefening().BronNaam(0).startsWith("hond") || next.w->oefening().PartnerNaam(0).startsWith("hond"),
             qPrintable(next.w->oefening().BronNaam(0)));
    QVERIFY(next.w->ui().imgBeeld1[0]->picture().path().startsWith(theme));

    // A theme deleted since leaves the game's own pairs chosen.
    QVERIFY(QDir(theme).removeRecursively());
    // The remembered theme is still well formed as a setting, but its folder is gone. That doesn't
    // make the settings file invalid, so index 0 is chosen and no settings warning appears.
    Run after;
    QCOMPARE(after.w->ui().cboThema->currentIndex(), 0);
    QVERIFY(fixture.fatalMessages.isEmpty());
    QVERIFY(after.w->ui().imgBeeld1[0]->picture().path().startsWith(fixture.dir() + "/Beeld/"));
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::aFileFromBeforeThemesStillCounts()
{
    BoardFixture fixture;
    const QString path = pairs::Settings::filePath();
    // The game hasn't run yet in this test, so the folder for the settings file is made by hand
    // before the file is written.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The file holds the four keys level, sound, music and tune. Those for the big board, the
    // theme and the switches may be absent; leaving out one of the four, as the row "a key
    // missing" does with tune, makes the file invalid.
    writeFile(path, "[General]\nlevel=2\nsound=false\nmusic=true\ntune=3\n");
    Run run;
    QCOMPARE(run.w->niveau(), 2);
    QVERIFY(!run.w->ui().chkGeluid->isChecked());
    QCOMPARE(checkedTune(*run.w), 3);
    QVERIFY(settingsWarnings.isEmpty());
}

// Most rows are a good file with one thing wrong, so that a failure points at one rule. Several
// carry level=2 or sound=false, which must not shine through once the file is refused.
void SettingsTest::notOurFileGivesTheDefaultsAndOneWarning_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("folder");

    // The length is given because the first byte is zero; a QByteArray made from the bare literal
    // would stop there and be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\x13[\x01=\x02\n\x7f", 10) << false;
    QTest::newRow("prose") << QByteArray("Dit is geen instellingenbestand.\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("level out of range") << QByteArray("[General]\nlevel=3\nsound=true\nmusic=true\ntune=\n") << false;
    QTest::newRow("a switch not true or false")
        << QByteArray("[General]\nlevel=2\nsound=ja\nmusic=true\ntune=\n") << false;
    QTest::newRow("tune out of range") << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=8\n") << false;
    // An absent tune is not the same as an empty one: "tune=" is good and means that none was
    // chosen.
    QTest::newRow("a key missing") << QByteArray("[General]\nlevel=2\nsound=false\nmusic=true\n") << false;
    QTest::newRow("a key too many") << QByteArray("[General]\nlevel=2\nsound=false\nmusic=true\ntune=\nnaam=Sanne\n")
                                    << false;
    QTest::newRow("big board not true or false")
        << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=\nbigBoard=ja\n") << false;
    QTest::newRow("switches out of range")
        << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=\nswitches=3\n") << false;
    // Being between two offered times is not enough: 2000 and 3000 can be chosen, 2500 can't.
    QTest::newRow("a scan time not offered")
        << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=\nscanTime=2500\n") << false;
    // Converted to a number this would be 2000, which is offered. The row shows that the text
    // itself must be plain digits.
    QTest::newRow("a scan time not a plain number")
        << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=\nscanTime=+2000\n") << false;
    QTest::newRow("huge") << QByteArray(100000, 'x') << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

// Starts the game on a bad file, expects the defaults and one warning that names the path, then
// changes the level and looks at what was written.
void SettingsTest::notOurFileGivesTheDefaultsAndOneWarning()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    BoardFixture fixture;
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // In the last row the settings path itself becomes a folder, which can be neither read nor
    // replaced as a file.
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        writeFile(path, bytes);

    Run run;
    QVERIFY(run.w->ui().optNiveau1->isChecked());
    QVERIFY(run.w->ui().chkGeluid->isChecked());
    QCOMPARE(checkedTune(*run.w), 0);
    QCOMPARE(run.host()->MediaPlayer1->playState(), int(MediaPlayer::Playing));
    QCOMPARE(settingsWarnings.size(), 1);
    QVERIFY(settingsWarnings.first().contains(path));

    // The next change writes the whole file anew, which then reads back.
    settingsWarnings.clear();
    // Changing one setting must write all of them, as nothing in the bad file can be built upon.
    click(run.w->ui().optNiveau2);
    if (folder) {
        QCOMPARE(settingsWarnings.size(), 1); // a folder can't be replaced; the game goes on
        return;
    }
    QVERIFY(settingsWarnings.isEmpty());
    QSettings written(path, QSettings::IniFormat);
    // QSettings reads the file independently of pairs::Settings. The keys are sorted so that the
    // comparison doesn't hang on their order; a key too many from the old file, such as naam,
    // would show up here.
    QStringList keys = written.allKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({"bigBoard", "level", "music", "scanTime", "sound", "switches", "theme", "tune"}));
    // Everything but the level must be at its default. In the row "a key missing", for instance,
    // the bad file said sound=false, and the new file must still say that the sound is on.
    pairs::StoredSettings expected;
    expected.level = 2;
    QVERIFY(pairs::Settings::load() == expected);
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::fileFromBeforeTheBigBoardIsRead()
{
    BoardFixture fixture;
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, "[General]\nlevel=2\nsound=false\nmusic=true\ntune=3\n");
    // Loaded directly, without a start of the game, to see the values as read: the absent bigBoard
    // becomes false while the other values are kept.
    const pairs::StoredSettings read = pairs::Settings::load();
    QCOMPARE(read.level, 2);
    QCOMPARE(read.sound, false);
    QCOMPARE(read.tune, QString("3"));
    QCOMPARE(read.bigBoard, false);
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::aThemeNoListCanGiveCostsOnlyTheTheme_data()
{
    QTest::addColumn<QByteArray>("theme"); // as the file holds it
    QTest::newRow("a control character") << QByteArray("mijn/\x01");
    // The doubled backslash puts a backslash and an n in the file. QSettings turns them into a
    // real newline on reading, so the bad character appears only after the file is parsed.
    QTest::newRow("a newline, as QSettings escapes it") << QByteArray("\"mijn/nl\\nnaam\"");
    // Another escape that QSettings resolves: \x202e in the file becomes the single character
    // U+202E.
    QTest::newRow("a right-to-left override") << QByteArray("\"mijn/a\\x202e\"");
    QTest::newRow("out of the themes folder") << QByteArray("mijn/../../etc");
    QTest::newRow("a hidden folder") << QByteArray("mijn/.inlezen-x");
    QTest::newRow("a backslash") << QByteArray("\"mijn/a\\\\b\"");
    // The part before the slash is the kind. Ids beginning with mijn/ or thema/ are accepted
    // elsewhere in these tests; elders/ is not.
    QTest::newRow("no known kind") << QByteArray("elders/dieren");
    QTest::newRow("far too long") << "mijn/" + QByteArray(300, 'x');
}

// The issue a newline in a folder's name once caused: the game wrote what it
// could not read back, and every setting went back to the defaults.
void SettingsTest::aThemeNoListCanGiveCostsOnlyTheTheme()
{
    QFETCH(QByteArray, theme);
    BoardFixture fixture;
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // The other settings differ from their defaults, so a fall back to the defaults would be seen.
    // A bad theme is milder than a bad level or switch: those cost the whole file, this costs the
    // theme alone.
    writeFile(path, "[General]\nlevel=2\nsound=false\nmusic=true\ntune=3\nbigBoard=true\ntheme=" + theme + "\n");
    const pairs::StoredSettings read = pairs::Settings::load();
    QCOMPARE(read.theme, QString());
    QCOMPARE(read.level, 2);
    QCOMPARE(read.sound, false);
    QCOMPARE(read.tune, QString("3"));
    QCOMPARE(read.bigBoard, true);
    QCOMPARE(settingsWarnings.size(), 1);
}

// Ids that are allowed but hold characters with a meaning of their own in an INI file: separators,
// quotes, brackets, escapes, and spaces that are trimmed unless quoted.
void SettingsTest::everyThemeIdComesBackAsItWasSaved_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("none") << QString();
    QTest::newRow("the game's") << "plonkies";
    QTest::newRow("own pairs") << "eigen";
    QTest::newRow("a comma, which QSettings reads as a list") << "mijn/een,twee";
    QTest::newRow("a semicolon, an equals sign and a hash") << "thema/a;b=c#d";
    QTest::newRow("quotes") << "mijn/juf \"Anja\" 2\"";
    QTest::newRow("accents, then hex digits") << QString::fromUtf8("mijn/\xc3\xa9\xc3\xa9nfa1");
    QTest::newRow("an emoji") << QString::fromUtf8("mijn/\xf0\x9f\xa6\x92 dieren");
    QTest::newRow("spaces at both ends") << "mijn/ ruim ";
    QTest::newRow("a section header") << "mijn/[General]";
}

void SettingsTest::everyThemeIdComesBackAsItWasSaved()
{
    QFETCH(QString, theme);
    BoardFixture fixture;
    pairs::StoredSettings saved;
    saved.level = 2;
    saved.sound = false;
    saved.tune = "5";
    saved.theme = theme;
    QVERIFY(pairs::Settings::save(saved));
    QVERIFY(pairs::Settings::load() == saved);
    // A second reading with plain QSettings, so that the file is a correct INI file and not just
    // something that save() and load() agree on.
    QSettings written(pairs::Settings::filePath(), QSettings::IniFormat);
    QCOMPARE(written.value("theme").toString(), theme);
    QVERIFY(settingsWarnings.isEmpty());
}

// On a full disk a change leaves the file as it was, and the teacher is told
// once in Dutch; the next change once there is room writes them all.
void SettingsTest::schoolFileSetsTheDefaults_data()
{
    QTest::addColumn<QByteArray>("school"); // empty: no school file
    QTest::addColumn<QByteArray>("user");   // empty: no user file
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("bigBoard");
    QTest::addColumn<bool>("klasmodus");
    QTest::addColumn<QStringList>("fixed");
    QTest::addColumn<int>("warnings");

    // A good user file that leaves out the big board. Rows use it to see what the school's file
    // may still fill in.
    const QByteArray userLevel1 = "[General]\nlevel=1\nsound=true\nmusic=true\ntune=\n";
    QTest::newRow("none") << QByteArray() << QByteArray() << 1 << false << false << QStringList() << 0;
    QTest::newRow("the school's defaults") << QByteArray("[General]\nlevel=2\nbigBoard=true\n") << QByteArray() << 2
                                           << true << false << QStringList() << 0;
    // The user's file says level 1, so the school's level 2 gives way; it says nothing of the big
    // board, so there the school's true counts.
    QTest::newRow("the user's own choice wins")
        << QByteArray("[General]\nlevel=2\nbigBoard=true\n") << userLevel1 << 1 << true << false << QStringList() << 0;
    // Both files set both keys. Because the school fixed them, level 2 and no big board are read,
    // against the user's 1 and true.
    QTest::newRow("a fixed key wins over the user's")
        << QByteArray("[General]\nlevel=2\nfixed=level,bigBoard\nbigBoard=false\n")
        << QByteArray("[General]\nlevel=1\nsound=true\nmusic=true\ntune=\nbigBoard=true\n") << 2 << false << false
        << QStringList{"level", "bigBoard"} << 0;
    QTest::newRow("klasmodus") << QByteArray("[General]\nklasmodus=true\n") << userLevel1 << 1 << false << true
                               << QStringList() << 0;
    // In a user's file klasmodus is an unknown key, which makes that file invalid as a whole:
    // level 1 is read, not the 2 written there, and one warning follows.
    QTest::newRow("klasmodus is no user's key")
        << QByteArray() << QByteArray("[General]\nlevel=2\nsound=true\nmusic=true\ntune=\nklasmodus=true\n") << 1
        << false << false << QStringList() << 1;
    QTest::newRow("an unknown key in the school's file")
        << QByteArray("[General]\nlevel=2\nnaam=Sanne\n") << userLevel1 << 1 << false << false << QStringList() << 1;
    // One bad value drops the whole school file, so its good level=2 isn't used either.
    QTest::newRow("a value out of range in the school's file")
        << QByteArray("[General]\nlevel=2\nbigBoard=ja\n") << QByteArray() << 1 << false << false << QStringList() << 1;
    // A name in the fixed list that is no setting also drops the whole file: level isn't fixed,
    // and the user's 1 is read.
    QTest::newRow("fixing a key there is not") << QByteArray("[General]\nlevel=2\nfixed=level,naam\n") << userLevel1
                                               << 1 << false << false << QStringList() << 1;
    QTest::newRow("a huge school file") << QByteArray("[General]\nlevel=2\n") + QByteArray(100000, '#') << QByteArray()
                                        << 1 << false << false << QStringList() << 1;
    QTest::newRow("binary") << QByteArray("\x00\xff\x13[\x01=\x02\n\x7f", 10) << QByteArray() << 1 << false << false
                            << QStringList() << 1;
}

// Built in < school < user, except what the school fixed; a school file
// that is not ours costs one warning and nothing else.
void SettingsTest::schoolFileSetsTheDefaults()
{
    QFETCH(QByteArray, school);
    QFETCH(QByteArray, user);
    QFETCH(int, level);
    QFETCH(bool, bigBoard);
    QFETCH(bool, klasmodus);
    QFETCH(QStringList, fixed);
    QFETCH(int, warnings);
    BoardFixture fixture;
    QVERIFY(QDir().mkpath(fixture.schoolConfigDir() + "/plonkies"));
    QVERIFY(QDir().mkpath(QFileInfo(pairs::Settings::filePath()).path()));
    // Empty bytes mean that no file is written at all, not that an empty one is there.
    if (!school.isEmpty())
        writeFile(fixture.schoolConfigDir() + "/plonkies/plonkies.conf", school);
    if (!user.isEmpty())
        writeFile(pairs::Settings::filePath(), user);
    const pairs::StoredSettings read = pairs::Settings::load();
    QCOMPARE(read.level, level);
    QCOMPARE(read.bigBoard, bigBoard);
    QCOMPARE(read.klasmodus, klasmodus);
    QCOMPARE(read.fixed, fixed);
    QCOMPARE(settingsWarnings.size(), warnings);
    // In one row the warning is about the user's file and there is no school file, so the school's
    // folder is looked for in the text only when that file was written.
    if (warnings && !school.isEmpty())
        QVERIFY(settingsWarnings.first().contains(fixture.schoolConfigDir()));
}

// What the school fixed shows and can't be changed; in klasmodus the way into
// the settings is gone, and a change the child can make (the music) writes
// no klasmodus into the user's file.
void SettingsTest::fixedSettingsAndKlasmodusCloseThePanel()
{
    BoardFixture fixture;
    QVERIFY(QDir().mkpath(fixture.schoolConfigDir() + "/plonkies"));
    // The theme is fixed without a value for it. Its chooser must still be closed, while the
    // sound, which isn't fixed, stays open.
    writeFile(fixture.schoolConfigDir() + "/plonkies/plonkies.conf",
              "[General]\nlevel=2\nfixed=level,theme\nklasmodus=true\n");
    Run run;
    QVERIFY(run.w->ui().optNiveau2->isChecked());
    QVERIFY(!run.w->ui().optNiveau1->isEnabled());
    QVERIFY(!run.w->ui().optNiveau2->isEnabled());
    QVERIFY(!run.w->ui().cboThema->isEnabled());
    QVERIFY(run.w->ui().chkGeluid->isEnabled());
    QVERIFY(!run.w->ui().imgInstellen->isVisible());
    QVERIFY(run.w->ui().imgMuziek->isVisible());
    // Any change writes the user's file, so this one shows that what came from the school stays
    // out of it.
    click(run.w->ui().imgMuziek);
    QSettings written(pairs::Settings::filePath(), QSettings::IniFormat);
    QCOMPARE(written.value("music").toString(), QString("false"));
    QVERIFY(!written.contains("klasmodus"));
    QVERIFY(!written.contains("fixed"));
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::aFullDiskKeepsTheFileAndIsToldOnce()
{
    BoardFixture fixture;
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // A good file, so the start gives no warning and any change to its bytes can be noticed.
    const QByteArray before = "[General]\nlevel=1\nsound=true\nmusic=true\ntune=3\n";
    writeFile(path, before);
    Run run;
    // Reads the file afresh at each call. The text for a file that can't be opened makes the
    // comparison fail with a clear message.
    const auto onDisk = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    {
        // The disk counts as full as long as this object lives, that is, until the end of the
        // block.
        FullDisk full;
        click(run.w->ui().optNiveau2);
        // A second change that can't be saved, to see that two failures give one message.
        click(run.w->ui().chkGeluid);
    }
    QCOMPARE(onDisk(), before);
    QCOMPARE(fixture.problemMessages.size(), 1);
    QVERIFY2(fixture.problemMessages.first().contains("niet bewaard")
                 && fixture.problemMessages.first().contains("de schijf is vol"),
             qPrintable(fixture.problemMessages.first()));
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"plonkies.conf"});

    // With room again, a third setting is changed. The level and the sound, which failed to reach
    // the file, must be written along with it, so the running game has kept them.
    click(run.w->ui().chkGrootBord);
    const pairs::StoredSettings read = pairs::Settings::load();
    QCOMPARE(read.level, 2);
    QCOMPARE(read.sound, false);
    QCOMPARE(read.bigBoard, true);
    QCOMPARE(fixture.problemMessages.size(), 1);
}

// A theme chosen and remembered, broken since (a line cut to five fields):
// the next start plays the default theme, says so once, and keeps the choice
// until the teacher makes another.
void SettingsTest::aRememberedThemeThatBrokeNeverStopsTheStart()
{
    BoardFixture fixture;
    const QString theme = fixture.dataDir() + "/plonkies/themas/kapot";
    QVERIFY(QDir().mkpath(theme + "/Data"));
    QVERIFY(QDir().mkpath(theme + "/Beeld"));
    QStringList lines = BoardFixture::standardLines();
    // Keeps fields 0 to 4 of the ninth line, five in all.
    lines[8] = lines[8].section('|', 0, 4);
    // The pictures are made from the unbroken lines, so none is absent and the short line stays
    // the one thing wrong with the theme.
    for (const QString &line : BoardFixture::standardLines()) {
        for (const QString &field : line.split('|').mid(0, 4))
            writeSvg(theme + QString(field).replace('\\', '/'));
    }
    writeFile(theme + "/Data/plonkies.txt", lines.join('\n').toUtf8());
    writeFile(theme + "/thema.txt", "naam|Kapot\nbeeld|\\Beeld\\a1.svg\n");
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    pairs::StoredSettings remembered;
    remembered.level = 2;
    // The id of a theme in the themas folder is mijn/ with the folder's name. Saving it directly
    // gives the state after an earlier choice, without a start in which the theme still worked.
    remembered.theme = "mijn/kapot";
    QVERIFY(pairs::Settings::save(remembered));

    Run run;
    QVERIFY(fixture.fatalMessages.isEmpty());
    QCOMPARE(fixture.problemMessages.size(), 1);
    QVERIFY2(fixture.problemMessages.first().contains(theme + "/Data/plonkies.txt")
                 && fixture.problemMessages.first().contains("Plonkies begint met het thema \"Plonkies\""),
             qPrintable(fixture.problemMessages.first()));
    QVERIFY(run.w->ui().imgBeeld1[0]->picture().path().startsWith(fixture.dir() + "/Beeld/"));
    // The theme falls back, but the remembered level 2 is still played.
    QCOMPARE(run.w->niveau(), 2);
    // Another setting changed keeps the theme remembered...
    click(run.w->ui().chkGeluid);
    QCOMPARE(pairs::Settings::load().theme, QString("mijn/kapot"));
    QCOMPARE(pairs::Settings::load().sound, false);
    // ...until a theme is chosen.
    click(run.w->ui().imgInstellen);
    const int kapot = run.w->ui().cboThema->texts().indexOf("Kapot (nog niet klaar)");
    // indexOf gives -1 when the text isn't found, and 0 is the game's own theme, so the broken one
    // must come after that.
    QVERIFY(kapot > 0);
    run.w->ui().cboThema->setCurrentIndex(kapot);
    // Going to another row first makes index 0 a real choice, even if the chooser already stood
    // there. The game's own theme is then saved as an empty id.
    run.w->ui().cboThema->setCurrentIndex(0);
    QCOMPARE(pairs::Settings::load().theme, QString());
}

// Level 2 remembered and a teacher's own pairs with six fields a line: the
// start plays level 1 and says so; level 2 stays remembered.
void SettingsTest::aRememberedLevelTheFileCantServeNeverStopsTheStart()
{
    QStringList sixFields;
    for (const QString &line : BoardFixture::standardLines())
        sixFields << line.section('|', 0, 5);
    // The fixture takes the shortened lines as the game's pairs, so they are made before it.
    BoardFixture fixture(sixFields);
    const QString path = pairs::Settings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    pairs::StoredSettings remembered;
    remembered.level = 2;
    QVERIFY(pairs::Settings::save(remembered));

    Run run;
    QVERIFY2(fixture.fatalMessages.isEmpty(), qPrintable(fixture.fatalMessages.join('\n')));
    QCOMPARE(run.w->niveau(), 1);
    QVERIFY(run.w->ui().optNiveau1->isChecked());
    QCOMPARE(fixture.problemMessages.size(), 1);
    QVERIFY2(fixture.problemMessages.first().contains("Plonkies speelt verder op niveau 1"),
             qPrintable(fixture.problemMessages.first()));
    click(run.w->ui().chkGeluid);
    // The game plays level 1, yet saving the sound must not write that level: the level played and
    // the level remembered are kept apart.
    QCOMPARE(pairs::Settings::load().level, 2);
    // Her own click on a level is hers to keep.
    click(run.w->ui().imgInstellen);
    // Level 1 is already checked, and clicking a checked radio button changes nothing. Going to
    // level 2 first makes the click on level 1 a choice, which replaces the remembered 2.
    click(run.w->ui().optNiveau2);
    click(run.w->ui().optNiveau1);
    QCOMPARE(pairs::Settings::load().level, 1);
}

// Each setting changed alone from the defaults differs from them and comes
// back from the file as it was, so no setting is left out of saving,
// loading or comparing.
void SettingsTest::eachSettingAloneIsKeptAndCompared_data()
{
    QTest::addColumn<pairs::StoredSettings>("changed");
    pairs::StoredSettings s;
    s.level = 2;
    QTest::newRow("level") << s;
    // Back to the defaults before each row, so a row differs from them in exactly one setting. A
    // new field in StoredSettings needs a row of its own here.
    s = {};
    s.sound = false;
    QTest::newRow("sound") << s;
    s = {};
    s.music = false;
    QTest::newRow("music") << s;
    s = {};
    s.tune = QStringLiteral("3");
    QTest::newRow("tune") << s;
    s = {};
    s.bigBoard = true;
    QTest::newRow("big board") << s;
    s = {};
    s.theme = QStringLiteral("thema/boerderij");
    QTest::newRow("theme") << s;
    s = {};
    s.switches = 2;
    QTest::newRow("two switches") << s;
    s = {};
    s.scanMs = 1500;
    QTest::newRow("scan time") << s;
}

void SettingsTest::eachSettingAloneIsKeptAndCompared()
{
    QFETCH(pairs::StoredSettings, changed);
    BoardFixture fixture;
    // If operator== left out the changed field, both sides would be equal here. Without this check
    // the comparison after loading could pass although the field was never stored.
    QVERIFY(!(changed == pairs::StoredSettings{}));
    QVERIFY(pairs::Settings::save(changed));
    QVERIFY(pairs::Settings::load() == changed);
    QVERIFY(settingsWarnings.isEmpty());
}

void SettingsTest::switchesComeBackAndSkipTheNamePrompt_data()
{
    // The first two columns are rows in the choosers, the third is the time in milliseconds that
    // belongs to the chosen speed: row 1 is 1,5 s and gives 1500, row 3 is 3 s and gives 3000.
    QTest::addColumn<int>("schakelaar"); // the row chosen: uit, 1 knop, 2 knoppen
    QTest::addColumn<int>("snelheid");   // the row chosen: 1, 1,5, 2, 3, 5 s
    QTest::addColumn<int>("scanMs");
    QTest::newRow("off, as at first") << 0 << 2 << 2000;
    QTest::newRow("one switch, 3 s") << 1 << 3 << 3000;
    QTest::newRow("two switches") << 2 << 2 << 2000;
    QTest::newRow("one switch, 1,5 s") << 1 << 1 << 1500;
}

// Chosen in the settings panel, kept for the next start, which plays with
// them at once: no name prompt that a child with switches can't answer.
void SettingsTest::switchesComeBackAndSkipTheNamePrompt()
{
    QFETCH(int, schakelaar);
    QFETCH(int, snelheid);
    QFETCH(int, scanMs);
    BoardFixture fixture;
    {
        Run first;
        // The choosers start at off and 2 s, which is what the first data row chooses again; that
        // row must load as the defaults.
        QCOMPARE(first.w->ui().cboSchakelaar->currentIndex(), 0);
        QCOMPARE(first.w->ui().cboSnelheid->currentText(), QString("2 s"));
        first.w->ui().cboSnelheid->setCurrentIndex(snelheid);
        first.w->ui().cboSchakelaar->setCurrentIndex(schakelaar);
    }
    const pairs::StoredSettings stored = pairs::Settings::load();
    QCOMPARE(stored.switches, schakelaar);
    QCOMPARE(stored.scanMs, scanMs);

    Run next;
    QCOMPARE(next.w->ui().cboSchakelaar->currentIndex(), schakelaar);
    QCOMPARE(next.w->ui().cboSnelheid->currentIndex(), snelheid);
    using Mode = spel::Scanner::Mode;
    // The chooser's row and the scanner's mode go together: 0 is off, 1 is one switch, 2 is two
    // switches.
    QCOMPARE(next.w->scanner().mode(), schakelaar == 0   ? Mode::Off
                                       : schakelaar == 1 ? Mode::OneSwitch
                                                         : Mode::TwoSwitches);
    QCOMPARE(next.w->scanner().scanMs(), scanMs);
    // The name shows whether the prompt appeared. Without switches the Run typed its name there;
    // with switches nothing could be typed, and the game uses plonkie.
    QCOMPARE(next.programma->Naam, schakelaar == 0 ? QString("Sanne") : QString("plonkie"));
    QVERIFY(settingsWarnings.isEmpty());
}

// Makes a main() with an application object and runs the slots. The class has Q_OBJECT inside a
// .cpp file, so the moc output must be included after it, or the program won't link.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
