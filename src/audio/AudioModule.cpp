// The game's audio, loaded at run time so that SDL2_mixer and the libraries
// it pulls in are not paid for before the intro window shows.
#include "Effects.h"

#include <SDL.h>

#include <map>
#include <string>

namespace {
bool deviceOpen = false;
std::map<std::string, Mix_Chunk *> effects;
} // namespace

Mix_Chunk *loadedEffect(const char *path)
{
    if (!deviceOpen)
        return nullptr;
    Mix_Chunk *&chunk = effects[path];
    if (!chunk)
        chunk = Mix_LoadWAV(path); // a missing file stays silent and is tried again next time
    return chunk;
}

extern "C" {

__attribute__((visibility("default"))) int plonkies_audio_open()
{
    if (deviceOpen)
        return 1;
    if (SDL_Init(SDL_INIT_AUDIO) != 0)
        return 0;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    deviceOpen = true;
    return 1;
}

__attribute__((visibility("default"))) void plonkies_audio_play_effect(const char *path)
{
    if (Mix_Chunk *chunk = loadedEffect(path))
        Mix_PlayChannel(EffectChannel, chunk, 0); // one channel: a new effect cuts the one playing
}

} // extern "C"
