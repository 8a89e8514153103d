#pragma once

namespace toolkit {

// Qt's own texts in Dutch, whatever the desktop's language: the file
// dialogs' "Zoeken in", a message box's "Annuleren". Loads qtbase_nl.qm from
// Qt's translations folder (Debian's qt6-translations-l10n) into the running
// application. Without it the texts stay English and the program plays on,
// with one warning in the log saying why. Call once the application exists.
bool useDutchQtTexts();

} // namespace toolkit
