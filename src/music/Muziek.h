#pragma once

namespace music {

// The module Muziek: the three music routines. They always address the one
// music host, and do nothing before the start-up has created it.

// Loads the intro tune and plays it.
void StartMuziek();
// Switches the music off when it plays and on when it is stopped.
void MuziekAanUit();
// Plays the tune whose number stands in the host's txtMuziek.
void SpeelKeuze();

// Loads the intro tune without playing it, for a start with the music left
// off: the loudspeaker button then starts it.
void LoadIntroTuneSilently();

} // namespace music
