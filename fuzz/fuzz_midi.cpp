// The tune loader: our pre-check of a Standard MIDI file, and what it lets
// through played by FluidSynth's own parser and player, as the audio module
// does. Debian's FluidSynth is not instrumented: the fuzzer gets no guidance
// inside it, but a crash or a hang there is a finding, and what the pre-check
// must refuse from then on.
#include "toolkit/sound/MidiCheck.h"

#include <cstdint>
#include <cstdlib>
#include <fluidsynth.h>

namespace {
fluid_synth_t *synth()
{
    static fluid_synth_t *made = [] {
        for (int level = 0; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        fluid_settings_t *settings = new_fluid_settings();
        // No SoundFont and the lowest rate: the player's events are what count.
        fluid_settings_setnum(settings, "synth.sample-rate", 8000);
        fluid_settings_setint(settings, "synth.reverb.active", 0);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_synth_t *s = new_fluid_synth(settings);
        if (!s)
            abort();
        return s;
    }();
    return made;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!toolkit::midiProblem(bytes).isEmpty())
        return 0;
    if (size < 14 || !bytes.startsWith("MThd"))
        abort();
    fluid_player_t *player = new_fluid_player(synth());
    if (!player || fluid_player_add_mem(player, data, size) != FLUID_OK)
        abort();
    // A hundred times the tune's tempo: 256 blocks of 8 ms then cover three
    // and a half minutes of it.
    fluid_player_set_tempo(player, FLUID_PLAYER_TEMPO_INTERNAL, 100.0);
    fluid_player_play(player);
    float left[64], right[64];
    for (int block = 0; block < 256 && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING; ++block)
        fluid_synth_write_float(synth(), 64, left, 0, 1, right, 0, 1);
    fluid_player_stop(player);
    delete_fluid_player(player);
    fluid_synth_system_reset(synth());
    return 0;
}
