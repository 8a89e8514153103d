// What the child hears: SDL's disk driver writes the mixed output to a file,
// and the samples after each move are read back. The fixtures hold no tunes,
// so no tune plays unless a case copies them.
#include "BoardFixture.h"
#include "board/frmPlonkies.h"
#include "pairs/Settings.h"
#include "screens/GameAudio.h"
#include "screens/Programma.h"
#include "screens/frmEinde.h"
#include "screens/frmIntro.h"
#include "toolkit/controls/Buttons.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Shape.h"
#include "toolkit/platform/ProgramEnd.h"
#include "toolkit/sound/Recorder.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QtEndian>
#include <QtTest>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace board;
using namespace screens;

namespace {
// Loud: above about -36 dBFS, so dither or a faint tail counts as quiet.
constexpr int Loud = 500;

// The stretch from the first loud frame to the last, the loudest sample, and
// the loudness as loudness() measures it.
struct Heard
{
    double seconds = 0;
    int peak = 0;
    double rmsDbfs = -999;
};
} // namespace

class SpeechAudioTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rightDropSaysTheNameAfterTheBlip();
    void fourthDropKeepsBlipNameAndEndingSound();
    void nameAsLoudAsTheEffectBesideIt_data();
    void nameAsLoudAsTheEffectBesideIt();
    void silentWithTheSoundsOff();
    void newRoundCutsTheSpeech_data();
    void newRoundCutsTheSpeech();
    void promptAndThanksHeard_data();
    void promptAndThanksHeard();
    void theEndCutsTheThanks();
    void makersNameHeard_data();
    void makersNameHeard();
    void themeTableThatCrashedTheVoice_data();
    void themeTableThatCrashedTheVoice();
    void longTextLeavesTheBoardResponding();
    void recordedFromTheMicrophone();
    void teachersRecordingSaysTheName_data();
    void teachersRecordingSaysTheName();
    void theEndOfATextIsToldNotOfOneCut();

private:
    qint64 mark() const { return QFileInfo(m_output).size(); }
    // Waits until the driver has written the given time after the mark.
    QByteArray recordedSince(qint64 mark, double seconds) const;
    Heard heard(const QByteArray &recorded, qint64 from = 0, qint64 to = -1) const;
    Heard heardSince(qint64 mark, double seconds) const { return heard(recordedSince(mark, seconds)); }
    double loudness(const QByteArray &recorded, qint64 from, qint64 to) const;
    qsizetype startOf(const QByteArray &recorded, const QByteArray &effect) const;

    QTemporaryDir m_dir;
    QString m_output;
    int m_frameBytes = 4;
    int m_rate = 44100;
    double m_blipSeconds = 0;
    QByteArray m_blip; // as the mixer plays it
    QByteArray m_goed;
};

void SpeechAudioTest::initTestCase()
{
    m_output = m_dir.filePath("mixed.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_output));
    // The microphone: a teacher saying "olifant".
    qputenv("SDL_DISKAUDIOFILEIN", QFile::encodeName(spokenWordFixturePath()));
    if (!toolkit::SoundEffects::instance().open())
        QSKIP("SDL's disk audio driver does not open here");
    if (!toolkit::Speech::instance().open())
        QSKIP("espeak-ng has no Dutch voice here");
    Uint16 format = 0;
    int channels = 0;
    QVERIFY(Mix_QuerySpec(&m_rate, &format, &channels));
    QCOMPARE(format, Uint16(AUDIO_S16SYS));
    m_frameBytes = 2 * channels;
    SDL_AudioSpec wavFormat;
    Uint8 *buffer = nullptr;
    Uint32 length = 0;
    QVERIFY(SDL_LoadWAV((QCoreApplication::applicationDirPath() + "/Geluid/blip.wav").toUtf8().constData(), &wavFormat,
                        &buffer, &length));
    m_blipSeconds = double(length) / (SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels) / wavFormat.freq;
    SDL_FreeWAV(buffer);
    for (auto [name, bytes] : {std::pair{"blip", &m_blip}, std::pair{"goed", &m_goed}}) {
        Mix_Chunk *chunk = Mix_LoadWAV(
            (QCoreApplication::applicationDirPath() + "/Geluid/" + name + ".wav").toUtf8().constData());
        QVERIFY(chunk);
        *bytes = QByteArray(reinterpret_cast<const char *>(chunk->abuf), int(chunk->alen));
        Mix_FreeChunk(chunk);
    }
}

// RMS in dBFS over the 10 ms blocks above -50 dBFS, so pauses between
// syllables and the fading tail do not make a sound seem quieter than it is.
double SpeechAudioTest::loudness(const QByteArray &recorded, qint64 from, qint64 to) const
{
    const auto *samples = reinterpret_cast<const qint16 *>(recorded.constData());
    const qint64 block = qint64(m_rate / 100) * (m_frameBytes / 2);
    const double floor = 32768.0 * std::pow(10.0, -50.0 / 20.0);
    double sum = 0;
    qint64 counted = 0;
    for (qint64 start = from / 2; start + block <= to / 2; start += block) {
        double blockSum = 0;
        for (qint64 i = start; i < start + block; ++i)
            blockSum += double(samples[i]) * samples[i];
        if (std::sqrt(blockSum / block) > floor) {
            sum += blockSum;
            counted += block;
        }
    }
    return counted ? 20.0 * std::log10(std::sqrt(sum / counted) / 32768.0) : -1000.0;
}

// Where the effect begins in the recording (it plays unchanged), or -1.
qsizetype SpeechAudioTest::startOf(const QByteArray &recorded, const QByteArray &effect) const
{
    qsizetype lead = 0;
    while (lead < effect.size() && effect.at(lead) == 0)
        ++lead;
    const qsizetype found = recorded.indexOf(effect.mid(lead, 2048));
    return found >= lead && (found - lead) % m_frameBytes == 0 ? found - lead : -1;
}

QByteArray SpeechAudioTest::recordedSince(qint64 mark, double seconds) const
{
    const qint64 wanted = mark + qint64(seconds * m_rate) * m_frameBytes;
    QFile file(m_output);
    if (!QTest::qWaitFor([&] { return QFileInfo(m_output).size() >= wanted; }, int(seconds * 1000) + 3000)
        || !file.open(QIODevice::ReadOnly) || !file.seek(mark)) {
        qWarning("the disk driver wrote too little");
        return {};
    }
    return file.read(wanted - mark);
}

Heard SpeechAudioTest::heard(const QByteArray &recorded, qint64 from, qint64 to) const
{
    const QByteArray bytes = recorded.mid(from, to < 0 ? -1 : to - from);
    const auto *samples = reinterpret_cast<const qint16 *>(bytes.constData());
    const qint64 count = bytes.size() / 2;
    const int channels = m_frameBytes / 2;
    qint64 first = -1;
    qint64 last = -1;
    Heard heard;
    for (qint64 i = 0; i < count; ++i) {
        const int level = std::abs(int(samples[i]));
        heard.peak = std::max(heard.peak, level);
        if (level > Loud) {
            if (first < 0)
                first = i / channels;
            last = i / channels;
        }
    }
    if (first >= 0)
        heard.seconds = double(last - first + 1) / m_rate;
    heard.rmsDbfs = loudness(recorded, from, to < 0 ? recorded.size() : to);
    return heard;
}

void SpeechAudioTest::rightDropSaysTheNameAfterTheBlip()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    const qint64 before = mark();
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));

    const Heard heard = heardSince(before, 1.5);
    qInfo("blip %.2f s; blip and name heard for %.2f s", m_blipSeconds, heard.seconds);
    QVERIFY(heard.seconds > m_blipSeconds + 0.2);
}

void SpeechAudioTest::fourthDropKeepsBlipNameAndEndingSound()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    for (int i = 0; i < 3; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QTest::qWait(1200); // the third name ends
    const qint64 before = mark();
    dragCardTo(w, 3, centreIn(w, w.ui().shpPunt[matchingTarget(w, 3)]));
    QVERIFY(w.ui().cmdOpnieuw->isVisible());

    // The ending sound is heard whole, and before it the blip and the name.
    const QByteArray recorded = recordedSince(before, 3.0);
    qsizetype lead = 0;
    while (lead < m_goed.size() && m_goed.at(lead) == 0)
        ++lead;
    const qsizetype found = recorded.indexOf(m_goed.mid(lead, 4096));
    QVERIFY2(found >= lead, "the ending sound was not heard");
    const qsizetype goedStart = found - lead;
    QCOMPARE(goedStart % m_frameBytes, 0);
    QVERIFY(recorded.mid(goedStart, m_goed.size()) == m_goed);
    const Heard beforeEnding = heard(recorded, 0, goedStart);
    qInfo("blip and name heard for %.2f s before the ending sound", beforeEnding.seconds);
    QVERIFY(beforeEnding.seconds > m_blipSeconds + 0.2);
}

void SpeechAudioTest::nameAsLoudAsTheEffectBesideIt_data()
{
    QTest::addColumn<int>("drop");
    QTest::addColumn<bool>("againstEnding");
    QTest::newRow("first drop: the blip, then the name") << 1 << false;
    QTest::newRow("fourth drop: the name, then the ending sound") << 4 << true;
}

// The name is the word the child learns: at most 2 dB quieter than the blip
// before it or the ending sound after it.
void SpeechAudioTest::nameAsLoudAsTheEffectBesideIt()
{
    QFETCH(int, drop);
    QFETCH(bool, againstEnding);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    for (int i = 0; i < drop - 1; ++i)
        dragCardTo(w, i, centreIn(w, w.ui().shpPunt[matchingTarget(w, i)]));
    QTest::qWait(1500); // what the drops before said ends
    const qint64 before = mark();
    dragCardTo(w, drop - 1, centreIn(w, w.ui().shpPunt[matchingTarget(w, drop - 1)]));

    const QByteArray recorded = recordedSince(before, 4.0);
    const qsizetype blip = startOf(recorded, m_blip);
    QVERIFY2(blip >= 0, "the blip was not heard");
    const qsizetype nameStart = blip + m_blip.size();
    const qsizetype goed = againstEnding ? startOf(recorded, m_goed) : recorded.size();
    QVERIFY2(goed > nameStart, "the ending sound was not heard after the name");
    const qsizetype nameEnd = againstEnding ? goed : recorded.size();
    const double name = loudness(recorded, nameStart, nameEnd);
    const double effect = againstEnding ? loudness(recorded, goed, std::min(goed + m_goed.size(), recorded.size()))
                                        : loudness(recorded, blip, nameStart);
    qInfo("name %.1f dBFS, %s %.1f dBFS (RMS above -50 dBFS)", name, againstEnding ? "ending sound" : "blip", effect);
    QVERIFY2(name >= effect - 2.0, "the name is more than 2 dB quieter than the effect beside it");
}

void SpeechAudioTest::silentWithTheSoundsOff()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    w.ui().chkGeluid->setChecked(false);
    QTest::qWait(1500); // whatever played before ends
    const qint64 before = mark();
    dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().Label1));

    QCOMPARE(w.oefening().txtTotaal(), QString("1"));
    QCOMPARE(heardSince(before, 1.0).peak, 0);
}

void SpeechAudioTest::newRoundCutsTheSpeech_data()
{
    QTest::addColumn<bool>("settings");
    QTest::newRow("Sluiten") << true;
    QTest::newRow("Nog eens ?") << false;
}

void SpeechAudioTest::newRoundCutsTheSpeech()
{
    QFETCH(bool, settings);
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    w.imgInstellen_Click();
    w.ui().cmdOpnieuw->show();
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().Label2));
    const qint64 speaking = mark();
    QVERIFY(heardSince(speaking, 0.5).peak > Loud);

    QTest::mouseClick(settings ? w.ui().cmdInstellen : w.ui().cmdOpnieuw, Qt::LeftButton);
    QCOMPARE(w.ui().fraInstellen->isVisible(), !settings);
    QVERIFY(!w.ui().cmdOpnieuw->isVisible());
    // The instruction takes seconds; after the click, one buffer at most is left.
    const qint64 cut = mark() + qint64(0.1 * m_rate) * m_frameBytes;
    QCOMPARE(heardSince(cut, 1.0).peak, 0);
}

void SpeechAudioTest::promptAndThanksHeard_data()
{
    QTest::addColumn<bool>("endScreen");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<bool>("musicOn");

    QTest::newRow("name prompt") << false << true << false;
    QTest::newRow("name prompt, sounds off") << false << false << false;
    QTest::newRow("name prompt, sounds off, music left on") << false << false << true;
    QTest::newRow("end screen") << true << true << false;
    QTest::newRow("end screen, sounds off") << true << false << false;
}

void SpeechAudioTest::promptAndThanksHeard()
{
    QFETCH(bool, endScreen);
    QFETCH(bool, soundOn);
    QFETCH(bool, musicOn);
    BoardFixture fixture;
    // The intro tune is there, so music left on would be heard.
    QFile::copy(QCoreApplication::applicationDirPath() + "/Geluid/cooleys.mid", fixture.dir() + "/Geluid/cooleys.mid");
    pairs::StoredSettings settings;
    settings.sound = soundOn;
    settings.music = musicOn;
    QVERIFY(pairs::Settings::save(settings));
    QList<int> endings;
    toolkit::setEndHandler([&](int status) { endings << status; });
    QTest::qWait(1500); // whatever played before ends
    Programma programma;
    programma.Naam = QStringLiteral("Sanne");
    Heard heard;
    if (endScreen) {
        frmPlonkies *w = programma.openMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const qint64 before = mark();
        QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
        QVERIFY(programma.einde());
        heard = heardSince(before, 2.0);
        QVERIFY(endings.isEmpty()); // heard before the end
    } else {
        frmIntro intro(programma);
        const qint64 before = mark();
        bool promptOpen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            promptOpen = dialog != nullptr;
            heard = heardSince(before, 1.5);
            if (dialog)
                dialog->reject();
        });
        intro.Timer1_Timer();
        QVERIFY(promptOpen);
    }
    toolkit::setEndHandler(nullptr);
    toolkit::Speech::instance().stop();
    if (soundOn || musicOn) {
        qInfo("heard for %.2f s, peak %d, %.1f dBFS RMS over the part above -50 dBFS", heard.seconds, heard.peak,
              heard.rmsDbfs);
        QVERIFY(heard.peak > Loud);
        QVERIFY(heard.seconds > 0.3);
    } else {
        QCOMPARE(heard.peak, 0);
    }
}

void SpeechAudioTest::theEndCutsTheThanks()
{
    BoardFixture fixture;
    QList<int> endings;
    toolkit::setEndHandler([&](int status) { endings << status; });
    Programma programma;
    programma.Naam = QStringLiteral("Anna-Sophie Marie-Louise van den Berghe-De Smedt");
    frmPlonkies *w = programma.openMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::mouseClick(w->ui().imgSluiten, Qt::LeftButton);
    QVERIFY(heardSince(mark(), 0.5).peak > Loud);

    programma.einde()->Timer1_Timer();
    QCOMPARE(endings, QList<int>{0});
    // The long name takes seconds; after the end, one buffer at most is left.
    const qint64 cut = mark() + qint64(0.1 * m_rate) * m_frameBytes;
    QCOMPARE(heardSince(cut, 1.0).peak, 0);
    toolkit::setEndHandler(nullptr);
}

void SpeechAudioTest::makersNameHeard_data()
{
    QTest::addColumn<QByteArray>("themeTable");
    QTest::newRow("as the voice reads it") << QByteArray();
    QTest::newRow("mended by the theme's table") << QByteArray("olifant|[[o:l'i:fAnt]]\n");
}

// What a teacher hears in the Maker: the name, through the game's own voice.
void SpeechAudioTest::makersNameHeard()
{
    QFETCH(QByteArray, themeTable);
    BoardFixture fixture;
    QTemporaryDir theme;
    if (!themeTable.isNull()) {
        QVERIFY(QDir(theme.path()).mkpath("Data"));
        QFile table(theme.filePath("Data/Uitspraak.txt"));
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(themeTable);
    }
    QTest::qWait(1500); // whatever played before ends
    const qint64 before = mark();
    toolkit::Speech::instance().sayName(QStringLiteral("olifant"), theme.path());

    const Heard heard = heardSince(before, 1.5);
    qInfo("heard for %.2f s, peak %d", heard.seconds, heard.peak);
    QVERIFY(heard.peak > Loud);
    QVERIFY(heard.seconds > 0.3);
}

void SpeechAudioTest::themeTableThatCrashedTheVoice_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Each crashed espeak-ng 1.51 in the synthesis, at every start.
    QTest::newRow("400 phonemes") << "hoe|[[" + QByteArray(400, 'a') + "]]";
    QTest::newRow("an abbreviation of 172") << "hoe|a." + QByteArray(170, 'c');
}

// A colleague's theme whose table the voice can't take: the remembered theme
// opens with the name prompt said, its bad entry skipped.
void SpeechAudioTest::themeTableThatCrashedTheVoice()
{
    QFETCH(QByteArray, entry);
    BoardFixture fixture;
    const QString theme = fixture.dataDir() + "/plonkies/themas/collega";
    QVERIFY(QDir().mkpath(theme + "/Data"));
    QFile pairs(theme + "/Data/plonkies.txt");
    QVERIFY(pairs.open(QIODevice::WriteOnly));
    pairs.write(BoardFixture::standardLines().join('\n').toUtf8() + '\n');
    pairs.close();
    QFile table(theme + "/Data/Uitspraak.txt");
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.write(entry + "\n");
    table.close();
    pairs::StoredSettings settings;
    settings.theme = QStringLiteral("mijn/collega");
    QVERIFY(pairs::Settings::save(settings));
    toolkit::Speech::instance().stop(); // nothing said before is heard
    QSignalSpy spoken(&toolkit::Speech::instance(), &toolkit::Speech::speakRequested);

    Programma programma;
    frmIntro intro(programma);
    const qint64 before = mark();
    Heard heard;
    bool promptOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        promptOpen = dialog != nullptr;
        heard = heardSince(before, 1.5);
        if (dialog)
            dialog->reject();
    });
    intro.Timer1_Timer();
    toolkit::Speech::instance().stop();
    QVERIFY(promptOpen);
    QVERIFY(!spoken.isEmpty());
    QCOMPARE(spoken.at(0).at(1).toString(), QStringLiteral("Hoe heet jij?"));
    QVERIFY(heard.peak > Loud);
    QVERIFY(heard.seconds > 0.3);
}

// espeak-ng works on the module's thread: the longest text the voice takes
// leaves the board handling events while it is made, and is heard after.
void SpeechAudioTest::longTextLeavesTheBoardResponding()
{
    BoardFixture fixture;
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    toolkit::Speech &speech = toolkit::Speech::instance();
    speech.stop();
    int turns = 0;
    int turnsWhileMade = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, [&] {
        ++turns;
        if (speech.synthesising())
            ++turnsWhileMade;
    });
    turn.start();
    speech.say(QStringLiteral("kinderdagverblijfleidster ").repeated(40));
    QTRY_VERIFY_WITH_TIMEOUT(!speech.synthesising(), 60000);
    turn.stop();
    // Heard once it is made: on a busy machine the making alone may take
    // longer than the second after the say.
    const Heard heard = heardSince(mark(), 1.0);
    speech.stop();
    qInfo("%d turns of the event loop, %d while the text was made", turns, turnsWhileMade);
    QVERIFY(turnsWhileMade > 0);
    QVERIFY(heard.peak > Loud);
}

// The microphone through the audio module: the disk driver's input, sample
// for sample, and cleaned to a name the game can say.
void SpeechAudioTest::recordedFromTheMicrophone()
{
    const QVector<qint16> fixture = spokenWordFixture();
    QVERIFY(!fixture.isEmpty());
    QCOMPARE(toolkit::Recorder::unavailable(), QString());
    toolkit::Recorder recorder;
    QSignalSpy recorded(&recorder, &toolkit::Recorder::recorded);
    QString error;
    QVERIFY2(recorder.start(&error), qPrintable(error));
    double loudest = 0;
    connect(&recorder, &toolkit::Recorder::progress, [&] { loudest = std::max(loudest, recorder.level()); });
    QTRY_VERIFY_WITH_TIMEOUT(recorder.seconds() * 44100 >= fixture.size(), 10000);
    recorder.stop();
    QCOMPARE(recorded.size(), 1);
    const auto samples = recorded.at(0).at(0).value<QVector<qint16>>();
    QVERIFY(samples.size() >= fixture.size());
    QVERIFY(samples.mid(0, fixture.size()) == fixture);
    QVERIFY(loudest > 0.05); // the meter moved
    const toolkit::voicerecording::Cleaned cleaned = toolkit::voicerecording::clean(samples);
    QCOMPARE(cleaned.problem, QString());
    QVERIFY(cleaned.samples.size() < fixture.size());
}

void SpeechAudioTest::teachersRecordingSaysTheName_data()
{
    QTest::addColumn<bool>("drop"); // else a click on the partner's picture
    QTest::addColumn<bool>("playable");
    QTest::newRow("a right drop") << true << true;
    QTest::newRow("a click on a picture") << false << true;
    QTest::newRow("a recording at 1 Hz: the computer voice") << true << false;
}

// Where the theme has the teacher's recording of a name, the child hears it
// after the blip, as loud as the blip; one the game can't take leaves the
// name to the computer voice.
void SpeechAudioTest::teachersRecordingSaysTheName()
{
    QFETCH(bool, drop);
    QFETCH(bool, playable);
    BoardFixture fixture;
    const QVector<qint16> word = toolkit::voicerecording::clean(spokenWordFixture()).samples;
    QVERIFY(!word.isEmpty());
    QByteArray wave = toolkit::voicerecording::waveBytes(word);
    if (!playable)
        qToLittleEndian<quint32>(1, wave.data() + 24);
    QVERIFY(QDir(fixture.dir()).mkpath("Stem"));
    for (const QString &line : BoardFixture::standardLines()) {
        for (const QString &name : line.split('|').mid(4))
            writeFile(toolkit::voicerecording::pathFor(fixture.dir(), name), wave);
    }
    frmPlonkies w;
    GameAudio audio(&w);
    showForTest(w);
    toolkit::Speech::instance().stop(); // nothing said before is heard
    if (!playable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Recording .* not played"));
    const qint64 before = mark();
    if (drop)
        dragCardTo(w, 0, centreIn(w, w.ui().shpPunt[matchingTarget(w, 0)]));
    else
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, centreIn(w, w.ui().imgBeeld3[0]));

    const QByteArray recorded = recordedSince(before, 1.5);
    const qsizetype blip = drop ? startOf(recorded, m_blip) : 0;
    QVERIFY2(blip >= 0, "the blip was not heard");
    const qsizetype nameStart = drop ? blip + m_blip.size() : 0;
    // The recording's loud middle, found in the left channel after the blip:
    // the mixer passes it on, give or take its rounding.
    const auto *mixed = reinterpret_cast<const qint16 *>(recorded.constData());
    const qsizetype frames = recorded.size() / m_frameBytes;
    const int channels = m_frameBytes / 2;
    const qsizetype piece = word.size() / 2;
    constexpr int Length = 2048;
    qsizetype foundAt = -1;
    for (qsizetype at = nameStart / m_frameBytes; at + Length <= frames && foundAt < 0; ++at) {
        int i = 0;
        while (i < Length && std::abs(mixed[(at + i) * channels] - word[piece + i]) <= 2)
            ++i;
        if (i == Length)
            foundAt = at;
    }
    const Heard heardName = heard(recorded, nameStart);
    qInfo("name heard for %.2f s at %.1f dBFS; the recording %s", heardName.seconds, heardName.rmsDbfs,
          foundAt >= 0 ? "found" : "not found");
    QVERIFY(heardName.peak > Loud);
    QCOMPARE(foundAt >= 0, playable);
    if (drop && playable) {
        const double effect = loudness(recorded, blip, nameStart);
        QVERIFY2(heardName.rmsDbfs >= effect - 2.0, "the recording is more than 2 dB quieter than the blip");
    }
}

// The switches wait for a name to end: the end is told once the name has
// been heard, and a text cut by the next one tells nothing.
void SpeechAudioTest::theEndOfATextIsToldNotOfOneCut()
{
    BoardFixture fixture;
    toolkit::Speech &speech = toolkit::Speech::instance();
    QSignalSpy ended(&speech, &toolkit::Speech::speechEnded);
    const qint64 before = mark();
    speech.say(QStringLiteral("Sleep de beeldjes uit het gele vak naar het rode bolletje"));
    QVERIFY(heardSince(before, 0.5).peak > Loud);
    QVERIFY(ended.isEmpty());
    speech.say(QStringLiteral("koe"));
    QVERIFY(ended.wait(5000));
    // Told after the short name, not at the long text's cut: nothing is left to hear.
    const qint64 after = mark() + qint64(0.1 * m_rate) * m_frameBytes;
    QCOMPARE(heardSince(after, 0.5).peak, 0);
    QCOMPARE(ended.size(), 1);
}

QTEST_MAIN(SpeechAudioTest)
#include "tst_speech_audio.moc"
