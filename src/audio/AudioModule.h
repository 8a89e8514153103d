#pragma once
/* What the audio module exports and the toolkit calls. Both sides compile
 * against this header, so a signature that changes on one side breaks the
 * build instead of a call at run time. Plain C: no Qt, no SDL. */
#include <stddef.h>

#define PLONKIES_AUDIO_EXPORT __attribute__((visibility("default")))

/* Raised whenever a function of the table is added, dropped or changed, so
 * the game refuses a module built from other sources instead of calling it. */
#define PLONKIES_AUDIO_API_VERSION 3

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the device is open; 0 with the reason in plonkies_audio_error(). */
PLONKIES_AUDIO_EXPORT int plonkies_audio_open(void);
/* SDL's and SDL2_mixer's text for the last failure. */
PLONKIES_AUDIO_EXPORT const char *plonkies_audio_error(void);
/* The caller reads the file and hands over the bytes; path names the effect
 * for the cache. 1 when the effect is ready (or, for play, started), 0 when
 * the bytes are no sound SDL can play. */
PLONKIES_AUDIO_EXPORT int plonkies_audio_load_effect(const char *path, const void *bytes, int size);
PLONKIES_AUDIO_EXPORT int plonkies_audio_play_effect(const char *path, const void *bytes, int size);

/* Background music through FluidSynth; needs the device open. */
PLONKIES_AUDIO_EXPORT int plonkies_audio_music_open(const char *soundFont);
PLONKIES_AUDIO_EXPORT int plonkies_audio_music_play(const void *bytes, size_t size, int loops);
PLONKIES_AUDIO_EXPORT void plonkies_audio_music_stop(void);
PLONKIES_AUDIO_EXPORT int plonkies_audio_music_playing(void);
PLONKIES_AUDIO_EXPORT void plonkies_audio_music_error(char *text, size_t size);
PLONKIES_AUDIO_EXPORT void plonkies_audio_music_close(void);

/* The Dutch voice through espeak-ng; needs the device open. A say returns at
 * once: the text is synthesised on the module's own thread. busy is 1 from a
 * say until its text starts (or is dropped). */
PLONKIES_AUDIO_EXPORT int plonkies_speech_open(const char *voiceName);
PLONKIES_AUDIO_EXPORT void plonkies_speech_say(const char *text, int afterEffect, const char *thenEffect);
PLONKIES_AUDIO_EXPORT void plonkies_speech_stop(void);
PLONKIES_AUDIO_EXPORT int plonkies_speech_busy(void);
PLONKIES_AUDIO_EXPORT void plonkies_speech_close(void);
/* Since version 3: ended(context) is called, on the audio thread, when a text
 * said has been heard to its end or made no sound; not for one cut by a new
 * say or a stop. A null ended stops the calls. */
PLONKIES_AUDIO_EXPORT void plonkies_speech_on_ended(void (*ended)(void *context), void *context);

/* A teacher's recorded voice: capture from the default microphone as 16-bit
 * mono at 44100 Hz, at most maxFrames, and a recording played in place of a
 * text (same order after the effect, same cut by a new say or a stop). */
PLONKIES_AUDIO_EXPORT int plonkies_record_devices(void);
PLONKIES_AUDIO_EXPORT int plonkies_record_start(int maxFrames);
PLONKIES_AUDIO_EXPORT int plonkies_record_take(short *samples, int maxFrames);
PLONKIES_AUDIO_EXPORT int plonkies_record_level(void);
PLONKIES_AUDIO_EXPORT int plonkies_record_frames(void);
PLONKIES_AUDIO_EXPORT void plonkies_speech_play(const short *samples, int frames, int afterEffect,
                                                const char *thenEffect);

/* Every function above, so the toolkit looks up one symbol and calls the
 * rest through typed pointers. */
typedef struct PlonkiesAudioApi
{
    int version; /* PLONKIES_AUDIO_API_VERSION of the module */

    int (*open)(void);
    const char *(*error)(void);
    int (*load_effect)(const char *path, const void *bytes, int size);
    int (*play_effect)(const char *path, const void *bytes, int size);

    int (*music_open)(const char *soundFont);
    int (*music_play)(const void *bytes, size_t size, int loops);
    void (*music_stop)(void);
    int (*music_playing)(void);
    void (*music_error)(char *text, size_t size);
    void (*music_close)(void);

    int (*speech_open)(const char *voiceName);
    void (*speech_say)(const char *text, int afterEffect, const char *thenEffect);
    void (*speech_stop)(void);
    void (*speech_close)(void);
    int (*speech_busy)(void);

    /* Recording, version 3: devices is how many microphones SDL sees; start
     * is 1 once capture runs (0: see error); take stops it and copies out the
     * frames recorded, returning their count (-1: none ran); level is the
     * loudest sample of the last buffer (23 ms), 0-32767, for a meter;
     * frames how many are recorded so far. */
    int (*record_devices)(void);
    int (*record_start)(int maxFrames);
    int (*record_take)(short *samples, int maxFrames);
    int (*record_level)(void);
    int (*record_frames)(void);
    void (*speech_play)(const short *samples, int frames, int afterEffect, const char *thenEffect);
    void (*speech_on_ended)(void (*ended)(void *context), void *context);
} PlonkiesAudioApi;

/* The module's one entry point: the table above, filled in and never freed. */
#define PLONKIES_AUDIO_API_SYMBOL "plonkies_audio_api"
PLONKIES_AUDIO_EXPORT const PlonkiesAudioApi *plonkies_audio_api(void);
typedef const PlonkiesAudioApi *(*PlonkiesAudioApiFunction)(void);

#ifdef __cplusplus
} /* extern "C" */
#endif
