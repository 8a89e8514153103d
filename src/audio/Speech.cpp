// The Dutch voice: espeak-ng synthesises into memory, SDL converts that to the
// device's format, and the mixer plays it on a channel of its own, so it mixes
// with the effects and the music and needs no speech daemon. Each text is
// synthesised once and kept at the voice's own rate, mono (a quarter of the
// device's format); only the text being said is converted for the device,
// and freed when it ends.
//
// A name follows the blip and the ending sound follows the name on the audio
// thread, when the channel before it finishes, so nothing guesses lengths and
// nothing is cut off.
#include "Effects.h"
#include "audio/AudioModule.h"

#include <SDL.h>
#include <espeak-ng/speak_lib.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int SpeechChannel = 1;
// espeak-ng's default, 175 words a minute, is fast for children of four to seven.
constexpr int WordsPerMinute = 140;
// Below espeak-ng's 100: its peaks then leave 3 dB of headroom with a tune
// under them; the effects are made as quiet as the voice, not the other way.
constexpr int VoiceVolume = 65;

// A text converted to the device's format, while it is said or waits to be.
struct Playing
{
    std::vector<Uint8> samples;
    Mix_Chunk *chunk = nullptr;

    ~Playing() { Mix_FreeChunk(chunk); }
};

// What is kept of texts said before: a session's names and prompts fit many
// times over.
constexpr size_t MaxSpokenBytes = size_t(16) << 20;

struct Voice
{
    int rate = 0;
    std::vector<short> synthesised;
    std::map<std::string, std::vector<short>> spoken; // as espeak-ng made it
    size_t spokenBytes = 0;
};

Voice *voice = nullptr;
// Owned by whoever takes it out: the end of the speech on the audio thread, or
// the next text on the game's thread once the speech channel is halted.
std::atomic<Playing *> playing{nullptr};
// Handed between the game's thread and the audio thread: whoever takes the
// chunk out of the slot plays it, so it plays exactly once.
std::atomic<Mix_Chunk *> speechAfterEffect{nullptr};
std::atomic<Mix_Chunk *> effectAfterSpeech{nullptr};

int collectSamples(short *wav, int count, espeak_EVENT *)
{
    if (wav && count > 0)
        voice->synthesised.insert(voice->synthesised.end(), wav, wav + count);
    return 0;
}

// espeak-ng's 16-bit mono at its own rate, converted to what the device plays.
bool convertToDevice(const std::vector<short> &mono, int rate, std::vector<Uint8> *out)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels))
        return false;
    SDL_AudioStream *stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, rate, format, Uint8(channels), frequency);
    if (!stream)
        return false;
    // Fed a piece at a time and drained after each: the whole text in SDL's
    // queue would be megabytes in small blocks, freed into the middle of the
    // heap where they stay resident.
    constexpr size_t Piece = 4096;
    const size_t bytesPerFrame = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
    out->clear();
    out->reserve(mono.size() * size_t(frequency) / size_t(rate) * bytesPerFrame + 4096);
    auto drain = [&] {
        const int available = SDL_AudioStreamAvailable(stream);
        if (available <= 0)
            return true;
        const size_t at = out->size();
        out->resize(at + size_t(available));
        const int got = SDL_AudioStreamGet(stream, out->data() + at, available);
        out->resize(at + size_t(std::max(got, 0)));
        return got >= 0;
    };
    bool ok = true;
    for (size_t at = 0; ok && at < mono.size(); at += Piece) {
        const size_t count = std::min(Piece, mono.size() - at);
        ok = SDL_AudioStreamPut(stream, mono.data() + at, int(count * sizeof(short))) == 0 && drain();
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0 && drain();
    if (!ok)
        out->clear();
    SDL_FreeAudioStream(stream);
    return ok && !out->empty();
}

// The voice begins with a pause of its own; without it the name comes sooner.
void dropLeadingSilence(std::vector<short> *mono)
{
    size_t first = 0;
    while (first < mono->size() && std::abs((*mono)[first]) < 64)
        ++first;
    mono->erase(mono->begin(), mono->begin() + long(first));
}

// The text's samples, synthesised the first time; empty when espeak-ng fails.
const std::vector<short> &spokenSamples(const char *text)
{
    const auto found = voice->spoken.find(text);
    if (found != voice->spoken.end())
        return found->second;
    // Bounded: texts said before are made again when asked for again.
    if (voice->spokenBytes > MaxSpokenBytes) {
        voice->spoken.clear();
        voice->spokenBytes = 0;
    }
    voice->synthesised.clear();
    const size_t size = std::string(text).size() + 1;
    if (espeak_Synth(text, size, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr) != EE_OK
        || espeak_Synchronize() != EE_OK)
        voice->synthesised.clear();
    dropLeadingSilence(&voice->synthesised);
    std::vector<short> &entry = voice->spoken[text];
    entry.assign(voice->synthesised.begin(), voice->synthesised.end()); // no spare capacity kept
    voice->spokenBytes += entry.size() * sizeof(short);
    voice->synthesised = std::vector<short>();
    return entry;
}

// A chunk for the device; the caller hands it to the playing slot.
Playing *deviceChunk(const std::vector<short> &mono)
{
    if (mono.empty())
        return nullptr;
    auto *p = new Playing;
    if (convertToDevice(mono, voice->rate, &p->samples))
        p->chunk = Mix_QuickLoad_RAW(p->samples.data(), Uint32(p->samples.size()));
    if (!p->chunk) {
        delete p;
        return nullptr;
    }
    return p;
}

void playOn(int channel, Mix_Chunk *chunk)
{
    if (chunk)
        Mix_PlayChannel(channel, chunk, 0);
}

// Runs on the audio thread (or inside a halt call): starts what waited for
// this channel.
void channelFinished(int channel)
{
    if (channel == EffectChannel)
        playOn(SpeechChannel, speechAfterEffect.exchange(nullptr));
    else if (channel == SpeechChannel) {
        playOn(EffectChannel, effectAfterSpeech.exchange(nullptr));
        if (Playing *said = playing.exchange(nullptr)) {
            delete said; // said: only the voice's own samples stay
            // The device copy was the largest block in the heap; without a
            // trim its pages stay with the game until something reuses them.
            malloc_trim(0);
        }
    }
}

void cutSpeech()
{
    speechAfterEffect.store(nullptr);
    effectAfterSpeech.store(nullptr);
    // The mixer's lock: once the halt returns, the audio thread has neither the
    // old text playing nor can it start it, so it can go.
    Mix_HaltChannel(SpeechChannel);
    delete playing.exchange(nullptr);
}

} // namespace

extern "C" {

// Needs the device open (plonkies_audio_open). 1 when the voice can speak.
PLONKIES_AUDIO_EXPORT int plonkies_speech_open(const char *voiceName)
{
    if (voice)
        return 1;
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr))
        return 0;
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0)
        return 0;
    if (espeak_SetVoiceByName(voiceName) != EE_OK) {
        espeak_Terminate();
        return 0;
    }
    espeak_SetParameter(espeakRATE, WordsPerMinute, 0);
    espeak_SetParameter(espeakVOLUME, VoiceVolume, 0);
    espeak_SetSynthCallback(collectSamples);
    voice = new Voice;
    voice->rate = rate;
    if (Mix_AllocateChannels(-1) <= SpeechChannel)
        Mix_AllocateChannels(SpeechChannel + 1);
    Mix_ChannelFinished(channelFinished);
    return 1;
}

// Cuts the speech still going and says the text; with afterEffect set, waits
// for the effect now playing to end. A thenEffect (a wave file, or null)
// follows the speech. Text within [[ ]] is phonemes.
PLONKIES_AUDIO_EXPORT void plonkies_speech_say(const char *text, int afterEffect, const char *thenEffect)
{
    if (!voice)
        return;
    cutSpeech();
    Mix_Chunk *then = thenEffect ? loadedEffect(thenEffect, nullptr, 0) : nullptr;
    Playing *said = deviceChunk(spokenSamples(text));
    Mix_Chunk *chunk = said ? said->chunk : nullptr;
    playing.store(said);
    if (!chunk) {
        if (then)
            Mix_PlayChannel(EffectChannel, then, 0);
        return;
    }
    // Both are in their slots before anything can start the speech, so the
    // effect after it can't be missed.
    effectAfterSpeech.store(then);
    if (!afterEffect) {
        playOn(SpeechChannel, chunk);
        return;
    }
    // The mixer marks the channel idle before it reports the end, so if it
    // still plays here, the report comes later and finds the chunk waiting.
    speechAfterEffect.store(chunk);
    if (!Mix_Playing(EffectChannel))
        playOn(SpeechChannel, speechAfterEffect.exchange(nullptr));
}

PLONKIES_AUDIO_EXPORT void plonkies_speech_stop()
{
    if (voice)
        cutSpeech();
}

PLONKIES_AUDIO_EXPORT void plonkies_speech_close()
{
    if (!voice)
        return;
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Mix_ChannelFinished(nullptr);
        cutSpeech();
    }
    delete playing.exchange(nullptr);
    delete voice;
    voice = nullptr;
    espeak_Terminate();
}

} // extern "C"
