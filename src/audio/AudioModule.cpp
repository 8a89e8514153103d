// The game's audio, loaded at run time so that SDL2_mixer and the libraries
// it pulls in are not paid for before the intro window shows.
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
    if (chunk)
        device.effects[path] = chunk;
    return chunk;
}

extern "C" {

// 1 when the device is open; 0 with the reason in plonkies_audio_error().
__attribute__((visibility("default"))) int plonkies_audio_open()
{
    if (device.open)
        return 1;
    // SDL would otherwise catch SIGINT and SIGTERM and only queue a quit
    // event nobody reads: Ctrl+C, kill and logging out must end the game.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return 0;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    device.open = true;
    return 1;
}

// SDL's and SDL2_mixer's text for the last failure.
__attribute__((visibility("default"))) const char *plonkies_audio_error()
{
    return SDL_GetError();
}

// The toolkit reads the file (an ordinary file under its size limit) and hands
// over the bytes; path names the effect for the cache. 1 when the effect is
// ready, 0 when the bytes are no sound SDL can play.
__attribute__((visibility("default"))) int plonkies_audio_load_effect(const char *path, const void *bytes, int size)
{
    return loadedEffect(path, bytes, size) ? 1 : 0;
}

// Starts the effect and returns 1, or returns 0 as the load does.
__attribute__((visibility("default"))) int plonkies_audio_play_effect(const char *path, const void *bytes,
                                                                      int size)
{
    Mix_Chunk *chunk = loadedEffect(path, bytes, size);
    if (!chunk)
        return 0;
    Mix_PlayChannel(EffectChannel, chunk, 0); // one channel: a new effect cuts the one playing
    return 1;
}

} // extern "C"
