#pragma once
#include "spel/PairsFile.h"

// The pairs file from disk: its first bytes through the toolkit's safe
// reader, parsed by the core.

// Reads and judges the file for a level, as spel::PairsFile::read does; false
// with a Dutch message that names the file.
bool readPairs(const QString &path, int level, spel::PairsFile *file, QString *error);
// Reads the file's lines without judging them; false with a Dutch reason.
bool loadPairs(const QString &path, spel::PairsFile *file, QString *error);
