#pragma once
#include <QStringList>

namespace toolkit {

// Reads a whole text file as lines. UTF-8 when the bytes are valid UTF-8 (a
// leading byte-order mark skipped), Windows-1252 otherwise; a line ends at
// CR LF, LF or CR. On failure returns false with a Dutch reason in *error.
bool readTextLines(const QString &path, QStringList *lines, QString *error);

// The same for bytes already in memory.
QStringList decodeTextLines(const QByteArray &bytes);

} // namespace toolkit
