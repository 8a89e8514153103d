#pragma once
#include <QLoggingCategory>

// The quiet paths say why here: a missing sound, tune or voice, no audio device.
// Warnings reach standard error; QT_LOGGING_RULES="plonkies.audio=false" hides them.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)
