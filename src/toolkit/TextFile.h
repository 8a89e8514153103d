#pragma once
#include <QStringList>

namespace toolkit {

// Reads a whole text file (at most limits::TextFile) as lines. UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark skipped), Windows-1252
// otherwise; a line ends at CR LF, LF or CR. On failure returns false with a
// Dutch reason in *error.
bool readTextLines(const QString &path, QStringList *lines, QString *error);

// Reads only the first count lines, each at most maxLineBytes long; the rest
// of the file is never read, and the encoding is decided from these lines
// alone. A shorter file gives fewer lines. A longer line is an error.
bool readFirstLines(const QString &path, int count, int maxLineBytes, QStringList *lines, QString *error);

// The same decoding for bytes already in memory.
QStringList decodeTextLines(const QByteArray &bytes);

} // namespace toolkit
