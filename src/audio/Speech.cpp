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
//
// espeak-ng synthesises on a thread of its own, which makes every espeak call
// (it is not thread-safe): a say only hands the text over and returns, so no
// text holds up the game's window. The newest say wins; one that was
// overtaken or stopped is dropped, and its synthesis cut short.
#include "Effects.h"
#include "audio/AudioModule.h"

#include <SDL.h>
#include <espeak-ng/speak_lib.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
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

// What is kept of texts said before: a board's eight names and the prompts
// around them (a name is some 30 kB). A text said again after that is made
// again, in the 1.5 ms the blip before it covers many times over.
constexpr size_t MaxSpokenBytes = size_t(512) << 10;

// What a synthesis may make at most: a bounded text takes well under this;
// anything longer is cut rather than filling the memory.
constexpr size_t MaxSynthesisedSamples = size_t(22050) * 90;

// A text waiting for the synthesis thread.
struct Request
{
    std::string text;
    bool afterEffect = false;
    Mix_Chunk *then = nullptr;
    unsigned serial = 0;
    // A teacher's recording, said in place of a text: 16-bit mono at RecordedRate.
    std::vector<short> recorded;
};

constexpr int RecordedRate = 44100;
// What the toolkit hands over is checked there; this only keeps a wrong
// call from taking the memory.
constexpr int MaxRecordedFrames = RecordedRate * 10;

struct Voice
{
    int rate = 0;
    // The synthesis thread's own: only it touches these.
    std::vector<short> synthesised;
    std::map<std::string, std::vector<short>> spoken; // as espeak-ng made it
    size_t spokenBytes = 0;
    bool cutShort = false;

    std::thread thread;
    std::mutex lock; // the request, and the serial
    std::condition_variable wake;
    bool waiting = false;
    Request request;
    std::atomic<bool> quit{false};
    // Raised by every say and stop: a synthesis of an older serial is stale.
    std::atomic<unsigned> serial{0};
    // The text in the thread's hands, from the request to its start.
    std::atomic<bool> busy{false};
    // Held while speech is cut or started, so neither sees the other half done.
    std::mutex control;
};

Voice *voice = nullptr;
// Owned by whoever takes it out: the end of the speech on the audio thread, or
// the next text on the game's thread once the speech channel is halted.
std::atomic<Playing *> playing{nullptr};
// Handed between the game's thread and the audio thread: whoever takes the
// chunk out of the slot plays it, so it plays exactly once.
std::atomic<Mix_Chunk *> speechAfterEffect{nullptr};
std::atomic<Mix_Chunk *> effectAfterSpeech{nullptr};

unsigned synthesising = 0; // the serial of the text being synthesised

// Who hears that a text was said to its end; set once the voice is open.
std::mutex endedLock;
void (*endedCall)(void *) = nullptr;
void *endedContext = nullptr;
// Set on the thread that halts the speech channel, which reports the halt
// itself: a text cut short did not end.
thread_local bool cutting = false;

void tellEnded()
{
    std::lock_guard<std::mutex> hold(endedLock);
    if (endedCall)
        endedCall(endedContext);
}

int collectSamples(short *wav, int count, espeak_EVENT *)
{
    // A newer say or a stop: the rest of this text is wasted work.
    if (voice->serial.load() != synthesising || voice->quit.load()) {
        voice->cutShort = true;
        return 1;
    }
    if (wav && count > 0)
        voice->synthesised.insert(voice->synthesised.end(), wav, wav + count);
    return voice->synthesised.size() > MaxSynthesisedSamples ? 1 : 0;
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
    voice->cutShort = false;
    const size_t size = std::string(text).size() + 1;
    if (espeak_Synth(text, size, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES, nullptr, nullptr) != EE_OK
        || espeak_Synchronize() != EE_OK)
        voice->synthesised.clear();
    static const std::vector<short> none;
    if (voice->cutShort) { // dropped, and not kept as if it were whole
        voice->synthesised = std::vector<short>();
        return none;
    }
    dropLeadingSilence(&voice->synthesised);
    std::vector<short> &entry = voice->spoken[text];
    entry.assign(voice->synthesised.begin(), voice->synthesised.end()); // no spare capacity kept
    voice->spokenBytes += entry.size() * sizeof(short);
    voice->synthesised = std::vector<short>();
    return entry;
}

// A chunk for the device; the caller hands it to the playing slot.
Playing *deviceChunk(const std::vector<short> &mono, int rate)
{
    if (mono.empty())
        return nullptr;
    auto *p = new Playing;
    if (convertToDevice(mono, rate, &p->samples))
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
            if (!cutting)
                tellEnded();
            delete said; // said: only the voice's own samples stay
            // The device copy was the largest block in the heap; without a
            // trim its pages stay with the game until something reuses them.
            malloc_trim(0);
        }
    }
}

// The caller holds voice->control.
void cutSpeech()
{
    speechAfterEffect.store(nullptr);
    effectAfterSpeech.store(nullptr);
    // The mixer's lock: once the halt returns, the audio thread has neither the
    // old text playing nor can it start it, so it can go.
    cutting = true;
    Mix_HaltChannel(SpeechChannel);
    cutting = false;
    delete playing.exchange(nullptr);
}

// Starts the synthesised text, unless a say or stop came after it; runs on the
// synthesis thread.
void start(const Request &request, Playing *said)
{
    std::lock_guard<std::mutex> hold(voice->control);
    if (request.serial != voice->serial.load()) {
        delete said;
        return;
    }
    voice->busy.store(false);
    Mix_Chunk *chunk = said ? said->chunk : nullptr;
    playing.store(said);
    if (!chunk) {
        if (request.then)
            Mix_PlayChannel(EffectChannel, request.then, 0);
        tellEnded(); // nothing to hear: nothing to wait for
        return;
    }
    // Both are in their slots before anything can start the speech, so the
    // effect after it can't be missed.
    effectAfterSpeech.store(request.then);
    if (!request.afterEffect) {
        playOn(SpeechChannel, chunk);
        return;
    }
    // The mixer marks the channel idle before it reports the end, so if it
    // still plays here, the report comes later and finds the chunk waiting.
    speechAfterEffect.store(chunk);
    if (!Mix_Playing(EffectChannel))
        playOn(SpeechChannel, speechAfterEffect.exchange(nullptr));
}

// The synthesis thread: opens espeak-ng, answers whether it could, then says
// one text after another until the voice closes.
void synthesisThread(const std::string &voiceName, int *opened)
{
    {
        int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate > 0 && espeak_SetVoiceByName(voiceName.c_str()) != EE_OK) {
            espeak_Terminate();
            rate = 0;
        }
        if (rate > 0) {
            espeak_SetParameter(espeakRATE, WordsPerMinute, 0);
            espeak_SetParameter(espeakVOLUME, VoiceVolume, 0);
            espeak_SetSynthCallback(collectSamples);
            voice->rate = rate;
        }
        std::lock_guard<std::mutex> hold(voice->lock);
        *opened = rate > 0 ? 1 : 0;
        voice->wake.notify_all();
        if (rate <= 0)
            return;
    }
    for (;;) {
        Request request;
        {
            std::unique_lock<std::mutex> hold(voice->lock);
            voice->wake.wait(hold, [] { return voice->waiting || voice->quit.load(); });
            if (voice->quit)
                break;
            request = std::move(voice->request);
            voice->waiting = false;
        }
        synthesising = request.serial;
        Playing *said = nullptr;
        if (request.serial == voice->serial.load())
            said = request.recorded.empty() ? deviceChunk(spokenSamples(request.text.c_str()), voice->rate)
                                            : deviceChunk(request.recorded, RecordedRate);
        start(request, said);
    }
    espeak_Terminate();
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
    voice = new Voice;
    int opened = -1;
    voice->thread = std::thread(synthesisThread, std::string(voiceName), &opened);
    {
        std::unique_lock<std::mutex> hold(voice->lock);
        voice->wake.wait(hold, [&] { return opened >= 0; });
    }
    if (!opened) {
        voice->thread.join();
        delete voice;
        voice = nullptr;
        return 0;
    }
    if (Mix_AllocateChannels(-1) <= SpeechChannel)
        Mix_AllocateChannels(SpeechChannel + 1);
    Mix_ChannelFinished(channelFinished);
    return 1;
}

// Cuts the speech still going and hands the text to the synthesis thread,
// which starts it when it is made; with afterEffect set, it waits for the
// effect now playing to end. A thenEffect (a wave file, or null) follows the
// speech. Text within [[ ]] is phonemes.
namespace {
void hand(Request request)
{
    std::lock_guard<std::mutex> cut(voice->control);
    cutSpeech();
    std::lock_guard<std::mutex> hold(voice->lock);
    request.serial = ++voice->serial;
    voice->request = std::move(request);
    voice->waiting = true;
    voice->busy.store(true);
    voice->wake.notify_all();
}
} // namespace

PLONKIES_AUDIO_EXPORT void plonkies_speech_say(const char *text, int afterEffect, const char *thenEffect)
{
    if (!voice)
        return;
    Mix_Chunk *then = thenEffect ? loadedEffect(thenEffect, nullptr, 0) : nullptr;
    hand(Request{text, afterEffect != 0, then, 0, {}});
}

// A recording said as a text is: it cuts the speech still going, waits for the
// effect when asked, and the thenEffect follows it. Converted to the device's
// format on the synthesis thread, as a text is made there.
PLONKIES_AUDIO_EXPORT void plonkies_speech_play(const short *samples, int frames, int afterEffect,
                                                const char *thenEffect)
{
    if (!voice || !samples || frames <= 0)
        return;
    Mix_Chunk *then = thenEffect ? loadedEffect(thenEffect, nullptr, 0) : nullptr;
    const int count = std::min(frames, MaxRecordedFrames);
    hand(Request{std::string(), afterEffect != 0, then, 0, std::vector<short>(samples, samples + count)});
}

PLONKIES_AUDIO_EXPORT void plonkies_speech_stop()
{
    if (!voice)
        return;
    std::lock_guard<std::mutex> cut(voice->control);
    cutSpeech();
    std::lock_guard<std::mutex> hold(voice->lock);
    ++voice->serial;
    voice->waiting = false;
    voice->busy.store(false);
}

PLONKIES_AUDIO_EXPORT void plonkies_speech_on_ended(void (*ended)(void *context), void *context)
{
    std::lock_guard<std::mutex> hold(endedLock);
    endedCall = ended;
    endedContext = context;
}

PLONKIES_AUDIO_EXPORT int plonkies_speech_busy()
{
    return voice && voice->busy.load() ? 1 : 0;
}

PLONKIES_AUDIO_EXPORT void plonkies_speech_close()
{
    if (!voice)
        return;
    {
        std::lock_guard<std::mutex> hold(voice->lock);
        ++voice->serial;
        voice->quit.store(true);
        voice->wake.notify_all();
    }
    voice->thread.join();
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Mix_ChannelFinished(nullptr);
        std::lock_guard<std::mutex> cut(voice->control);
        cutSpeech();
    }
    delete playing.exchange(nullptr);
    delete voice;
    voice = nullptr;
}

} // extern "C"
