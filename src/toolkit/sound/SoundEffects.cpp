/*
 * Plays or preloads wave files through two functions of the audio module. Both play() and load()
 * first call open(), which fetches those functions once, and then send(), which reads the file,
 * has waveProblem() check it and passes the bytes on. A failure at any of these steps in send()
 * ends in one log line for that file and reason.
 */
#include "toolkit/sound/SoundEffects.h"
#include "audio/AudioModule.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"
#include "toolkit/sound/AudioLibrary.h"

#include <QFile>

namespace toolkit {

namespace {
// Least significant byte first: 44 AC 00 00 gives 44100. The caller makes sure that four bytes are
// there.
quint32 little32(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 little16(const QByteArray &bytes, qsizetype at)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return quint16(p[0] | p[1] << 8);
}
} // namespace

// The mixer converts an effect to the device's rate at load, on the caller's
// thread: a rate of 1 Hz would make gigabytes. So only plain wave files within
// these bounds reach it.
QString SoundEffects::waveProblem(const QByteArray &bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("not a wave file (RIFF WAVE)");
    bool haveFormat = false;
    qsizetype at = 12;
    // A chunk header takes 8 bytes; a shorter tail ends the search.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 length = little32(bytes, at + 4);
        const qint64 body = at + 8;
        // Compared before the body is read or skipped. The id may hold any bytes, so it is
        // percent-encoded for the log.
        if (length > bytes.size() - body)
            return QStringLiteral("the chunk \"%1\" claims %2 bytes, more than the file holds")
                .arg(QString::fromLatin1(id.toPercentEncoding()))
                .arg(length);
        if (id == "fmt ") {
            // The last field read below, the bits a sample, ends at byte 16.
            if (length < 16)
                return QStringLiteral("the format chunk is too short");
            const int format = little16(bytes, body);
            const int channels = little16(bytes, body + 2);
            const qint64 rate = little32(bytes, body + 4);
            const int bits = little16(bytes, body + 14);
            // 1 is integer PCM, 3 floating point and 0xFFFE the extensible format.
            if (format != 1 && format != 3 && format != 0xFFFE)
                return QStringLiteral("the sample format %1 is not PCM").arg(format);
            if (channels < 1 || channels > 2)
                return QStringLiteral("%1 channels (1 or 2 are played)").arg(channels);
            if (rate < 8000 || rate > 96000)
                return QStringLiteral("a sample rate of %1 Hz (8000 to 96000 are played)").arg(rate);
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
                return QStringLiteral("%1 bits a sample (8, 16, 24 or 32 are played)").arg(bits);
            haveFormat = true;
        } else if (id == "data") {
            // The format must come first, since its bounds have to be checked before the sound is
            // accepted. The first data chunk settles the answer; what follows it is not looked at.
            if (!haveFormat)
                return QStringLiteral("the sound comes before its format");
            return {};
        }
        // Chunks are padded to an even length: a body of 5 bytes at 44 puts the next chunk at 50.
        at = body + length + (length & 1);
    }
    return QStringLiteral("no sound in the file (no data chunk)");
}

SoundEffects &SoundEffects::instance()
{
    static SoundEffects effects;
    return effects;
}

bool SoundEffects::open()
{
    // m_play doubles as the remembered answer: it is set only when the library opened.
    if (m_tried)
        return m_play != nullptr;
    m_tried = true;
    AudioLibrary &audio = AudioLibrary::instance();
    if (!audio.open())
        return false;
    m_play = audio.api()->play_effect;
    m_load = audio.api()->load_effect;
    return true;
}

void SoundEffects::play(const QString &path)
{
    // Emitted before anything can fail, so a request is heard even without sound.
    emit playRequested(path);
    if (open())
        send(m_play, path);
}

bool SoundEffects::load(const QString &path)
{
    return open() && send(m_load, path);
}

bool SoundEffects::send(EffectFunction function, const QString &path)
{
    QByteArray bytes;
    QString reason;
    // Each step runs only if the one before succeeded. A file that passes waveProblem() leaves
    // reason empty, so an empty reason below means that the module itself refused, and its own
    // error is asked for.
    if (readDataFile(path, limits::SoundEffect, &bytes, &reason) && (reason = waveProblem(bytes)).isEmpty()
        && function(QFile::encodeName(path).constData(), bytes.constData(), int(bytes.size()))) {
        return true;
    }
    if (reason.isEmpty())
        reason = AudioLibrary::instance().lastError();
    // Said once per file and reason: a child may drop a hundred cards.
    if (!m_warned.contains(path + reason)) {
        // The reason is part of the key: a file that later fails in another way is logged again.
        m_warned.insert(path + reason);
        qCWarning(lcAudio).noquote() << QStringLiteral("no sound from %1: %2").arg(path, reason);
    }
    return false;
}

} // namespace toolkit
