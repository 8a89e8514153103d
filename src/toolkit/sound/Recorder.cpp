/*
 * Records through the audio module and follows it with a timer. start() sets the module recording
 * and the ticks going; each tick reports progress and ends the recording once it is long enough;
 * stop() fetches the samples and emits them. m_recording is set only after a successful start, so
 * code that checks it may use api() without a null test.
 */
#include "toolkit/sound/Recorder.h"
#include "audio/AudioModule.h"
#include "toolkit/sound/AudioLibrary.h"
#include "toolkit/sound/VoiceRecording.h"

namespace toolkit {

namespace {
const PlonkiesAudioApi *api()
{
    return AudioLibrary::instance().open() ? AudioLibrary::instance().api() : nullptr;
}
} // namespace

Recorder::Recorder(QObject *parent)
    : QObject(parent)
{
    m_tick.setInterval(40);
    // The length comes from the frames recorded, not from counting ticks. If a slot of progress()
    // calls stop(), seconds() is 0 and the recording is not ended twice.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        emit progress();
        if (seconds() >= voicerecording::RecordSeconds)
            stop();
    });
}

Recorder::~Recorder()
{
    if (m_recording)
        api()->record_take(nullptr, 0);
}

QString Recorder::unavailable()
{
    const PlonkiesAudioApi *audio = api();
    if (!audio)
        return QStringLiteral("Inspreken kan niet: er is geen geluid op deze computer.");
    if (audio->record_devices() <= 0)
        return QStringLiteral("Inspreken kan niet: er is geen microfoon gevonden.");
    return QString();
}

bool Recorder::start(QString *error)
{
    const PlonkiesAudioApi *audio = api();
    const QString why = unavailable();
    if (!why.isEmpty()) {
        *error = why;
        return false;
    }
    if (!audio->record_start(voicerecording::MaxFrames)) {
        *error = QStringLiteral("De microfoon gaat niet aan: %1").arg(AudioLibrary::instance().lastError());
        return false;
    }
    m_recording = true;
    m_tick.start();
    return true;
}

double Recorder::level() const
{
    return m_recording ? api()->record_level() / 32767.0 : 0.0;
}

double Recorder::seconds() const
{
    // 66150 frames at 44100 Hz are 1.5 seconds.
    return m_recording ? double(api()->record_frames()) / voicerecording::Rate : 0.0;
}

void Recorder::stop()
{
    if (!m_recording)
        return;
    m_tick.stop();
    // Cleared before recorded() is emitted, so a slot may start the next recording.
    m_recording = false;
    QVector<qint16> samples(voicerecording::MaxFrames);
    const int count = api()->record_take(samples.data(), int(samples.size()));
    // A negative count becomes an empty recording, which is still emitted.
    samples.resize(std::max(count, 0));
    emit recorded(samples);
}

} // namespace toolkit
