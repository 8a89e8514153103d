#pragma once
#include <QString>
#include <array>

namespace spel {

// The game's tunes: the tag an option of the tune panel carries and the
// settings keep, the option's caption, and the tune's file in Geluid/. In the
// order the panel lists them; the tags follow the files' own numbering.
struct Tune
{
    int tag; // 1 to 7
    const char *caption;
    const char *file;
};

inline constexpr std::array<Tune, 7> Tunes{{
    {5, "even dansen ?", "duits.mid"},
    {1, "Iers deuntje 1", "wilucome.mid"},
    {2, "kleine symfonie", "ballet.mid"},
    {7, "Iers deuntje 2", "pipeswed.mid"},
    {4, "piano-muziek", "furelise2.mid"},
    {3, "Iers deuntje 3", "highreel.mid"},
    {6, "regendansje", "singingrain.mid"},
}};

// The intro's tune, number 8, which no option chooses.
inline constexpr int IntroTune = 8;

// The file of tune n (1 to 8), or nullptr for no tune.
const char *tuneFile(int n);
// Whether text is a tag the settings may keep: "1" to "7", or empty for none.
bool isTuneTag(const QString &text);

} // namespace spel
