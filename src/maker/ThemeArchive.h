#pragma once
#include <QString>

namespace maker {

// A theme folder as one .zip file for a colleague: Data/plonkies.txt,
// thema.txt, Beeld/* and Data/Uitspraak.txt when there is one. False with a
// Dutch reason.
bool exportTheme(const QString &themeFolder, const QString &zipFile, QString *error);

// Unpacks a theme's zip into a new folder under themesFolder (named after the
// theme, made unique) and returns its path, or empty with a Dutch reason and
// nothing left behind. Only a theme's own files are taken, each within the
// safe reader's limit for its kind, counted as unpacked; the pairs file and
// thema.txt must read and every picture must load.
QString importTheme(const QString &zipFile, const QString &themesFolder, QString *error);

// The most a theme may hold unpacked, and the most entries in its zip.
constexpr qint64 MaxThemeBytes = 50 * 1024 * 1024;
constexpr int MaxThemeEntries = 200;

} // namespace maker
