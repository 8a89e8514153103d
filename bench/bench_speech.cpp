// The voice: from the end of the blip to the name's first sample in the audio
// buffer, for every shipped name the first time (synthesised at the drop) and
// again (kept), counted in the mixer's own output frames; the time the speak
// call takes; resident memory before and after the voice is loaded.
// SDL's dummy driver pulls the audio in real time, as a device would.
#include "toolkit/files/Directories.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/Speech.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace {
// Peak a 16-bit sample must pass, in either direction, to count as heard: about 1.5% of full
// scale, so a near-silent lead-in doesn't count.
constexpr int Loud = 500;

// Atomic, like the marks below, because the mixer's callbacks write on the audio thread while the
// main thread resets and polls.
std::atomic<long long> framesMixed{0}; // output frames before the buffer now being mixed
// This and the two marks below are positions in the framesMixed count, so their differences are
// durations; -1 means not reached yet in this run.
std::atomic<long long> blipEnd{-1};
std::atomic<long long> nameStart{-1};
std::atomic<long long> nameAudible{-1};
std::atomic<long long> nameBytesSeen{0};
int frameBytes = 4;

// Post-mix hook: SDL_mixer calls it after the channels' effects for a buffer, so those effects
// still see the count at that buffer's start.
void countFrames(void *, Uint8 *, int len)
{
    framesMixed += len / frameBytes;
}

// Overwrites blipEnd on each call, so the value is final only once channel 0 stops. With 2048
// frames mixed and a last piece of 1024 bytes at 4 bytes a frame, the end is 2048 + 256 = 2304.
void watchBlip(int, void *, int len, void *)
{
    blipEnd = framesMixed + len / frameBytes; // the last call holds the blip's end
}

void watchName(int, void *stream, int len, void *)
{
    if (nameStart < 0)
        nameStart = framesMixed.load();
    if (nameAudible < 0) {
        const auto *samples = static_cast<const Sint16 *>(stream);
        for (int i = 0; i < len / 2; ++i) {
            if (std::abs(int(samples[i])) > Loud) {
                nameAudible = framesMixed + (nameBytesSeen + i * 2) / frameBytes;
                break;
            }
        }
    }
    nameBytesSeen += len;
}

// Returns VmRSS in kB, or -1 when it can't be read: "VmRSS:   51200 kB" loses its label and
// blanks, and the first word gives 51200.
long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the middle
// two: 10, 20, 30, 40 gives 30.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A missed name still adds its speak call time, so speakCallMs can hold more entries than the
// other two lists.
struct Run
{
    std::vector<double> toFirstSampleMs;
    std::vector<double> toAudibleMs;
    std::vector<double> speakCallMs;
    int missed = 0;
};

void sayAfterBlip(const QString &name, const QString &blip, int rate, Run *run)
{
    // Reset before the blip starts: marks left from the previous name would end the wait below at
    // once.
    blipEnd = -1;
    nameStart = -1;
    nameAudible = -1;
    nameBytesSeen = 0;
    toolkit::SoundEffects::instance().play(blip);
    // SDL_mixer drops a channel's effects when its sound ends, so both watchers are registered
    // anew for each name, after the sound is started.
    Mix_RegisterEffect(0, watchBlip, nullptr, nullptr);
    QElapsedTimer call;
    call.start();
    toolkit::Speech::instance().sayAfterEffect(name);
    run->speakCallMs.push_back(call.nsecsElapsed() / 1e6);
    Mix_RegisterEffect(1, watchName, nullptr, nullptr);
    QElapsedTimer wait;
    wait.start();
    // Waits for channel 0 too, since blipEnd still moves while the blip plays. The 3 s limit turns
    // a name that never gets loud into a miss instead of a hang.
    while ((nameAudible < 0 || Mix_Playing(0)) && wait.elapsed() < 3000)
        QThread::msleep(2);
    toolkit::Speech::instance().stop();
    if (nameStart < 0 || nameAudible < 0 || blipEnd < 0) {
        ++run->missed;
        return;
    }
    // Frames to milliseconds: a blip ending at 2304 and a name starting at 3072 are 768 frames
    // apart, 17.4 ms at 44100 Hz.
    run->toFirstSampleMs.push_back((nameStart - blipEnd) * 1000.0 / rate);
    run->toAudibleMs.push_back((nameAudible - blipEnd) * 1000.0 / rate);
}

void report(const char *what, const Run &run)
{
    std::printf("%-26s n=%zu missed=%d  blip end -> name's first sample: median %6.1f ms (max %6.1f)"
                "  -> first loud sample: median %6.1f ms (max %6.1f)  speak call: median %5.2f ms (max %5.2f)\n",
                what, run.toFirstSampleMs.size(), run.missed, median(run.toFirstSampleMs),
                run.toFirstSampleMs.empty() ? 0
                                            : *std::max_element(run.toFirstSampleMs.begin(), run.toFirstSampleMs.end()),
                median(run.toAudibleMs),
                run.toAudibleMs.empty() ? 0 : *std::max_element(run.toAudibleMs.begin(), run.toAudibleMs.end()),
                median(run.speakCallMs), *std::max_element(run.speakCallMs.begin(), run.speakCallMs.end()));
}
} // namespace

int main(int argc, char **argv)
{
    // Must precede open(), as SDL reads the variable when its audio starts.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    const long start = residentKb();
    if (!toolkit::SoundEffects::instance().open()) {
        std::printf("no audio device: nothing measured\n");
        return 1;
    }
    const long withDevice = residentKb();
    QElapsedTimer load;
    load.start();
    if (!toolkit::Speech::instance().open()) {
        std::printf("no Dutch voice: nothing measured\n");
        return 1;
    }
    const double loadMs = load.nsecsElapsed() / 1e6;
    const long withVoice = residentKb();

    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Set before the hook is installed, because the audio thread reads this plain int. A frame is
    // one 16-bit sample per channel: 4 bytes in stereo.
    frameBytes = 2 * channels;
    Mix_SetPostMix(countFrames, nullptr);

    QStringList names;
    QFile pairs(toolkit::Directories::programPath(QStringLiteral("\\Data\\plonkies.txt")));
    if (!pairs.open(QIODevice::ReadOnly))
        return 1;
    for (const QByteArray &line : pairs.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('|');
        // Takes the fifth to eighth fields; shorter lines give what they have, and a blank line
        // gives nothing.
        for (int f = 4; f < 8 && f < fields.size(); ++f)
            names << QString::fromUtf8(fields[f]);
    }
    const QString blip = toolkit::Directories::programPath(QStringLiteral("\\Geluid\\blip.wav"));

    Run first;
    Run kept;
    for (const QString &name : names)
        sayAfterBlip(name, blip, rate, &first);
    // Read between the passes, so the growth since withVoice covers the first round of names
    // alone.
    const long withNames = residentKb();
    for (const QString &name : names)
        sayAfterBlip(name, blip, rate, &kept);

    QElapsedTimer instruction;
    instruction.start();
    toolkit::Speech::instance().say(
        QStringLiteral("Sleep de beeldjes uit het GELE vak naar het RODE bolletje onder het beeldje dat erbij past."));
    const double instructionCallMs = instruction.nsecsElapsed() / 1e6;
    // Synthesised on the module's thread: the call only hands the text over.
    while (toolkit::Speech::instance().synthesising())
        QThread::msleep(1);
    const double instructionMs = instruction.nsecsElapsed() / 1e6;
    toolkit::Speech::instance().stop();

    // Mix_QuerySpec doesn't report the buffer size, so 1024 frames is written out here: 23.2 ms at
    // 44100 Hz.
    std::printf("device %d Hz, %d channels; one mixer buffer is %.1f ms\n", rate, channels, 1024 * 1000.0 / rate);
    report("first time (synthesised)", first);
    report("kept", kept);
    std::printf("voice load %.1f ms; resident memory: start %ld kB, with device %ld kB, with voice %ld kB "
                "(+%ld kB), with %lld names kept %ld kB (+%ld kB)\n",
                loadMs, start, withDevice, withVoice, withVoice - withDevice, (long long)names.size(), withNames,
                withNames - withVoice);
    std::printf("the instruction's speak call: %.2f ms; synthesised and started after %.1f ms\n", instructionCallMs,
                instructionMs);
    Mix_SetPostMix(nullptr, nullptr);
    return 0;
}
