// The game's audio, loaded at run time so that SDL2_mixer and the libraries
// it pulls in are not paid for before the intro window shows.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

namespace {
bool deviceOpen = false;
std::map<std::string, Mix_Chunk *> effects;
} // namespace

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

// The toolkit reads the file (an ordinary file under its size limit) and
// hands over the bytes; path only names the effect for the cache.
__attribute__((visibility("default"))) void plonkies_audio_play_effect(const char *path, const void *bytes,
                                                                      int size)
{
    if (!deviceOpen)
        return;
    Mix_Chunk *&chunk = effects[path];
    if (!chunk)
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes, size), 1); // a broken file stays silent and is tried again next time
    if (chunk)
        Mix_PlayChannel(0, chunk, 0); // one channel: a new effect cuts the one playing
}

} // extern "C"
