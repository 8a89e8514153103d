#pragma once
#include <QString>

namespace pairs {

// What a theme's pairs would do at "Sluiten", found cheaply before it is
// chosen: the pairs file read as the game reads it, and every picture it
// names looked up on the disk (not decoded). Kept per pairs file with the
// modification times of the file and of the theme's Beeld folder, so the
// chooser opened again reads nothing that did not change.
struct ThemeCheck
{
    enum class Verdict {
        Playable,
        OneLevel, // plays at one level only: a note, since the game plays on at that level
        Broken,   // plays at neither level: the game would keep the pairs from before
    };
    Verdict verdict = Verdict::Playable;
    int level = 0;   // with OneLevel: the level it plays at
    QString problem; // the first problem, as the game would say it; empty when playable

    static ThemeCheck of(const QString &pairsFile);
    // How many pairs files were read and looked through since the start: the
    // cache's work, for tests.
    static int filesRead();
};

} // namespace pairs
