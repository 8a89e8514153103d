#pragma once
#include <QByteArray>
#include <QString>

namespace toolkit {

// FluidSynth takes a broken tune without a word and plays nothing, or stops
// on it; so the structure of a Standard MIDI file is checked here first.
// Returns why the bytes are no tune to play (English, for the log), or "".
QString midiProblem(const QByteArray &bytes);

} // namespace toolkit
