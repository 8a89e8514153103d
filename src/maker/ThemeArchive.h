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
// thema.txt must read and every picture must load. What a Mac adds to a zip
// (__MACOSX/, .DS_Store, "._" files) is left out. The folder gets the modes
// the user's umask gives her other files.
QString importTheme(const QString &zipFile, const QString &themesFolder, QString *error);

// The same as a folder: a checked copy of the theme made in parentFolder (for
// a school's administrator, say), or a theme folder taken in from elsewhere.
// Both go through the zip's packing and unpacking, so a folder passes exactly
// the checks and limits a zip does. The new folder's path, or empty with a
// Dutch reason.
QString exportThemeToFolder(const QString &themeFolder, const QString &parentFolder, QString *error);
QString importThemeFolder(const QString &folder, const QString &themesFolder, QString *error);

// Removes what imports that never finished (a Maker killed halfway) left in
// themesFolder: their hidden folders, unless a running Maker still holds one.
void removeUnfinishedImports(const QString &themesFolder);

// The most a theme may hold unpacked, and the most entries in its zip.
constexpr qint64 MaxThemeBytes = 50 * 1024 * 1024;
constexpr int MaxThemeEntries = 200;

} // namespace maker
