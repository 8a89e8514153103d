#pragma once
#include "spel/PairsFile.h"

#include <QSize>

namespace toolkit {
class Picture;
}

namespace pairs {

// The pairs file from disk: its first bytes through the toolkit's safe
// reader, parsed by the core.

// Reads and judges the file for a level, as spel::PairsFile::read does; false
// with a Dutch message that names the file.
bool readPairs(const QString &path, int level, spel::PairsFile *file, QString *error);
// Reads the file's lines without judging them; false with a Dutch reason.
bool loadPairs(const QString &path, spel::PairsFile *file, QString *error);

// A picture named in a pairs file, found and loaded as the game does: beside
// the file first, then in the program directory. *path is where it was looked
// for last. On failure an empty picture, and in *problem what is wrong, in
// Dutch, naming every place searched when it was not found.
toolkit::Picture loadPairsPicture(const QString &pairsFile, const QString &literal, QString *path, QString *problem,
                                  QSize shownAt = QSize());

} // namespace pairs
