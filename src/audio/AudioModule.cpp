// The game's audio, loaded at run time so that SDL2_mixer and the libraries
// it pulls in are not paid for before the intro window shows.
#include "audio/AudioModule.h"
#include "Effects.h"

#include <SDL.h>

#include <map>
#include <string>

namespace {
// The open device and the effects loaded so far; all freed when the program
// ends (or the module is unloaded).
struct Device
{
    bool open = false;
    std::map<std::string, Mix_Chunk *> effects;

    ~Device()
    {
        for (auto &effect : effects)
            Mix_FreeChunk(effect.second);
        if (open) {
            Mix_CloseAudio();
            SDL_Quit();
        }
    }
};
Device device;
} // namespace

Mix_Chunk *loadedEffect(const char *path, const void *bytes, int size)
{
    if (!device.open)
        return nullptr;
    const auto found = device.effects.find(path);
    if (found != device.effects.end())
        return found->second;
    if (!bytes)
        return nullptr;
    // A broken file stays silent and is tried again next time.
    Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, size), 1);
    if (!chunk)
        return nullptr;
    // The conversion's buffer is sized for its widest step, twice the
    // samples and more; the effect stays for the whole game, so in a buffer
    // of its own size.
    if (chunk->allocated && chunk->alen > 0) {
        if (auto *samples = static_cast<Uint8 *>(SDL_malloc(chunk->alen))) {
            SDL_memcpy(samples, chunk->abuf, chunk->alen);
            SDL_free(chunk->abuf);
            chunk->abuf = samples;
        }
    }
    device.effects[path] = chunk;
    return chunk;
}

extern "C" {

// 1 when the device is open; 0 with the reason in plonkies_audio_error().
PLONKIES_AUDIO_EXPORT int plonkies_audio_open()
{
    if (device.open)
        return 1;
    // SDL would otherwise catch SIGINT and SIGTERM and only queue a quit
    // event nobody reads: Ctrl+C, kill and logging out must end the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return 0;
    // 2048 frames (46 ms) a period: half the wake-ups of 1024, a third less
    // CPU for the audio thread while a tune plays; an effect still starts
    // well within what a child sees as the moment of the drop.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    device.open = true;
    return 1;
}

// SDL's and SDL2_mixer's text for the last failure.
PLONKIES_AUDIO_EXPORT const char *plonkies_audio_error()
{
    return SDL_GetError();
}

// The toolkit reads the file (an ordinary file under its size limit) and hands
// over the bytes; path names the effect for the cache. 1 when the effect is
// ready, 0 when the bytes are no sound SDL can play.
PLONKIES_AUDIO_EXPORT int plonkies_audio_load_effect(const char *path, const void *bytes, int size)
{
    return loadedEffect(path, bytes, size) ? 1 : 0;
}

// Starts the effect and returns 1, or returns 0 as the load does.
PLONKIES_AUDIO_EXPORT int plonkies_audio_play_effect(const char *path, const void *bytes, int size)
{
    Mix_Chunk *chunk = loadedEffect(path, bytes, size);
    if (!chunk)
        return 0;
    Mix_PlayChannel(EffectChannel, chunk, 0); // one channel: a new effect cuts the one playing
    return 1;
}

// Filled field by field, by name: two functions of the same type can't swap
// places unseen, and each one must match its prototype in the header.
PLONKIES_AUDIO_EXPORT const PlonkiesAudioApi *plonkies_audio_api()
{
    static const PlonkiesAudioApi api = [] {
        PlonkiesAudioApi table{};
        table.version = PLONKIES_AUDIO_API_VERSION;
        table.open = plonkies_audio_open;
        table.error = plonkies_audio_error;
        table.load_effect = plonkies_audio_load_effect;
        table.play_effect = plonkies_audio_play_effect;
        table.music_open = plonkies_audio_music_open;
        table.music_play = plonkies_audio_music_play;
        table.music_stop = plonkies_audio_music_stop;
        table.music_playing = plonkies_audio_music_playing;
        table.music_error = plonkies_audio_music_error;
        table.music_close = plonkies_audio_music_close;
        table.speech_open = plonkies_speech_open;
        table.speech_say = plonkies_speech_say;
        table.speech_stop = plonkies_speech_stop;
        table.speech_close = plonkies_speech_close;
        table.speech_busy = plonkies_speech_busy;
        table.record_devices = plonkies_record_devices;
        table.record_start = plonkies_record_start;
        table.record_take = plonkies_record_take;
        table.record_level = plonkies_record_level;
        table.record_frames = plonkies_record_frames;
        table.speech_play = plonkies_speech_play;
        table.speech_on_ended = plonkies_speech_on_ended;
        return table;
    }();
    return &api;
}

} // extern "C"
