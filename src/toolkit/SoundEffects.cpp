#include "toolkit/SoundEffects.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace toolkit {

namespace {
QString audioModulePath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString beside = dir + "/" PLONKIES_AUDIO_MODULE;
    if (QFileInfo::exists(beside))
        return beside;
    return dir + "/../" PLONKIES_LIBDIR "/plonkies/" PLONKIES_AUDIO_MODULE;
}
} // namespace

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
    QLibrary module(audioModulePath());
    using OpenFunction = int (*)();
    auto openDevice = reinterpret_cast<OpenFunction>(module.resolve("plonkies_audio_open"));
    auto play = reinterpret_cast<void (*)(const char *)>(module.resolve("plonkies_audio_play_effect"));
    if (!openDevice || !play || !openDevice())
        return false;
    m_play = play;
    return true;
}

void SoundEffects::play(const QString &path)
{
    emit playRequested(path);
    if (open())
        m_play(QFile::encodeName(path).constData());
}

} // namespace toolkit
