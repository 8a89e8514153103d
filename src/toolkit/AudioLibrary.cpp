/*
 * Loads the audio module at run time, opens its device and gives out its functions by name. One
 * shared instance holds the module; open() has to succeed before resolve() returns anything but
 * nullptr, and each failure on the way is logged as a warning.
 */
#include "toolkit/AudioLibrary.h"
#include "toolkit/Logging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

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
    // The first outcome stands for the whole run: a failed load or device is not tried again.
    if (m_tried)
        return m_open;
    m_tried = true;
    m_module.setFileName(audioModulePath());
    if (!m_module.load()) {
        qCWarning(lcAudio).noquote() << "no sound: the audio module does not load:" << m_module.errorString();
        return false;
    }
    QStringList missing;
    // Both symbols are checked before either is called, so the calls below need no null test and
    // one warning names all that is missing.
    for (const char *symbol : {"plonkies_audio_open", "plonkies_audio_error"}) {
        if (!m_module.resolve(symbol))
            missing << QString::fromLatin1(symbol);
    }
    if (!missing.isEmpty()) {
        qCWarning(lcAudio).noquote() << "no sound: the audio module" << m_module.fileName() << "lacks"
                                     << missing.join(QLatin1String(", "));
        return false;
    }
    auto openDevice = reinterpret_cast<int (*)()>(m_module.resolve("plonkies_audio_open"));
    if (!openDevice()) {
        qCWarning(lcAudio).noquote() << "no sound: no audio device:" << lastError();
        return false;
    }
    m_open = true;
    return true;
}

QFunctionPointer AudioLibrary::resolve(const char *symbol)
{
    return m_open ? m_module.resolve(symbol) : nullptr;
}

QString AudioLibrary::lastError()
{
    // QLibrary's resolve() would itself try to load the module; this test keeps a question about
    // an error from doing that.
    if (!m_module.isLoaded())
        return QString();
    auto error = reinterpret_cast<const char *(*)()>(m_module.resolve("plonkies_audio_error"));
    return error ? QString::fromUtf8(error()) : QString();
}

} // namespace toolkit
