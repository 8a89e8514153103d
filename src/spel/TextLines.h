#pragma once
#include <QByteArray>
#include <QHash>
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

// A long text read whole, with bounds: of bytes (which may run one byte past
// maxBytes, to tell a cut file) at most maxBytes, cut after the last whole
// line; at most maxLines lines, each at most maxLineChars characters (a
// surrogate pair is not split).
QStringList boundedTextLines(QByteArray bytes, qint64 maxBytes, int maxLines, int maxLineChars);

// Lines "word|replacement" in UTF-8; empty lines and lines starting with '#'
// are skipped, and so is a line without a word or a replacement, or with a
// space in its word (those go to *skipped when given). Words are lower case.
QHash<QString, QString> wordTable(const QByteArray &bytes, QStringList *skipped = nullptr);

// A name as every window shows it, on one line and left to right as typed:
// without control or format characters (the bidirectional overrides among
// them) or line breaks. shownText trims it too; visibleText keeps the spaces
// at its ends, for a name still being typed.
QString visibleText(const QString &text);
QString shownText(const QString &text);

} // namespace spel
