// The background music: the start-up's music, the loudspeaker button, the
// tune panel and its options, as the media player receives them.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "music/Muziek.h"
#include "music/frmMuziek.h"
#include "screens/GameAudio.h"
#include "screens/Programma.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/files/Directories.h"
#include "toolkit/sound/MediaPlayer.h"

#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <sys/stat.h>

using namespace board;
using namespace music;
using namespace screens;

using toolkit::MediaPlayer;

namespace {

// The first seven stand in the order of the tags "1" to "7" that panelPlaysTheChosenTune_data
// expects; the eighth, cooleys.mid, is the tune a new host opens by itself.
const char *const Tunes[] = {"wilucome.mid", "ballet.mid",      "highreel.mid", "furelise2.mid",
                             "duits.mid",    "singingrain.mid", "pipeswed.mid", "cooleys.mid"};

// The shipped tunes, copied into a fixture's Geluid folder.
void copyTunes(const QString &dir)
{
    // QFile::copy creates no folders, so Geluid has to exist before the first tune goes in.
    QDir().mkpath(dir + "/Geluid");
    for (const char *tune : Tunes)
        QFile::copy(QCoreApplication::applicationDirPath() + "/Geluid/" + tune, dir + "/Geluid/" + tune);
}

// What the media player received, one "Operation argument" per call.
class PlayerLog
{
public:
    // A log holds only what the player does after the log is made, so tests build it after their
    // own preparations and just before the step they check.
    explicit PlayerLog(MediaPlayer *player)
    {
        // The connection ends with m_context. Members are destroyed in reverse order, so m_context
        // goes before calls and no signal can reach a list that is already gone.
        QObject::connect(player, &MediaPlayer::operation, &m_context,
                         [this](const QString &name, const QString &argument) {
                             // An operation without an argument is logged bare, as "Stop"; one
                             // with an argument as "PlayCount 20".
                             calls << (argument.isEmpty() ? name : name + " " + shortName(argument));
                         });
    }
    QStringList calls;

private:
    // A path names its tune by the folder and file: "Geluid/cooleys.mid".
    static QString shortName(const QString &argument)
    {
        // "/tmp/x/Geluid/cooleys.mid" keeps its last two parts, which leaves the changing
        // temporary folder out of the expected lists. "20" has no slash, stays one part and comes
        // back unchanged.
        const QStringList parts = argument.split('/');
        return parts.size() >= 2 ? parts.mid(parts.size() - 2).join('/') : argument;
    }
    QObject m_context;
};

// Gives the low size bytes of value, most significant first, as MIDI files store numbers: big(6,
// 4) is 00 00 00 06 and big(0xE728, 2) is E7 28. Higher bytes that don't fit are dropped.
QByteArray big(quint32 value, int size)
{
    QByteArray out;
    for (int i = size - 1; i >= 0; --i)
        out += char(value >> (8 * i));
    return out;
}

// A Standard MIDI file as declared: its header, then the tracks' events
// each in a chunk whose length is declared (or, with -1, true).
QByteArray midi(int tracks, int division, const QList<QByteArray> &events, qint64 declared = -1)
{
    // The track count comes from the parameter and not from events.size(), so a header can promise
    // more or fewer tracks than follow. The 6 is the length of the header's three two-byte fields.
    QByteArray out = "MThd" + big(6, 4) + big(1, 2) + big(quint32(tracks), 2) + big(quint32(division), 2);
    for (const QByteArray &track : events)
        out += "MTrk" + big(quint32(declared < 0 ? track.size() : declared), 4) + track;
    return out;
}

// The length is passed because the data starts with a zero byte; without it the text would end
// there and the array would be empty. The same holds for the other byte literals here.
const QByteArray EndOfTrack("\x00\xFF\x2F\x00", 4);
const QByteArray Note("\x00\x90\x3C\x40\x60\x80\x3C\x40", 8);

// The click is handled before this returns, so a test can check the log and the widgets on the
// next line.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Whether the loudspeaker shows crossed out: red over its lower right corner,
// as the window draws it.
bool crossedOut(frmPlonkies &w)
{
    // The geometry is relative to the icon's parent while grab() takes window coordinates, so this
    // holds only while the icon lies directly in the window. The grab includes whatever is drawn
    // over the icon.
    const QRect icon = w.ui().imgMuziek->geometry();
    const QImage shot = w.grab(QRect(icon.center(), icon.bottomRight())).toImage();
    int red = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    }
    // More than an eighth of the pixels must be red: a corner of 16 by 16 has 256 pixels and needs
    // at least 33. A share rather than a fixed number also holds when the screen scales the
    // picture up.
    return red > shot.width() * shot.height() / 8;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// the rows for the slot of the same name, which then runs once for each row with fresh fixtures,
// hosts and windows.
class MusicTest : public QObject
{
    Q_OBJECT
private slots:
    void startUpPlaysTheIntroTune();
    void tunesLookedUpLikeThePairsFile_data();
    void tunesLookedUpLikeThePairsFile();
    void muziekAanUit_data();
    void muziekAanUit();
    void panelPlaysTheChosenTune_data();
    void panelPlaysTheChosenTune();
    void panelOpenAndClosed();
    void okPlaysAfterTheMusicWasSwitchedOff();
    void closingTheHostStopsTheMusic();
    void badTunesStaySilent_data();
    void badTunesStaySilent();
    void captionsFit_data();
    void captionsFit();
    void loudspeakerCrossedOutWhileSilent_data();
    void loudspeakerCrossedOutWhileSilent();
};

void MusicTest::startUpPlaysTheIntroTune()
{
    BoardFixture fixture;
    copyTunes(fixture.dir());
    Programma programma;
    frmIntro intro(programma);
    // Queued before the call below, because a modal dialog runs its own event loop and holds
    // Timer1_Timer up until it closes. The queued function runs inside that loop and rejects the
    // dialog; without a QInputDialog in front it does nothing.
    QTimer::singleShot(0, [] {
        if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    intro.Timer1_Timer();

    frmMuziek *host = programma.muziek();
    QVERIFY(host);
    QCOMPARE(frmMuziek::instance(), host);
    QVERIFY(!host->isVisible());
    // The preset names the tune O.K. would play on an untouched panel, pipeswed.mid, and not the
    // intro tune that is open now.
    QCOMPARE(host->txtMuziek, QString("7"));
    QCOMPARE(host->MediaPlayer1->fileName(), fixture.dir() + "/Geluid/cooleys.mid");
    QCOMPARE(host->MediaPlayer1->playState(), int(MediaPlayer::Playing));
    QCOMPARE(host->MediaPlayer1->playCount(), 1); // the intro tune plays once
    QVERIFY(programma.hoofdvenster()->isVisible());

    // The host's creation and the start-up's second step each send this.
    PlayerLog log(host->MediaPlayer1);
    // Runs the loading step once more with the log attached, as the calls made during the host's
    // creation came too early to be recorded.
    host->Form_Load();
    // After the file is opened and played come the two sequences of muziekAanUit_data: "PlayState
    // 2", "Stop" for a playing tune, then "PlayState 0" twice and "Play" for a stopped one. The
    // music therefore ends up playing.
    const QStringList once{
        "FileName Geluid/cooleys.mid", "Play", "PlayState 2", "Stop", "PlayState 0", "PlayState 0", "Play"};
    QCOMPARE(log.calls, once);
}

void MusicTest::tunesLookedUpLikeThePairsFile_data()
{
    QTest::addColumn<bool>("inCurrent");
    QTest::addColumn<bool>("inProgram");
    QTest::addColumn<QString>("from"); // "current" or "program"
    // Both folders hold the tunes here, so the row shows which one wins; the next row shows the
    // fallback.
    QTest::newRow("current directory first") << true << true << "current";
    QTest::newRow("only beside the program") << false << true << "program";
}

void MusicTest::tunesLookedUpLikeThePairsFile()
{
    QFETCH(bool, inCurrent);
    QFETCH(bool, inProgram);
    QFETCH(QString, from);
    BoardFixture fixture; // the program directory
    QTemporaryDir elsewhere;
    if (inProgram)
        copyTunes(fixture.dir());
    if (inCurrent)
        copyTunes(elsewhere.path());
    // Has to precede the host, which looks up and opens its tune while it is being constructed.
    QDir::setCurrent(elsewhere.path());

    frmMuziek host;
    const QString dir = from == "current" ? elsewhere.path() : fixture.dir();
    QCOMPARE(host.MediaPlayer1->fileName(), dir + "/Geluid/cooleys.mid");
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Playing));
}

void MusicTest::muziekAanUit_data()
{
    QTest::addColumn<bool>("tunes");
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("after");
    // The calls show how the state is tested. A playing tune (2) is recognised at the first
    // reading; a stopped one (0) needs a second reading before Play; with no tune open (6) both
    // readings fail to match and nothing follows.
    QTest::newRow("playing: stops") << true << false << QStringList{"PlayState 2", "Stop"} << 0;
    QTest::newRow("stopped: plays") << true << true << QStringList{"PlayState 0", "PlayState 0", "Play"} << 2;
    QTest::newRow("no tune open: nothing") << false << false << QStringList{"PlayState 6", "PlayState 6"} << 6;
}

void MusicTest::muziekAanUit()
{
    QFETCH(bool, tunes);
    QFETCH(bool, stopFirst);
    QFETCH(QStringList, calls);
    QFETCH(int, after);
    BoardFixture fixture;
    if (tunes)
        copyTunes(fixture.dir());
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no music from .*cooleys.mid: het bestand bestaat niet"));
    frmMuziek host;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    if (stopFirst)
        host.MediaPlayer1->stop();

    // Attached after the stop() above, so that the test's own call stays out of the expected list.
    PlayerLog log(host.MediaPlayer1);
    click(w.ui().imgMuziek);
    QCOMPARE(log.calls, calls);
    QCOMPARE(host.MediaPlayer1->playState(), after);
    // The same tune as before, from its start.
    if (after == 2)
        QCOMPARE(host.MediaPlayer1->fileName(), fixture.dir() + "/Geluid/cooleys.mid");
}

void MusicTest::panelPlaysTheChosenTune_data()
{
    QTest::addColumn<int>("option"); // -1: none chosen
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("tune");
    // Option numbers and tags don't run in step: option 0 carries tag "5" and option 3 tag "7".
    // With no option chosen, the preset "7" still gives pipeswed.mid.
    QTest::newRow("untouched panel") << -1 << "7"
                                     << "pipeswed.mid";
    QTest::newRow("even dansen ?") << 0 << "5"
                                   << "duits.mid";
    QTest::newRow("Iers deuntje 1") << 1 << "1"
                                    << "wilucome.mid";
    QTest::newRow("kleine symfonie") << 2 << "2"
                                     << "ballet.mid";
    QTest::newRow("Iers deuntje 2") << 3 << "7"
                                    << "pipeswed.mid";
    QTest::newRow("piano-muziek") << 4 << "4"
                                  << "furelise2.mid";
    QTest::newRow("Iers deuntje 3") << 5 << "3"
                                    << "highreel.mid";
    QTest::newRow("regendansje") << 6 << "6"
                                 << "singingrain.mid";
}

void MusicTest::panelPlaysTheChosenTune()
{
    QFETCH(int, option);
    QFETCH(QString, tag);
    QFETCH(QString, tune);
    BoardFixture fixture;
    copyTunes(fixture.dir());
    frmMuziek host;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    PlayerLog log(host.MediaPlayer1);

    click(w.ui().imgMuziek2);
    QVERIFY(w.ui().fraMuziek->isVisible());
    if (option >= 0) {
        click(w.ui().optMuziek[option]);
        QVERIFY(w.ui().optMuziek[option]->isChecked());
    }
    // Choosing an option changes only this text. The player hears of it when O.K. is clicked.
    QCOMPARE(host.txtMuziek, tag);
    QVERIFY2(log.calls.isEmpty(), qPrintable(log.calls.join(", "))); // nothing changes before O.K.

    click(w.ui().cmdMuziekKeuze);
    // The old tune is stopped before the file changes, and the count is set before Play. A chosen
    // tune gets a count of 20, where the intro tune has 1.
    QCOMPARE(log.calls, QStringList({"Stop", "FileName Geluid/" + tune, "PlayCount 20", "Play"}));
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Playing));
    QVERIFY(!w.ui().fraMuziek->isVisible());
    QVERIFY(w.ui().imgMuziek2->isEnabled());
}

void MusicTest::panelOpenAndClosed()
{
    BoardFixture fixture;
    copyTunes(fixture.dir());
    frmMuziek host;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    QVERIFY(!w.ui().fraMuziek->isVisible());
    QVERIFY(w.ui().imgMuziek2->isEnabled());
    // No option is marked at first, although txtMuziek already holds a preset.
    for (QRadioButton *option : w.ui().optMuziek)
        QVERIFY(!option->isChecked());

    click(w.ui().imgMuziek2);
    QVERIFY(w.ui().fraMuziek->isVisible());
    QVERIFY(!w.ui().imgMuziek2->isEnabled());
    // The panel lies in front of the cards it covers.
    QWidget *inFront = w.childAt(w.ui().imgBeeld1[3]->geometry().center());
    // childAt gives the topmost widget at that point, which may be the panel itself or something
    // lying inside it; both mean the card is covered.
    QVERIFY(inFront == w.ui().fraMuziek || w.ui().fraMuziek->isAncestorOf(inFront));
    // Clicked again while open: nothing.
    click(w.ui().imgMuziek2);
    QVERIFY(w.ui().fraMuziek->isVisible());
    // The loudspeaker works as always while the panel is open.
    click(w.ui().imgMuziek);
    // The host started its tune when it was created, so this first click on the loudspeaker stops
    // it.
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Stopped));

    click(w.ui().optMuziek[0]);
    click(w.ui().optMuziek[6]);
    QVERIFY(!w.ui().optMuziek[0]->isChecked()); // one group
    click(w.ui().cmdMuziekKeuze);
    click(w.ui().imgMuziek2);
    // Opened again: the choice stands.
    QVERIFY(w.ui().optMuziek[6]->isChecked());
    QCOMPARE(host.txtMuziek, QString("6"));
}

void MusicTest::okPlaysAfterTheMusicWasSwitchedOff()
{
    BoardFixture fixture;
    copyTunes(fixture.dir());
    frmMuziek host;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    // Switches the music off first. Choosing a tune and clicking O.K. must start it even so, since
    // O.K. plays without regard to the earlier state.
    click(w.ui().imgMuziek);
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Stopped));
    click(w.ui().imgMuziek2);
    click(w.ui().optMuziek[4]);
    click(w.ui().cmdMuziekKeuze);
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Playing));
    QCOMPARE(host.MediaPlayer1->fileName(), fixture.dir() + "/Geluid/furelise2.mid");
}

void MusicTest::closingTheHostStopsTheMusic()
{
    BoardFixture fixture;
    copyTunes(fixture.dir());
    frmMuziek host;
    PlayerLog log(host.MediaPlayer1);
    host.close();
    // The same two calls as a click on the loudspeaker while a tune plays: the state is read, then
    // the tune is stopped.
    QCOMPARE(log.calls, QStringList({"PlayState 2", "Stop"}));
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Stopped));
}

void MusicTest::badTunesStaySilent_data()
{
    // Each content replaces duits.mid, and reason is the part of the warning after the file name.
    // It goes into a regular expression unescaped, so a new reason with special characters would
    // need escaping.
    QTest::addColumn<QByteArray>("content"); // "fifo" makes a FIFO
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "not a Standard MIDI file";
    QTest::newRow("text") << QByteArray("no tune here\n") << "not a Standard MIDI file";
    // Four bytes over the limit, and starting with the right signature, so that the size is the
    // reason given.
    QTest::newRow("too large") << QByteArray("MThd").append(QByteArray(MediaPlayer::MaxTuneSize, 'x'))
                               << "het bestand is te groot";
    QTest::newRow("FIFO") << QByteArray("fifo") << "het is geen gewoon bestand";
    // Each of these FluidSynth takes without a word and plays nothing.
    const QByteArray tune = Note + EndOfTrack;
    // The track really holds 12 bytes, 8 of Note and 4 of EndOfTrack, but its chunk claims 1000.
    QTest::newRow("track cut off") << midi(1, 96, {tune}, 1000) << "a chunk claims 1000 bytes";
    // The division gives the ticks in a quarter note, so with 0 no delta time can be turned into a
    // duration.
    QTest::newRow("division 0") << midi(1, 0, {tune}) << "a time division of 0";
    // A division with its top bit set, as in 0xE728, counts in SMPTE frames instead of ticks per
    // quarter note.
    QTest::newRow("SMPTE time") << midi(1, 0xE728, {tune}) << "SMPTE";
    // MIDI lengths carry seven bits in each byte, so FF FF FF 7F makes 28 set bits, 0x0FFFFFFF,
    // while only a few bytes follow in the track.
    QTest::newRow("sysex of 0x0FFFFFFF bytes") << midi(1, 96, {QByteArray("\x00\xF0\xFF\xFF\xFF\x7F\x01", 7) + tune})
                                               << "track 1 has a system-exclusive message longer";
    QTest::newRow("meta of 0x0FFFFFFF bytes")
        << midi(1, 96, {QByteArray("\x00\xFF\x01\xFF\xFF\xFF\x7F\x01", 8) + tune}) << "track 1 has a meta event longer";
    QTest::newRow("0 tracks") << midi(0, 96, {}) << "0 tracks";
    QTest::newRow("65535 tracks") << midi(65535, 96, {tune}) << "65535 tracks";
    // The header declares 2 tracks but a single chunk follows.
    QTest::newRow("one track of two") << midi(2, 96, {tune}) << "the file ends after 1 of its 2 tracks";
    QTest::newRow("tempo 0") << midi(1, 96, {QByteArray("\x00\xFF\x51\x03\x00\x00\x00", 7) + tune})
                             << "a tempo of 0 microseconds";
    QTest::newRow("tempo 1 microsecond") << midi(1, 96, {QByteArray("\x00\xFF\x51\x03\x00\x00\x01", 7) + tune})
                                         << "a tempo of 1 microseconds";
    // Only the first event carries its status byte; the later ones reuse it and take three bytes
    // each. That puts 330001 note events in 990004 bytes, so the number of events is the reason
    // given and not the size.
    QByteArray notes("\x00\x90\x3C\x40", 4);
    for (int i = 0; i < 330000; ++i)
        notes += QByteArray("\x00\x3C\x40", 3);
    QTest::newRow("330000 notes") << midi(1, 96, {notes + EndOfTrack}) << "more than 100000 events";
}

void MusicTest::badTunesStaySilent()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    BoardFixture fixture;
    copyTunes(fixture.dir());
    const QString path = fixture.dir() + "/Geluid/duits.mid";
    // The copied tune has to go first, since mkfifo fails on a path that exists.
    QFile::remove(path);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the kind of
    // file has to be checked before it is opened or the test would hang.
    if (content == "fifo")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else
        writeFile(path, content);
    frmMuziek host;
    // Tag "5" stands for duits.mid. Setting it directly makes the choice without a board window or
    // its panel.
    host.txtMuziek = "5";

    // Must be announced before the call that warns. It accepts one such message, and the test
    // fails if none comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no music from .*duits.mid: " + reason));
    SpeelKeuze();
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Closed));
    // Said once, however often it is tried; the loudspeaker then does nothing.
    QTest::failOnWarning(QRegularExpression("duits.mid"));
    SpeelKeuze();
    MuziekAanUit();
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Closed));
}

void MusicTest::captionsFit_data()
{
    QTest::addColumn<int>("option");
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(QString("optMuziek(%1)").arg(i))) << i;
}

void MusicTest::captionsFit()
{
    QFETCH(int, option);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    QRadioButton *button = w.ui().optMuziek[option];
    // QFontInfo tells which font is really in use. With a substitute font the widths measured
    // below would say nothing about the intended one.
    QCOMPARE(QFontInfo(button->font()).family(), QString("Liberation Sans"));
    QStyleOptionButton style;
    style.initFrom(button);
    style.text = button->text();
    // The part of the button the style leaves for the caption, beside the round mark.
    const QRect room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, button);
    const int needed = button->fontMetrics().horizontalAdvance(button->text());
    // Both conditions are needed: the caption must fit its room, and the room itself must end
    // inside the button, or the text would be cut off at the edge.
    QVERIFY2(needed <= room.width() && room.right() < button->width(),
             qPrintable(QString("%1 needs %2 px, has %3").arg(button->text()).arg(needed).arg(room.width())));
}

void MusicTest::loudspeakerCrossedOutWhileSilent_data()
{
    QTest::addColumn<bool>("musicOn"); // as the settings kept it
    QTest::addColumn<bool>("tunes");   // the shipped tunes are there
    QTest::newRow("music on at the start") << true << true;
    QTest::newRow("music off at the start") << false << true;
    QTest::newRow("no tune to play") << true << false;
}

// Crossed out exactly while no music sounds: after a start, after each click
// on the loudspeaker, after a chosen tune that can't be played and one that can.
void MusicTest::loudspeakerCrossedOutWhileSilent()
{
    QFETCH(bool, musicOn);
    QFETCH(bool, tunes);
    BoardFixture fixture;
    if (tunes)
        copyTunes(fixture.dir());
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no music from .*cooleys.mid"));
    // The host and the board window each get the setting separately, so both must be given the
    // same value.
    frmMuziek host(musicOn);
    pairs::StoredSettings settings;
    settings.music = musicOn;
    frmPlonkies w(settings);
    GameAudio audio(&w);
    showForTest(w);

    bool sounds = musicOn && tunes;
    // Each round checks first and clicks afterwards. With tunes, the four clicks bring sounds back
    // to its starting value, so the steps after the loop begin once with music playing and once in
    // silence. Without tunes it stays false throughout.
    for (int n = 0; n < 4; ++n) {
        // The mark's visibility, the pixels drawn and the player's state must all agree, so a mark
        // that is shown but hidden behind something else is noticed too.
        QCOMPARE(w.ui().musicOff->isVisible(), !sounds);
        QCOMPARE(crossedOut(w), !sounds);
        QCOMPARE(host.MediaPlayer1->playState() == MediaPlayer::Playing, sounds);
        click(w.ui().imgMuziek);
        sounds = tunes && !sounds;
    }
    if (!tunes)
        return;

    // Spoils only the tune behind option 0, tag "5"; the one behind option 4 stays playable for
    // the last step.
    writeFile(fixture.dir() + "/Geluid/duits.mid", "no tune here\n");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no music from .*duits.mid"));
    click(w.ui().imgMuziek2);
    click(w.ui().optMuziek[0]);
    click(w.ui().cmdMuziekKeuze);
    QVERIFY(w.ui().musicOff->isVisible());
    QVERIFY(crossedOut(w));
    // Closed and not Stopped: after the failed choice the earlier tune is no longer open either.
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Closed));

    click(w.ui().imgMuziek2);
    click(w.ui().optMuziek[4]);
    click(w.ui().cmdMuziekKeuze);
    QVERIFY(!w.ui().musicOff->isVisible());
    QVERIFY(!crossedOut(w));
    QCOMPARE(host.MediaPlayer1->playState(), int(MediaPlayer::Playing));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MusicTest)
#include "tst_music.moc"
