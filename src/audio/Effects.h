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

// 1 while a tune plays; the audio thread asks, holding the device's lock.
bool musicSounding();

// Before anything starts to sound: resumes the device if it was paused for
// the silence. Callers hold the device's lock (DeviceLock), so the pause
// can't come between this and the start.
void wakeDevice();

class DeviceLock
{
public:
    DeviceLock();
    ~DeviceLock();
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;
};
