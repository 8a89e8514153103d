#pragma once
#include <QByteArray>
#include <QStringList>

namespace spel {

// Text as the game's data files hold it: UTF-8 when the bytes are valid UTF-8
// (a leading byte-order mark skipped), Windows-1252 otherwise; a line ends at
// CR LF, LF or CR.
QStringList decodeTextLines(const QByteArray &bytes);

// Only the first count lines of bytes, each at most maxLineBytes long; the
// encoding is decided from these lines alone. Fewer bytes give fewer lines. A
// longer line is an error, with a Dutch reason in *error.
bool firstTextLines(const QByteArray &bytes, int count, int maxLineBytes, QStringList *lines, QString *error);

// How many bytes firstTextLines needs at most: count lines of the longest
// kind, their CR LF and a byte-order mark.
constexpr qint64 firstLinesBytes(int count, int maxLineBytes)
{
    return qint64(count) * (maxLineBytes + 2) + 3;
}

} // namespace spel
