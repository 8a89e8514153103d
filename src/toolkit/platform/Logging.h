#pragma once
#include <QLoggingCategory>

// The quiet paths say why here: a missing sound, tune or voice, no audio device.
// Warnings reach standard error; QT_LOGGING_RULES="plonkies.audio=false" hides them.
Q_DECLARE_LOGGING_CATEGORY(lcAudio)

// Which pairs file and which pictures an exercise was dealt from: silent unless
// asked for (QT_LOGGING_RULES="plonkies.data.info=true"), for a teacher whose own
// pictures don't show, and for the install test.
Q_DECLARE_LOGGING_CATEGORY(lcData)

// The settings file: one warning when it is ignored or can't be written.
Q_DECLARE_LOGGING_CATEGORY(lcSettings)

// Qt's own Dutch texts: one warning when they can't be loaded.
Q_DECLARE_LOGGING_CATEGORY(lcTexts)

// The platform and the input method the program started with, and why: silent
// unless asked for (QT_LOGGING_RULES="plonkies.desktop.info=true").
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)
// What the switches light and choose: silent unless asked for
// (QT_LOGGING_RULES="plonkies.switches.info=true"), for the script that plays
// the real game with them.
Q_DECLARE_LOGGING_CATEGORY(lcSwitches)
