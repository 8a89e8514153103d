/*
 * Finds the audio module, loads it and hands its table of functions to the rest of the program.
 * open() works through load, entry symbol, version and device in that order, and the first stage
 * that fails logs its reason and ends the attempt. Until the device is open too, api() answers
 * null, so callers go through open() first.
 */
#include "toolkit/sound/AudioLibrary.h"
#include "BuildConfig.h"
#include "audio/AudioModule.h"
#include "toolkit/platform/Logging.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace toolkit {

namespace {
// A module next to the executable wins over the installed one. The second path is returned
// unchecked; if it is missing, load() reports that.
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
    // Set before the attempt, so a failure is final as well.
    m_tried = true;
    m_module.setFileName(audioModulePath());
    if (!m_module.load()) {
        qCWarning(lcAudio).noquote() << "no sound: the audio module does not load:" << m_module.errorString();
        return false;
    }
    // The one cast left: dlsym's untyped answer to the header's type.
    auto entry = reinterpret_cast<PlonkiesAudioApiFunction>(m_module.resolve(PLONKIES_AUDIO_API_SYMBOL));
    if (!entry) {
        qCWarning(lcAudio).noquote() << "no sound: the audio module" << m_module.fileName() << "lacks"
                                     << PLONKIES_AUDIO_API_SYMBOL;
        return false;
    }
    const PlonkiesAudioApi *api = entry();
    // Compared before any function in the table is called. A null table is logged as version 0.
    if (!api || api->version != PLONKIES_AUDIO_API_VERSION) {
        qCWarning(lcAudio).noquote() << "no sound: the audio module" << m_module.fileName() << "is of version"
                                     << (api ? api->version : 0) << "and the game needs version"
                                     << PLONKIES_AUDIO_API_VERSION;
        return false;
    }
    // Stored before the device opens, because lastError() reads the device's complaint through it.
    m_api = api;
    if (!m_api->open()) {
        qCWarning(lcAudio).noquote() << "no sound: no audio device:" << lastError();
        return false;
    }
    m_open = true;
    return true;
}

const PlonkiesAudioApi *AudioLibrary::api() const
{
    return m_open ? m_api : nullptr;
}

QString AudioLibrary::lastError()
{
    return m_api ? QString::fromUtf8(m_api->error()) : QString();
}

} // namespace toolkit
