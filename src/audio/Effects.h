#pragma once
// Shared inside the audio module: the speech part plays the ending effect
// itself when it has to wait for a name.
#include <SDL_mixer.h>

// The channel every effect plays on; a new effect cuts the one playing.
constexpr int EffectChannel = 0;

// The effect's chunk, loaded once from the bytes the toolkit read; null when the
// device is closed or the bytes can't be played. Without bytes, only an effect
// loaded before is found.
Mix_Chunk *loadedEffect(const char *path, const void *bytes, int size);
