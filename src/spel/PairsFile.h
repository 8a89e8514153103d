#pragma once
#include "spel/TextLines.h"

#include <QStringList>

namespace spel {

// The pairs file: one pair of members A and B per line, fields separated by
// '|'. Fields 0-3 are pictures (A and B at level 1, then at level 2), fields
// 4-7 the names in the same order. Only the first bytes of the file are
// parsed here; reading them is the toolkit's.
class PairsFile
{
public:
    static constexpr int LinesUsed = 15;
    // A line holds four picture paths and four names (about 100 bytes in
    // ours); 4 kB leaves room for long folder names.
    static constexpr int MaxLineBytes = 4 * 1024;
    // The file is read no further than this: the lines used at their longest.
    static constexpr qint64 BytesRead = firstLinesBytes(LinesUsed, MaxLineBytes);
    // A name's label shows some 20 of its narrowest letters and cuts off the
    // rest; this bound only keeps out a hostile file's endless "name". The
    // voice takes names up to this length.
    static constexpr int MaxNameLength = 200;
    // A member's name stands this many fields after its picture.
    static constexpr int NameOffset = 4;

    struct Member
    {
        QString picture;
        QString name;
    };
    struct Pair
    {
        Member a;
        Member b;
    };

    // Parses lines 1 to 15 of the file's first bytes and checks that they
    // serve the level (6 fields at level 1, 8 at level 2). On failure returns
    // false with a Dutch message that names the file, the line, the level and
    // the fault; the lines parsed stay for serves().
    bool read(const QByteArray &bytes, const QString &path, int level, QString *error);
    // The message for a file that could not be read at all, for the reason given.
    static QString unreadable(const QString &path, const QString &reason);

    // Whether the lines read serve the level, without a message.
    bool serves(int level) const;
    // Deals from the lines read at another level they serve.
    void setLevel(int level) { m_level = level; }
    int level() const { return m_level; }

    // Line 1 to 15, at the level it was read for.
    Pair pair(int lineNumber) const;

    // Parses lines 1 to 15 as read() does, without judging them, for a check of
    // every line at both levels; false with a Dutch reason when a line is too long.
    bool load(const QByteArray &bytes, QString *error);
    // The lines read: 15, or fewer when the file is shorter.
    int lineCount() const { return int(m_lines.size()); }
    // The fields of a line read, as they stand, however many there are.
    QStringList fields(int lineNumber) const;

    static int fieldsNeeded(int level);
    // The first line (1-15) whose name at the level is over MaxNameLength, or 0.
    int firstLongName(int level) const;
    static QString levelName(int level);
    // "1 regel", "2 regels": a count with its noun, one or more.
    static QString counted(int count, const char *one, const char *more);

private:
    int firstShortLine(int level) const;

    QStringList m_lines;
    int m_level = 1;
};

} // namespace spel
