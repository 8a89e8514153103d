/*
 * Plays or preloads sound effects by handing a file's bytes to the audio module. The library is
 * opened at the first request and the outcome kept, so a failed open is not tried again. Both
 * kinds of request share one path that reads the file, passes it on and logs a failure.
 */
#include "toolkit/SoundEffects.h"
#include "audio/AudioModule.h"
#include "toolkit/AudioLibrary.h"
#include "toolkit/Logging.h"
#include "toolkit/SafeFile.h"

#include <QFile>

namespace toolkit {

SoundEffects &SoundEffects::instance()
{
    static SoundEffects effects;
    return effects;
}

bool SoundEffects::open()
{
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
    // Emitted before opening, so listeners learn of the request even when no sound can follow.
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
    if (readDataFile(path, limits::SoundEffect, &bytes, &reason)
        && function(QFile::encodeName(path).constData(), bytes.constData(), int(bytes.size()))) {
        return true;
    }
    // An empty reason means the file was read but the module turned it down, so the library is
    // asked why.
    if (reason.isEmpty())
        reason = AudioLibrary::instance().lastError();
    // Said once per file and reason: a child may drop a hundred cards.
    if (!m_warned.contains(path + reason)) {
        m_warned.insert(path + reason);
        qCWarning(lcAudio).noquote() << QStringLiteral("no sound from %1: %2").arg(path, reason);
    }
    return false;
}

} // namespace toolkit
