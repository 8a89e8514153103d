#include "toolkit/SoundEffects.h"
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
    m_play = reinterpret_cast<int (*)(const char *, const void *, int)>(
        audio.resolve("plonkies_audio_play_effect"));
    if (!m_play)
        qCWarning(lcAudio).noquote() << "no sound effects: the audio module lacks plonkies_audio_play_effect";
    return m_play != nullptr;
}

void SoundEffects::play(const QString &path)
{
    emit playRequested(path);
    if (!open())
        return;
    QByteArray bytes;
    QString reason;
    if (readDataFile(path, limits::SoundEffect, &bytes, &reason)
        && m_play(QFile::encodeName(path).constData(), bytes.constData(), int(bytes.size()))) {
        return;
    }
    if (reason.isEmpty())
        reason = AudioLibrary::instance().lastError();
    // Said once per file and reason: a child may drop a hundred cards.
    if (!m_warned.contains(path + reason)) {
        m_warned.insert(path + reason);
        qCWarning(lcAudio).noquote() << QStringLiteral("no sound from %1: %2").arg(path, reason);
    }
}

} // namespace toolkit
