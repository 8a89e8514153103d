// A teacher's voice from the microphone: SDL opens the default capture device
// as 16-bit mono at 44100 Hz (SDL converts whatever the device gives), and its
// thread appends to one buffer, bounded by what the caller asked for.
#include "audio/AudioModule.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Capture
{
    SDL_AudioDeviceID device = 0;
    std::mutex lock; // samples, between SDL's thread and the caller
    std::vector<short> samples;
    size_t maxFrames = 0;
    std::atomic<int> level{0};

    ~Capture()
    {
        if (device)
            SDL_CloseAudioDevice(device);
    }
};
Capture capture;

void SDLCALL captured(void *, Uint8 *stream, int length)
{
    const auto *samples = reinterpret_cast<const short *>(stream);
    const int count = length / int(sizeof(short));
    int peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    capture.level.store(std::min(peak, 32767));
    std::lock_guard<std::mutex> hold(capture.lock);
    const size_t room = capture.maxFrames - std::min(capture.maxFrames, capture.samples.size());
    capture.samples.insert(capture.samples.end(), samples, samples + std::min(size_t(count), room));
}

void closeCapture()
{
    if (capture.device)
        SDL_CloseAudioDevice(capture.device); // waits for SDL's thread to leave the callback
    capture.device = 0;
}

} // namespace

extern "C" {

// How many microphones SDL's driver offers; 0 before the device is open.
PLONKIES_AUDIO_EXPORT int plonkies_record_devices()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO))
        return 0;
    return std::max(SDL_GetNumAudioDevices(1), 0);
}

// Starts capture anew (dropping one still running); 1 when it runs.
PLONKIES_AUDIO_EXPORT int plonkies_record_start(int maxFrames)
{
    closeCapture();
    if (!SDL_WasInit(SDL_INIT_AUDIO) || maxFrames <= 0) {
        SDL_SetError("the audio device is not open");
        return 0;
    }
    {
        std::lock_guard<std::mutex> hold(capture.lock);
        capture.samples.clear();
        capture.samples.reserve(size_t(maxFrames));
        capture.maxFrames = size_t(maxFrames);
    }
    capture.level.store(0);
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 1024; // 23 ms: the meter moves smoothly
    wanted.callback = captured;
    SDL_AudioSpec obtained;
    capture.device = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
    if (!capture.device)
        return 0;
    SDL_PauseAudioDevice(capture.device, 0);
    return 1;
}

// Stops capture and copies out what it recorded: the count, or -1 when none ran.
PLONKIES_AUDIO_EXPORT int plonkies_record_take(short *samples, int maxFrames)
{
    if (!capture.device)
        return -1;
    closeCapture();
    std::lock_guard<std::mutex> hold(capture.lock);
    const size_t count = std::min(capture.samples.size(), size_t(std::max(maxFrames, 0)));
    if (samples && count)
        std::memcpy(samples, capture.samples.data(), count * sizeof(short));
    capture.samples = std::vector<short>();
    return int(count);
}

// The loudest sample of the last buffer captured, 0 to 32767.
PLONKIES_AUDIO_EXPORT int plonkies_record_level()
{
    return capture.device ? capture.level.load() : 0;
}

// How many frames are recorded so far.
PLONKIES_AUDIO_EXPORT int plonkies_record_frames()
{
    std::lock_guard<std::mutex> hold(capture.lock);
    return int(capture.samples.size());
}

} // extern "C"
