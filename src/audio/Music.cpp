// Background music: one FluidSynth synth with its SoundFont loaded once, and a
// new MIDI player for each tune. The synth renders into SDL2_mixer's music hook,
// so tunes and effects share one audio device.
#include "audio/AudioModule.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <cstring>
#include <mutex>
#include <string>

namespace {

fluid_settings_t *settings = nullptr;
fluid_synth_t *synth = nullptr;
fluid_player_t *player = nullptr; // the current tune; guarded by playerLock
std::mutex playerLock;            // the audio thread renders while the UI thread swaps players
std::mutex errorLock;             // FluidSynth may complain from the audio thread while parsing a tune
std::string lastError;

#define EXPORT extern "C" PLONKIES_AUDIO_EXPORT

void setError(const char *message)
{
    std::lock_guard<std::mutex> guard(errorLock);
    lastError = message;
}

// FluidSynth's own complaints become the reason we hand back, not stderr noise.
void keepMessage(int level, const char *message, void *)
{
    if (level <= FLUID_WARN && message)
        setError(message);
}

void renderMusic(void *, Uint8 *stream, int bytes)
{
    std::lock_guard<std::mutex> guard(playerLock);
    if (!player)
        return; // the mixer has already filled the stream with silence
    const int frames = bytes / int(2 * sizeof(Sint16));
    fluid_synth_write_s16(synth, frames, stream, 0, 2, stream, 1, 2);
}

// Callers hold playerLock.
void dropPlayer()
{
    if (!player)
        return;
    fluid_player_stop(player);
    delete_fluid_player(player);
    player = nullptr;
    fluid_synth_all_sounds_off(synth, -1);
}

void closeSynth()
{
    Mix_HookMusic(nullptr, nullptr); // returns once the audio thread is out of the hook
    {
        std::lock_guard<std::mutex> guard(playerLock);
        if (synth)
            dropPlayer();
    }
    if (synth)
        delete_fluid_synth(synth);
    if (settings)
        delete_fluid_settings(settings);
    synth = nullptr;
    settings = nullptr;
}

} // namespace

// Needs the device opened by plonkies_audio_open. Loads the SoundFont once;
// later calls answer at once.
EXPORT int plonkies_audio_music_open(const char *soundFont)
{
    if (synth)
        return 1;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels)) {
        setError("the audio device is not open");
        return 0;
    }
    if (channels != 2 || format != AUDIO_S16SYS) {
        setError("the audio device is not 16-bit stereo");
        return 0;
    }
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN})
        fluid_set_log_function(level, keepMessage, nullptr);
    for (int level : {FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);

    setError("");
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", frequency);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.polyphony", 64); // our tunes need few voices; fewer cost less CPU
    // Only the samples of the presets a tune selects are read into memory.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    synth = settings ? new_fluid_synth(settings) : nullptr;
    if (!synth || fluid_synth_sfload(synth, soundFont, 1) == FLUID_FAILED) {
        std::string reason = std::string("cannot load the SoundFont ") + soundFont;
        {
            std::lock_guard<std::mutex> guard(errorLock);
            if (!lastError.empty())
                reason += ": " + lastError;
        }
        setError(reason.c_str());
        closeSynth();
        return 0;
    }
    Mix_HookMusic(renderMusic, nullptr);
    return 1;
}

// Starts the Standard MIDI file in bytes from its beginning, in place of the
// tune that played; loops is how many times it plays. FluidSynth copies the bytes.
EXPORT int plonkies_audio_music_play(const void *bytes, size_t size, int loops)
{
    if (!synth)
        return 0;
    std::lock_guard<std::mutex> guard(playerLock);
    dropPlayer();
    player = new_fluid_player(synth);
    if (!player || fluid_player_add_mem(player, bytes, size) != FLUID_OK) {
        setError("FluidSynth does not take the tune");
        if (player)
            delete_fluid_player(player);
        player = nullptr;
        return 0;
    }
    fluid_player_set_loop(player, loops);
    fluid_player_play(player);
    return 1;
}

EXPORT void plonkies_audio_music_stop()
{
    std::lock_guard<std::mutex> guard(playerLock);
    if (synth)
        dropPlayer();
}

// 1 while a tune plays; 0 once it is stopped or has played all its rounds
// (or could not be parsed).
EXPORT int plonkies_audio_music_playing()
{
    std::lock_guard<std::mutex> guard(playerLock);
    return player && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING ? 1 : 0;
}

// Copies the reason of the last failure, for the caller's log.
EXPORT void plonkies_audio_music_error(char *text, size_t size)
{
    if (!text || size == 0)
        return;
    std::lock_guard<std::mutex> guard(errorLock);
    std::strncpy(text, lastError.c_str(), size - 1);
    text[size - 1] = '\0';
}

// Before the device closes and at the end, so nothing of the synth is left.
EXPORT void plonkies_audio_music_close()
{
    closeSynth();
}
