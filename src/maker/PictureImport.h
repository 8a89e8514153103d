#pragma once
#include <QString>

namespace maker {

// The longest side a picture is kept at: a card on the board is 1785 twips,
// some 330 pixels across on a 4K screen; twice that leaves room for a
// high-density screen.
constexpr int MaxPictureSide = 640;

// Copies a teacher's own picture (PNG, JPEG, GIF, SVG) into
// themeFolder/Beeld/, read through the game's safe reader and picture loader.
// Bitmaps are turned upright by their EXIF orientation, cut to their centre
// square (the game shows every picture on a square card) and scaled down to
// MaxPictureSide; photos (JPEG) stay JPEG, the rest become PNG. SVGs are
// copied as they are once the loader accepts them. The file name comes from
// wantedName (a-z, 0-9 and '-'; "-2", "-3" when taken, unless the file there
// is the same picture). Returns the literal the pairs file stores
// ("\Beeld\koe.png"), or empty with a Dutch reason.
QString importPicture(const QString &file, const QString &themeFolder, const QString &wantedName, QString *error);
// Same for a library picture: a theme carries its own copy.
QString importLibraryPicture(const QString &svgPath, const QString &themeFolder, QString *error);

// wantedName as a file name: lower case, accents dropped, a-z0-9 and '-';
// "beeldje" when nothing is left.
QString fileNameFor(const QString &wantedName);

} // namespace maker
