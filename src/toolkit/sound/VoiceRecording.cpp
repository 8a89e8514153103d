/*
 * Turns a raw microphone recording into a trimmed word of even loudness, and converts such samples
 * to and from wave bytes. clean measures the sound in blocks of 10 ms, refuses what is silent or
 * clipped, cuts around the word and then searches for the gain by trial. waveBytes and readWave
 * are counterparts: the reader takes 16-bit mono PCM at Rate and nothing else. fileFor alone
 * decides which file belongs to a name, and isRecordingFile and pathFor rest on it. The disk is
 * not touched here.
 */
#include "toolkit/sound/VoiceRecording.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace toolkit::voicerecording {

namespace {
constexpr int Block = Rate / 100; // 10 ms
// The size of the lowest 16-bit sample, -32768, is 0 dB.
constexpr double FullScale = 32768.0;
// Blocks this much quieter than the loudest are silence to cut, whatever
// the room's noise.
constexpr double CutBelowLoudest = 40.0;
// A word stands at least this far above the room's noise.
constexpr double WordOverNoise = 15.0;
// Near full scale: a sample the microphone's converter clipped.
constexpr int Clipped = 32000;
// Kept around the word: a soft start before it, the fading end after it.
constexpr int BlocksBefore = 3;
constexpr int BlocksAfter = 10;
// Multiplied before dividing, to lose less in whole numbers: 44100 * 5 / 1000 gives 220 samples.
constexpr int FadeFrames = Rate * 5 / 1000;
// Far more than a quiet microphone needs; more would only raise its hiss.
constexpr double MaxGainDb = 60.0;
// A word's file name: far above any name that fits a card.
constexpr int MaxNameBytes = 120;

double dbfs(double rms)
{
    // Half of full scale, 16384, gives about -6 dB. Silence would give minus infinity; -1000 keeps
    // sums and comparisons finite.
    return rms > 0 ? 20.0 * std::log10(rms / FullScale) : -1000.0;
}

double blockRms(const float *samples)
{
    double sum = 0;
    for (int i = 0; i < Block; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / Block);
}

// Loudness of the sounding parts only: blocks at or below -50 dB are left out, so a pause inside a
// name doesn't make it count as softer. A tail shorter than a block is ignored, and -1000 means
// that no block counted.
double loudnessOf(const std::vector<float> &samples)
{
    const double floor = FullScale * std::pow(10.0, -50.0 / 20.0);
    double sum = 0;
    size_t counted = 0;
    for (size_t start = 0; start + Block <= samples.size(); start += Block) {
        double blockSum = 0;
        for (size_t i = start; i < start + Block; ++i)
            blockSum += double(samples[i]) * samples[i];
        if (std::sqrt(blockSum / Block) > floor) {
            sum += blockSum;
            counted += Block;
        }
    }
    // Averages the energy and not the decibels, so loud blocks weigh as much as they should.
    return counted ? dbfs(std::sqrt(sum / double(counted))) : -1000.0;
}

// Gain, with the peaks over a knee bent softly under the limit rather than cut.
void applyGain(std::vector<float> *samples, const std::vector<float> &from, double gainDb)
{
    const double gain = std::pow(10.0, gainDb / 20.0);
    const double limit = FullScale * std::pow(10.0, PeakDbfs / 20.0);
    // Half the limit, about 6 dB under it; samples up to here get the plain gain.
    const double knee = limit / 2;
    samples->resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) {
        double x = from[i] * gain;
        const double magnitude = std::abs(x);
        // The curve leaves the knee with the slope of the straight part, so no corner is heard,
        // and it doesn't pass the limit. A sample that the gain brings exactly to the limit comes
        // out at about 0.88 of it.
        if (magnitude > knee)
            x = std::copysign(knee + (limit - knee) * std::tanh((magnitude - knee) / (limit - knee)), x);
        (*samples)[i] = float(x);
    }
}

quint32 le32(const char *p)
{
    // Reads from any address, which matters because chunks need not be aligned in memory.
    return qFromLittleEndian<quint32>(p);
}
quint16 le16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
} // namespace

QString nothingHeard()
{
    return QStringLiteral("Er was niets te horen. Staat de microfoon aan?");
}

QString tooLoud()
{
    return QStringLiteral("Te hard: houd de microfoon wat verder weg");
}

double loudness(const QVector<qint16> &samples)
{
    return loudnessOf(std::vector<float>(samples.begin(), samples.end()));
}

double peakDbfs(const QVector<qint16> &samples)
{
    int peak = 0;
    for (qint16 s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return dbfs(peak);
}

// The steps build on each other: remove the offset, measure each block, refuse bad recordings,
// find the word's edges, set the gain, fade the ends. A refusal returns no samples and a Dutch
// reason.
Cleaned clean(const QVector<qint16> &raw)
{
    // Samples after the last whole block are dropped.
    const qsizetype blocks = raw.size() / Block;
    if (blocks < 10) // under 0.1 s: not even a short word
        return {{}, nothingHeard()};
    // Without the offset a cheap microphone adds, which would count as sound.
    double mean = 0;
    for (qint16 s : raw)
        mean += s;
    mean /= double(raw.size());
    std::vector<float> samples(size_t(blocks) * Block);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(raw[qsizetype(i)] - mean);

    std::vector<double> levels(static_cast<size_t>(blocks));
    std::vector<bool> clipped(static_cast<size_t>(blocks));
    for (qsizetype b = 0; b < blocks; ++b) {
        levels[size_t(b)] = dbfs(blockRms(samples.data() + b * Block));
        int count = 0;
        // Counted in the raw samples, as the converter clips before the offset is taken off.
        for (qsizetype i = b * Block; i < (b + 1) * Block; ++i)
            count += std::abs(int(raw[i])) >= Clipped ? 1 : 0;
        // One sample at the edge may be a chance peak; two mark the block.
        clipped[size_t(b)] = count >= 2;
    }
    // Clipped throughout, among the blocks at or above a level: no gain makes
    // that a word again. A few clipped peaks in a loud word are bent under
    // the limit below.
    auto clippedAbove = [&](double level) {
        int above = 0;
        int clippedBlocks = 0;
        for (size_t b = 0; b < levels.size(); ++b) {
            if (levels[b] >= level) {
                ++above;
                clippedBlocks += clipped[b] ? 1 : 0;
            }
        }
        // Two fifths, in whole numbers: of 10 blocks 4 clipped ones are enough (20 >= 20) and 3
        // are not. Without the first test, no blocks at all would count as clipped.
        return above > 0 && clippedBlocks * 5 >= above * 2;
    };
    // Asked before the noise test: a recording clipped from start to end hardly varies in level
    // and would otherwise be called silent.
    if (clippedAbove(-50))
        return {{}, tooLoud()};

    std::vector<double> sorted = levels;
    std::sort(sorted.begin(), sorted.end());
    const double loudest = sorted.back();
    // The level a tenth of the way up from the quietest block stands for the room; of 100 blocks
    // it is the eleventh.
    const double noise = sorted[sorted.size() / 10];
    // A steady hum fails the second test: loudest -30 and noise -40 differ by only 10 dB.
    if (loudest < -50 || loudest - noise < WordOverNoise)
        return {{}, nothingHeard()};

    // The strictest of three bounds. With loudest -12 and noise -55 they are -52, -47.5 and -60,
    // so blocks from -47.5 up belong to the word.
    const double threshold = std::max({loudest - CutBelowLoudest, noise + WordOverNoise / 2, -60.0});
    // Asked again for the word's own blocks: in a noisy room, noise above -50 would have thinned
    // out the clipped share.
    if (clippedAbove(threshold))
        return {{}, tooLoud()};
    // Neither search needs a bounds check: after the tests above the threshold can't lie over the
    // loudest block, so both stop there at the latest.
    qsizetype first = 0;
    while (levels[size_t(first)] < threshold)
        ++first;
    qsizetype last = blocks - 1;
    while (levels[size_t(last)] < threshold)
        --last;
    first = std::max<qsizetype>(0, first - BlocksBefore);
    // Over the longest a name may be: cut, and the silence before the cut goes too.
    if (last - first + 1 > MaxFrames / Block) {
        last = first + MaxFrames / Block - 1 - BlocksAfter;
        while (last > first && levels[size_t(last)] < threshold)
            --last;
    }
    // A word that ends close to the end of the recording gets a shorter tail; otherwise the copy
    // below would read past the samples.
    last = std::min<qsizetype>(blocks - 1, last + BlocksAfter);
    const qsizetype frames = (last - first + 1) * Block;
    std::vector<float> word(samples.begin() + first * Block, samples.begin() + first * Block + frames);

    // Which blocks count as sound depends on the gain: a few rounds settle it.
    const double level = loudnessOf(word);
    // loudnessOf answers either above -50 or -1000, so this catches a word of which no block
    // counted.
    if (level < -60)
        return {{}, nothingHeard()};
    std::vector<float> out;
    double gainDb = std::min(TargetDbfs - level, MaxGainDb);
    // More gain lifts soft blocks over the gate and bends more peaks, so the result misses the
    // target at first. Each round applies the whole gain to the untouched word, so the bending
    // doesn't pile up. At MaxGainDb the target may stay out of reach, and the rounds simply run
    // out.
    for (int round = 0; round < 6; ++round) {
        applyGain(&out, word, gainDb);
        const double missing = TargetDbfs - loudnessOf(out);
        if (std::abs(missing) < 0.1 || missing > 100)
            break;
        gainDb = std::min(gainDb + missing, MaxGainDb);
    }
    // Both ends start from zero, so that playing the word gives no click. Stopping at half the
    // length keeps the two fades from overlapping.
    for (int i = 0; i < FadeFrames && i < frames / 2; ++i) {
        const float fade = float(i) / FadeFrames;
        out[size_t(i)] *= fade;
        out[size_t(frames - 1 - i)] *= fade;
    }
    Cleaned cleaned;
    cleaned.samples.resize(frames);
    // Clamped before narrowing, as a value outside the 16-bit range would wrap into a loud crack.
    for (qsizetype i = 0; i < frames; ++i)
        cleaned.samples[i] = qint16(std::clamp(std::lround(out[size_t(i)]), -32768L, 32767L));
    return cleaned;
}

QByteArray waveBytes(const QVector<qint16> &samples)
{
    const quint32 dataBytes = quint32(samples.size()) * 2;
    QByteArray bytes(44, '\0');
    char *h = bytes.data();
    auto put32 = [&](int at, quint32 v) { qToLittleEndian<quint32>(v, h + at); };
    auto put16 = [&](int at, quint16 v) { qToLittleEndian<quint16>(v, h + at); };
    memcpy(h, "RIFF", 4);
    // This size leaves out the first 8 bytes of the file. For 441 samples there are 882 data
    // bytes, so 918 stands here and the file is 926 bytes long.
    put32(4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1); // PCM
    put16(22, 1); // mono
    put32(24, Rate);
    // Bytes per second: one channel of two bytes a sample.
    put32(28, Rate * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(h + 36, "data", 4);
    put32(40, dataBytes);
    // May move the buffer, so h and the two put helpers must not be used from here on.
    bytes.reserve(44 + qsizetype(dataBytes));
    for (qint16 s : samples) {
        char le[2];
        qToLittleEndian<qint16>(s, le);
        bytes.append(le, 2);
    }
    return bytes;
}

// Returns an empty string on success and an English reason for the log otherwise. The samples are
// filled just before success, so after a failure they are empty.
QString readWave(const QByteArray &bytes, QVector<qint16> *samples)
{
    samples->clear();
    if (bytes.size() > MaxFileBytes)
        return QStringLiteral("larger than %1 bytes").arg(MaxFileBytes);
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return QStringLiteral("no RIFF WAVE file");
    const char *p = bytes.constData();
    const qint64 size = bytes.size();
    bool format = false;
    qint64 at = 12;
    // The Maker writes two chunks; a few more (a tool's LIST) are passed over.
    for (int chunk = 0; chunk < 16 && at + 8 <= size; ++chunk) {
        const QByteArray id(p + at, 4);
        // Held in 64 bits, so that a length near 4 GB can't wrap the sums below.
        const qint64 length = le32(p + at + 4);
        const qint64 body = at + 8;
        // Every read in the chunk's body relies on this check. The loop's condition keeps size -
        // body from going negative.
        if (length > size - body)
            return QStringLiteral("chunk %1 runs past the end of the file").arg(QString::fromLatin1(id.toHex()));
        if (id == "fmt ") {
            if (length < 16)
                return QStringLiteral("format chunk too short");
            const quint16 tag = le16(p + body);
            const quint16 channels = le16(p + body + 2);
            const quint32 rate = le32(p + body + 4);
            const quint16 align = le16(p + body + 12);
            const quint16 bits = le16(p + body + 14);
            if (tag != 1 || channels != 1 || rate != quint32(Rate) || bits != 16 || align != 2)
                return QStringLiteral("not PCM 16-bit mono at %1 Hz (format %2, %3 channel(s), %4 Hz, %5 bits)")
                    .arg(Rate)
                    .arg(tag)
                    .arg(channels)
                    .arg(rate)
                    .arg(bits);
            format = true;
        } else if (id == "data") {
            if (!format)
                return QStringLiteral("sound before its format");
            if (length > qint64(MaxFrames) * 2)
                return QStringLiteral("longer than %1 s").arg(MaxSeconds);
            // An odd last byte is ignored: 5 bytes give 2 samples, and a single byte gives none.
            const qsizetype frames = qsizetype(length / 2);
            if (frames == 0)
                return QStringLiteral("no sound in it");
            samples->resize(frames);
            for (qsizetype i = 0; i < frames; ++i)
                (*samples)[i] = qFromLittleEndian<qint16>(p + body + 2 * i);
            return QString();
        }
        // Chunks start at even offsets, so an odd length has a padding byte after it: a body at 20
        // of 5 bytes puts the next chunk at 26.
        at = body + length + (length & 1);
    }
    return QStringLiteral("no sound in it");
}

QString fileFor(const QString &name)
{
    // "Appel" and " appel " share one recording, Stem/appel.wav.
    const QString key = name.trimmed().toLower();
    // Measured in UTF-8 bytes, so an "é" takes two. The leading dot also rules out "..".
    if (key.isEmpty() || key.startsWith(QLatin1Char('.')) || key.toUtf8().size() > MaxNameBytes)
        return QString();
    for (const QChar c : key) {
        // A slash of either kind would lead out of Stem. Format characters are invisible and would
        // give names that look the same, and refusing surrogates rules out most emoji.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format || c.isSurrogate())
            return QString();
    }
    return QStringLiteral("Stem/") + key + QStringLiteral(".wav");
}

bool isRecordingFile(const QString &fileName)
{
    // The name must survive the round trip unchanged: "Appel.wav" leads to "Stem/appel.wav" and is
    // no recording file. A name fileFor refuses gives an empty string, which can't match.
    return fileName.endsWith(QLatin1String(".wav"))
           && fileFor(fileName.chopped(4)) == QStringLiteral("Stem/") + fileName;
}

QString pathFor(const QString &themeFolder, const QString &name)
{
    const QString file = fileFor(name);
    // With an empty theme folder the path would start at the root of the disk, so it is refused
    // like a bad name.
    return file.isEmpty() || themeFolder.isEmpty() ? QString() : themeFolder + QLatin1Char('/') + file;
}

} // namespace toolkit::voicerecording
