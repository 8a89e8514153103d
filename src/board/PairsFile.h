#pragma once
#include <QStringList>

// The pairs file: one pair of members A and B per line, fields separated by
// '|'. Fields 0-3 are pictures (A and B at level 1, then at level 2), fields
// 4-7 the names in the same order.
class PairsFile
{
public:
    static constexpr int LinesUsed = 15;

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

    // Reads the file and checks that lines 1 to 15 serve the level (6 fields
    // at level 1, 8 at level 2). On failure returns false with a Dutch message
    // that names the file, the line, the level and the fault.
    bool read(const QString &path, int level, QString *error);

    // Line 1 to 15, at the level it was read for.
    Pair pair(int lineNumber) const;

private:
    QStringList m_lines;
    int m_level = 1;
};
