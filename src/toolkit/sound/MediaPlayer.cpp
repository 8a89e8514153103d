#include "toolkit/sound/MediaPlayer.h"
#include "audio/AudioModule.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"
#include "toolkit/sound/AudioLibrary.h"
#include "toolkit/sound/MidiCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <future>

namespace toolkit {

namespace {

// Only the presets of our tunes, cut from TimGM6mb when the game was built:
// the synth then holds a fifth of the memory.
const char TuneSoundFont[] = "plonkies-muziek.sf2";

// Debian's General MIDI SoundFonts, when the game's own is missing: the small
// one we install first, then whatever the system's default is.
const char *const SoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// What the load of the SoundFont ended with.
struct Loaded
{
    bool ready = false;
    bool whole = false;
    QString failure;
};

// The audio module's music, set up once.
struct MusicModule
{
    const PlonkiesAudioApi *api = nullptr;
    bool tried = false;
    bool ready = false;
    std::future<Loaded> loading; // the SoundFont on its way, read on a thread of its own
    bool whole = false;          // a General MIDI SoundFont, not our cut one
    bool needWhole = false;      // a tune of someone else's wants all the presets

    QString lastError() const
    {
        char text[512] = {};
        if (api)
            api->music_error(text, sizeof text);
        return QString::fromLocal8Bit(text);
    }
};

MusicModule &music()
{
    static MusicModule module;
    return module;
}

// Each reason is said once: a tune toggled a hundred times logs one line.
void warnOnce(const QString &message)
{
    static QSet<QString> said;
    if (said.contains(message))
        return;
    said.insert(message);
    qCWarning(lcAudio).noquote() << message;
}

// The SoundFont loaded (waiting for it when it is still on its way), or not.
bool musicReady()
{
    MusicModule &m = music();
    if (m.loading.valid()) {
        const Loaded loaded = m.loading.get();
        m.ready = loaded.ready;
        m.whole = loaded.whole;
        if (!m.ready)
            warnOnce(QStringLiteral("no music: %1").arg(loaded.failure));
    }
    return m.ready;
}

void closeMusic()
{
    if (musicReady())
        music().api->music_close();
    music().ready = false;
}

// Long enough that a tune switched off and on again, or the next tune of the
// choice, finds the synth still there.
constexpr int ReleaseDelayMs = 10000;

} // namespace

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent)
{
}

MediaPlayer::~MediaPlayer()
{
    // A player that goes away takes its tune with it.
    if (m_state == Playing && musicReady())
        music().api->music_stop();
}

bool MediaPlayer::prepare()
{
    prepareInBackground();
    return musicReady();
}

void MediaPlayer::prepareInBackground()
{
    MusicModule &m = music();
    if (m.tried)
        return;
    m.tried = true;
    AudioLibrary &audio = AudioLibrary::instance();
    if (!audio.open())
        return; // the library has told why, once
    m.api = audio.api();
    // The first that loads: a broken one of ours still leaves the installed ones.
    QStringList candidates;
    if (!m.needWhole)
        candidates << Directories::programPath(QLatin1String("\\") + QLatin1String(TuneSoundFont));
    for (const char *candidate : SoundFonts)
        candidates << QString::fromLatin1(candidate);
    // A tenth of a second of file reading that the window need not wait for.
    const PlonkiesAudioApi *api = m.api;
    m.loading = std::async(std::launch::async, [api, candidates] {
        Loaded loaded;
        for (const QString &soundFont : candidates) {
            if (!isOrdinaryFile(soundFont))
                continue;
            if (api->music_open(QFile::encodeName(soundFont).constData())) {
                loaded.ready = true;
                loaded.whole = !soundFont.endsWith(QLatin1String(TuneSoundFont));
                return loaded;
            }
            if (loaded.failure.isEmpty()) {
                char text[512] = {};
                api->music_error(text, sizeof text);
                loaded.failure = QString::fromLocal8Bit(text);
            }
        }
        if (loaded.failure.isEmpty())
            loaded.failure = QStringLiteral("no General MIDI SoundFont found (looked for %1)")
                                 .arg(candidates.mid(1).join(", "));
        return loaded;
    });
    // Free the synth while the application still exists, before the device closes.
    qAddPostRoutine(closeMusic);
}

void MediaPlayer::setFileName(const QString &path)
{
    emit operation(QStringLiteral("FileName"), path);
    if (m_state == Playing && musicReady())
        music().api->music_stop();
    m_fileName = path;
    m_tune.clear();
    m_state = Closed;
    QString error;
    QByteArray bytes;
    if (!readDataFile(path, MaxTuneSize, &bytes, &error)) {
        warnOnce(QStringLiteral("no music from %1: %2").arg(path, error));
        return;
    }
    const QString problem = midiProblem(bytes);
    if (!problem.isEmpty()) {
        warnOnce(QStringLiteral("no music from %1: %2").arg(path, problem));
        return;
    }
    m_tune = bytes;
    m_state = Stopped;
}

void MediaPlayer::play()
{
    emit operation(QStringLiteral("Play"), QString());
    if (m_state == Closed)
        return;
    m_state = Playing;
    ++m_releaseRequest;
    // Our SoundFont has only the presets of the tunes we ship; one from the
    // current directory may want others, so the synth takes a whole one.
    const QFileInfo tune(m_fileName);
    const bool shipped = tune.canonicalPath()
                         == QFileInfo(Directories::programPath(QStringLiteral("\\Geluid"))).canonicalFilePath();
    if (!shipped && !music().needWhole) {
        music().needWhole = true;
        if (musicReady() && !music().whole) {
            closeMusic();
            music().tried = false;
        }
    }
    if (!prepare())
        return;
    m_errorBefore = music().lastError();
    if (!music().api->music_play(m_tune.constData(), size_t(m_tune.size()), m_playCount))
        warnOnce(QStringLiteral("no music from %1: %2").arg(m_fileName, music().lastError()));
}

void MediaPlayer::stop()
{
    emit operation(QStringLiteral("Stop"), QString());
    if (m_state != Playing)
        return;
    m_state = Stopped;
    if (musicReady()) {
        music().api->music_stop();
        releaseLater();
    }
}

void MediaPlayer::releaseLater()
{
    const int request = ++m_releaseRequest;
    QTimer::singleShot(ReleaseDelayMs, this, [this, request] {
        // Another player's tune may play on the same synth.
        if (request != m_releaseRequest || m_state == Playing || !musicReady() || music().api->music_playing())
            return;
        closeMusic();
        music().tried = false; // the next play loads it again
    });
}

int MediaPlayer::playState()
{
    // The synth tells when a tune has played all its rounds (or could not be parsed).
    if (m_state == Playing && musicReady() && !music().api->music_playing()) {
        m_state = Stopped;
        // A tune that ended with a complaint from the synth stopped on it.
        const QString error = music().lastError();
        if (!error.isEmpty() && error != m_errorBefore)
            warnOnce(QStringLiteral("music from %1 stopped: %2").arg(m_fileName, error));
    }
    emit operation(QStringLiteral("PlayState"), QString::number(m_state));
    return m_state;
}

void MediaPlayer::setPlayCount(int count)
{
    emit operation(QStringLiteral("PlayCount"), QString::number(count));
    m_playCount = count;
}

} // namespace toolkit
