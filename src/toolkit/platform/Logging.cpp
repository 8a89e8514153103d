/*
 * Defines the program's log categories; each starts at warning level, so info messages stay silent
 * until a logging rule enables them.
 */
#include "toolkit/platform/Logging.h"

Q_LOGGING_CATEGORY(lcAudio, "plonkies.audio", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "plonkies.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "plonkies.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcTexts, "plonkies.texts", QtWarningMsg)
Q_LOGGING_CATEGORY(lcDesktop, "plonkies.desktop", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSwitches, "plonkies.switches", QtWarningMsg)
