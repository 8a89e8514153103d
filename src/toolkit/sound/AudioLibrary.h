#pragma once
#include <QLibrary>

struct PlonkiesAudioApi;

namespace toolkit {

// The one loader of the audio module, for the effects and the music alike.
// SDL2_mixer and FluidSynth live there, loaded at run time, so they cost
// nothing before the first window shows.
class AudioLibrary
{
public:
    static AudioLibrary &instance();

    // Loads the module and opens the audio device once; later calls return
    // the first answer at once. A failure is logged once.
    bool open();
    // The functions of the opened module, or null.
    const PlonkiesAudioApi *api() const;
    // SDL's and SDL2_mixer's own words for their last failure.
    QString lastError();

private:
    AudioLibrary() = default;

    bool m_tried = false;
    bool m_open = false;
    QLibrary m_module;
    const PlonkiesAudioApi *m_api = nullptr; // once the module is loaded and of our version
};

} // namespace toolkit
