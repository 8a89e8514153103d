#include "toolkit/MediaPlayer.h"
#include "audio/AudioModule.h"
#include "toolkit/AudioLibrary.h"
#include "toolkit/Directories.h"
#include "toolkit/Logging.h"
#include "toolkit/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QTimer>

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

// The audio module's music, set up once.
struct MusicModule
{
    const PlonkiesAudioApi *api = nullptr;
    bool tried = false;
    bool ready = false;
    bool whole = false;     // a General MIDI SoundFont, not our cut one
    bool needWhole = false; // a tune of someone else's wants all the presets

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

void closeMusic()
{
    if (music().ready)
        music().api->music_close();
    music().ready = false;
}

// Long enough that a tune switched off and on again, or the next tune of the
// choice, finds the synth still there.
constexpr int ReleaseDelayMs = 10000;

quint32 big(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | uchar(bytes.at(at + i));
    return value;
}

// A MIDI variable-length number, at most four bytes, inside [at, end).
bool readNumber(const QByteArray &bytes, qsizetype *at, qsizetype end, quint32 *value)
{
    *value = 0;
    for (int i = 0; i < 4 && *at < end; ++i) {
        const uchar byte = uchar(bytes.at((*at)++));
        *value = *value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// FluidSynth takes a broken tune without a word and plays nothing, or stops
// on it; so the structure is checked here first. Returns why the bytes are
// no tune to play (English, for the log), or "".
QString midiProblem(const QByteArray &bytes)
{
    // Far above our tunes (a few thousand events, a handful of tracks).
    constexpr int MaxTracks = 64;
    constexpr qint64 MaxEvents = 100000;
    if (bytes.size() < 14 || !bytes.startsWith("MThd") || big(bytes, 4, 4) < 6)
        return QStringLiteral("not a Standard MIDI file");
    const qint64 headerEnd = 8 + qint64(big(bytes, 4, 4));
    if (headerEnd > bytes.size())
        return QStringLiteral("the header is cut off");
    const int format = int(big(bytes, 8, 2));
    const int tracks = int(big(bytes, 10, 2));
    const int division = int(big(bytes, 12, 2));
    if (format > 2)
        return QStringLiteral("unknown MIDI format %1").arg(format);
    if (tracks < 1 || tracks > MaxTracks)
        return QStringLiteral("%1 tracks (1 to %2 are played)").arg(tracks).arg(MaxTracks);
    if (division & 0x8000)
        return QStringLiteral("SMPTE time division is not played");
    if (division == 0)
        return QStringLiteral("a time division of 0");
    qint64 events = 0;
    int found = 0;
    qsizetype at = headerEnd;
    while (found < tracks) {
        if (at + 8 > bytes.size())
            return QStringLiteral("the file ends after %1 of its %2 tracks").arg(found).arg(tracks);
        const qint64 length = big(bytes, at + 4, 4);
        const qsizetype begin = at + 8;
        if (length > bytes.size() - begin)
            return QStringLiteral("a chunk claims %1 bytes, more than the file holds").arg(length);
        const qsizetype end = begin + qsizetype(length);
        at = end;
        if (bytes.mid(begin - 8, 4) != "MTrk")
            continue; // an unknown chunk is skipped, as the format says
        ++found;
        qsizetype p = begin;
        uchar running = 0;
        while (p < end) {
            if (++events > MaxEvents)
                return QStringLiteral("more than %1 events").arg(MaxEvents);
            quint32 delta = 0;
            if (!readNumber(bytes, &p, end, &delta) || p >= end)
                return QStringLiteral("track %1 is cut off").arg(found);
            uchar status = uchar(bytes.at(p));
            if (status & 0x80)
                ++p;
            else if (!running)
                return QStringLiteral("track %1 has data without a status").arg(found);
            else
                status = running;
            quint32 size = 0;
            if (status == 0xFF) {
                if (p >= end)
                    return QStringLiteral("track %1 is cut off").arg(found);
                const uchar type = uchar(bytes.at(p++));
                if (!readNumber(bytes, &p, end, &size) || size > quint64(end - p))
                    return QStringLiteral("track %1 has a meta event longer than the track").arg(found);
                if (type == 0x51) {
                    const quint32 tempo = size == 3 ? big(bytes, p, 3) : 0;
                    // 20 to 1000 beats a minute.
                    if (tempo < 60000 || tempo > 3000000)
                        return QStringLiteral("a tempo of %1 microseconds a beat").arg(tempo);
                }
                running = 0;
            } else if (status == 0xF0 || status == 0xF7) {
                if (!readNumber(bytes, &p, end, &size) || size > quint64(end - p))
                    return QStringLiteral("track %1 has a system-exclusive message longer than the track").arg(found);
                running = 0;
            } else if (status >= 0xF0) {
                return QStringLiteral("track %1 has the status byte %2").arg(found).arg(status, 2, 16);
            } else {
                running = status;
                size = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
                if (size > quint64(end - p))
                    return QStringLiteral("track %1 is cut off").arg(found);
            }
            p += qsizetype(size);
        }
    }
    return {};
}

} // namespace

MediaPlayer::MediaPlayer(QObject *parent)
    : QObject(parent)
{
}

MediaPlayer::~MediaPlayer()
{
    // A player that goes away takes its tune with it.
    if (m_state == Playing && music().ready)
        music().api->music_stop();
}

bool MediaPlayer::prepare()
{
    MusicModule &m = music();
    if (m.tried)
        return m.ready;
    m.tried = true;
    AudioLibrary &audio = AudioLibrary::instance();
    if (!audio.open())
        return false; // the library has told why, once
    m.api = audio.api();
    // The first that loads: a broken one of ours still leaves the installed ones.
    QStringList candidates;
    if (!m.needWhole)
        candidates << Directories::programPath(QLatin1String("\\") + QLatin1String(TuneSoundFont));
    for (const char *candidate : SoundFonts)
        candidates << QString::fromLatin1(candidate);
    QString failure;
    for (const QString &soundFont : std::as_const(candidates)) {
        if (!isOrdinaryFile(soundFont))
            continue;
        if (m.api->music_open(QFile::encodeName(soundFont).constData())) {
            failure.clear();
            m.ready = true;
            m.whole = !soundFont.endsWith(QLatin1String(TuneSoundFont));
            break;
        }
        if (failure.isEmpty())
            failure = m.lastError();
    }
    if (!m.ready) {
        if (failure.isEmpty())
            failure = QStringLiteral("no General MIDI SoundFont found (looked for %1)")
                          .arg(candidates.mid(1).join(", "));
        warnOnce(QStringLiteral("no music: %1").arg(failure));
        return false;
    }
    // Free the synth while the application still exists, before the device closes.
    qAddPostRoutine(closeMusic);
    return true;
}

void MediaPlayer::setFileName(const QString &path)
{
    emit operation(QStringLiteral("FileName"), path);
    if (m_state == Playing && music().ready)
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
        if (music().ready && !music().whole) {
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
    if (music().ready) {
        music().api->music_stop();
        releaseLater();
    }
}

void MediaPlayer::releaseLater()
{
    const int request = ++m_releaseRequest;
    QTimer::singleShot(ReleaseDelayMs, this, [this, request] {
        // Another player's tune may play on the same synth.
        if (request != m_releaseRequest || m_state == Playing || !music().ready || music().api->music_playing())
            return;
        closeMusic();
        music().tried = false; // the next play loads it again
    });
}

int MediaPlayer::playState()
{
    // The synth tells when a tune has played all its rounds (or could not be parsed).
    if (m_state == Playing && music().ready && !music().api->music_playing()) {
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
