// Renders a tune offline the way the game's music hook does (same synth
// settings, the mixer's 1024-frame blocks) and writes 44.1 kHz 16-bit stereo
// raw samples, so two settings can be compared with sox. Also prints the CPU
// time the synth took per second of music.
//
// usage: render_tune SOUNDFONT TUNE.mid OUT.raw [rate=44100] [reverb=1] [chorus=1] [polyphony=64]
// A rate below the device's is brought up to 44.1 kHz by SDL's audio stream,
// as the game would have to.
#include <SDL.h>
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_tune SOUNDFONT TUNE.mid OUT.raw [rate] [reverb 0|1] [chorus 0|1]\n");
        return 2;
    }
    const int deviceRate = 44100;
    const int rate = argc > 4 ? std::atoi(argv[4]) : deviceRate;
    const int reverb = argc > 5 ? std::atoi(argv[5]) : 1;
    const int chorus = argc > 6 ? std::atoi(argv[6]) : 1;
    const int polyphony = argc > 7 ? std::atoi(argv[7]) : 64;

    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.polyphony", polyphony);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.reverb.active", reverb);
    fluid_settings_setint(settings, "synth.chorus.active", chorus);
    fluid_synth_t *synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, argv[1], 1) == FLUID_FAILED) {
        std::fprintf(stderr, "render_tune: cannot load %s\n", argv[1]);
        return 1;
    }
    fluid_player_t *player = new_fluid_player(synth);
    if (fluid_player_add(player, argv[2]) != FLUID_OK) {
        std::fprintf(stderr, "render_tune: cannot read %s\n", argv[2]);
        return 1;
    }
    fluid_player_set_loop(player, 1);
    fluid_player_play(player);

    SDL_AudioStream *stream = nullptr;
    if (rate != deviceRate) {
        if (SDL_Init(0) != 0)
            return 1;
        stream = SDL_NewAudioStream(AUDIO_S16SYS, 2, rate, AUDIO_S16SYS, 2, deviceRate);
        if (!stream) {
            std::fprintf(stderr, "render_tune: %s\n", SDL_GetError());
            return 1;
        }
    }
    std::FILE *out = std::fopen(argv[3], "wb");
    if (!out)
        return 1;
    // The device asks for 1024 frames at 44.1 kHz; at a lower rate the synth
    // renders proportionally fewer.
    const int frames = 1024 * rate / deviceRate;
    std::vector<Sint16> block(size_t(frames) * 2);
    std::vector<Sint16> converted(size_t(1024) * 2 * 4);
    const int tailBlocks = 2 * rate / frames; // the reverb's tail after the last note
    int tail = 0;
    double synthSeconds = 0;
    long long rendered = 0;
    int mostVoices = 0;
    while (tail < tailBlocks) {
        if (fluid_player_get_status(player) != FLUID_PLAYER_PLAYING)
            ++tail;
        const double before = cpuSeconds();
        fluid_synth_write_s16(synth, frames, block.data(), 0, 2, block.data(), 1, 2);
        if (stream) {
            SDL_AudioStreamPut(stream, block.data(), int(block.size() * sizeof(Sint16)));
            int got;
            while ((got = SDL_AudioStreamGet(stream, converted.data(), int(converted.size() * sizeof(Sint16)))) > 0)
                std::fwrite(converted.data(), 1, size_t(got), out);
        }
        synthSeconds += cpuSeconds() - before;
        if (!stream)
            std::fwrite(block.data(), sizeof(Sint16), block.size(), out);
        rendered += frames;
        mostVoices = std::max(mostVoices, fluid_synth_get_active_voice_count(synth));
    }
    std::fclose(out);
    std::printf("cpu %.3f%% of a core while playing (%.2f s of music), at most %d voices at once\n",
                100.0 * synthSeconds * rate / double(rendered), double(rendered) / rate, mostVoices);
    if (stream)
        SDL_FreeAudioStream(stream);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return 0;
}
