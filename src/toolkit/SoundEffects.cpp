#include "toolkit/SoundEffects.h"
#include "toolkit/AudioLibrary.h"
#include "toolkit/Logging.h"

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
    m_play = reinterpret_cast<int (*)(const char *)>(audio.resolve("plonkies_audio_play_effect"));
    if (!m_play)
        qCWarning(lcAudio).noquote() << "no sound effects: the audio module lacks plonkies_audio_play_effect";
    return m_play != nullptr;
}

void SoundEffects::play(const QString &path)
{
    emit playRequested(path);
    if (!open() || m_play(QFile::encodeName(path).constData()))
        return;
    if (!m_failedEffects.contains(path)) {
        m_failedEffects.insert(path);
        qCWarning(lcAudio).noquote()
            << QStringLiteral("no sound from %1: %2").arg(path, AudioLibrary::instance().lastError());
    }
}

} // namespace toolkit
