#pragma once
#include "spel/TextLines.h"

#include <QStringList>

namespace toolkit {

// Reads a whole text file (at most limits::TextFile) as lines, decoded as
// spel::decodeTextLines does. On failure returns false with a Dutch reason in
// *error.
bool readTextLines(const QString &path, QStringList *lines, QString *error);

using spel::decodeTextLines;

} // namespace toolkit
