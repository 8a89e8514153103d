#include "toolkit/AudioLibrary.h"
#include "toolkit/Logging.h"

#include <QCoreApplication>
#include <QFileInfo>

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

AudioLibrary &AudioLibrary::instance()
{
    static AudioLibrary library;
    return library;
}

bool AudioLibrary::open()
{
    if (m_tried)
        return m_open;
    m_tried = true;
    m_module.setFileName(audioModulePath());
    if (!m_module.load()) {
        qCWarning(lcAudio) << "no sound: the audio module does not load:" << m_module.errorString();
        return false;
    }
    auto openDevice = reinterpret_cast<int (*)()>(m_module.resolve("plonkies_audio_open"));
    if (!openDevice || !openDevice()) {
        qCWarning(lcAudio) << "no sound: no audio device can be opened";
        return false;
    }
    m_open = true;
    return true;
}

QFunctionPointer AudioLibrary::resolve(const char *symbol)
{
    return m_open ? m_module.resolve(symbol) : nullptr;
}

} // namespace toolkit
