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
    m_play = reinterpret_cast<void (*)(const char *, const void *, int)>(
        audio.resolve("plonkies_audio_play_effect"));
    return m_play != nullptr;
}

void SoundEffects::play(const QString &path)
{
    emit playRequested(path);
    if (!open())
        return;
    QByteArray bytes;
    QString reason;
    if (!readDataFile(path, limits::SoundEffect, &bytes, &reason)) {
        if (!m_warned.contains(path + reason)) {
            m_warned.insert(path + reason);
            qCWarning(lcAudio, "sound effect %s stays silent: %s", qPrintable(path), qPrintable(reason));
        }
        return;
    }
    m_play(QFile::encodeName(path).constData(), bytes.constData(), int(bytes.size()));
}

} // namespace toolkit
