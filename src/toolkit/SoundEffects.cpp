#include "toolkit/SoundEffects.h"
#include "toolkit/AudioLibrary.h"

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
    m_play = reinterpret_cast<void (*)(const char *)>(audio.resolve("plonkies_audio_play_effect"));
    return m_play != nullptr;
}

void SoundEffects::play(const QString &path)
{
    emit playRequested(path);
    if (open())
        m_play(QFile::encodeName(path).constData());
}

} // namespace toolkit
