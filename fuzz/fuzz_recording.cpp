// A teacher's recording from a colleague's theme: the wave reader the game and
// the Maker's import use, and the cleaning a recording goes through.
#include "toolkit/sound/VoiceRecording.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace toolkit::voicerecording;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QVector<qint16> samples;
    const QString problem = readWave(bytes, &samples);
    if (problem.isEmpty() == samples.isEmpty() || samples.size() > MaxFrames)
        abort();
    // The same bytes as a microphone's samples.
    QVector<qint16> raw(qsizetype(size / 2));
    for (qsizetype i = 0; i < raw.size(); ++i)
        raw[i] = qint16(quint16(data[2 * i]) | quint16(data[2 * i + 1]) << 8);
    const Cleaned cleaned = clean(raw);
    if (cleaned.samples.size() > MaxFrames || (cleaned.problem.isEmpty() == cleaned.samples.isEmpty())
        || (!cleaned.samples.isEmpty() && peakDbfs(cleaned.samples) > PeakDbfs + 0.01))
        abort();
    return 0;
}
