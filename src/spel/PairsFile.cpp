/*
 * Reads a pairs file, checks it for one level and hands out its pairs. read() goes from the
 * encoding to the number of lines, the fields and the length of the names, and stops at the first
 * fault with a message for the grown-up. The lines live in m_lines and the level in m_level, and
 * pair() relies on both having passed these checks. serves() asks the same of any level without a
 * message, so a file that fails for one level may still be played at the other.
 */
#include "spel/PairsFile.h"

namespace spel {

namespace {
// Equals the size of the list that split() gives, so an empty line has one field, not none.
int fieldCount(const QString &line)
{
    return line.count(QLatin1Char('|')) + 1;
}
} // namespace

int PairsFile::fieldsNeeded(int level)
{
    return level == 1 ? 6 : 8;
}

QString PairsFile::counted(int count, const char *one, const char *more)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : more));
}

QString PairsFile::levelName(int level)
{
    return level == 1 ? QStringLiteral("niveau 1 (gemakkelijk)") : QStringLiteral("niveau 2 (moeilijker)");
}

QString PairsFile::unreadable(const QString &path, const QString &reason)
{
    return QStringLiteral("Plonkies kan het bestand met de paren niet lezen:\n%1\n\n(%2)").arg(path, reason);
}

bool PairsFile::load(const QByteArray &bytes, QString *error)
{
    // Lines of an earlier reading must not outlive a failed one, or serves() would still vouch for
    // them.
    m_lines.clear();
    // UTF-16 would read as a line of boxes and zero bytes.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
                       || (bytes.size() >= 2 && (bytes.at(0) == '\0') != (bytes.at(1) == '\0'));
    // Besides the two byte order marks, a file without one is caught when exactly one of its first
    // two bytes is zero, as in "k" followed by a zero byte.
    if (utf16) {
        if (error)
            *error = QStringLiteral("het bestand is opgeslagen als UTF-16, en dat leest Plonkies niet; "
                                    "sla het op als UTF-8");
        return false;
    }
    if (firstTextLines(bytes, LinesUsed, MaxLineBytes, &m_lines, error))
        return true;
    m_lines.clear();
    return false;
}

QStringList PairsFile::fields(int lineNumber) const
{
    return m_lines.at(lineNumber - 1).split(QLatin1Char('|'));
}

bool PairsFile::read(const QByteArray &bytes, const QString &path, int level, QString *error)
{
    m_level = level;
    QString reason;
    if (!load(bytes, &reason)) {
        *error = unreadable(path, reason);
        return false;
    }
    if (m_lines.size() < LinesUsed) {
        *error = QStringLiteral("Het bestand met de paren is te kort:\n%1\n\n"
                                "Het heeft %2; er zijn er minstens %3 nodig.")
                     .arg(path, counted(int(m_lines.size()), "regel", "regels"))
                     .arg(LinesUsed);
        // Too few lines serve no level, so nothing is kept. The two checks below leave m_lines
        // filled, because the other level may still be playable.
        m_lines.clear();
        return false;
    }
    const int shortLine = firstShortLine(level);
    if (shortLine > 0) {
        *error = QStringLiteral("Fout in het bestand met de paren:\n%1\n\n"
                                "Regel %2 heeft %3; voor %4 zijn er minstens %5 nodig.")
                     .arg(path)
                     .arg(shortLine)
                     .arg(counted(fieldCount(m_lines.at(shortLine - 1)), "veld", "velden"), levelName(level))
                     .arg(fieldsNeeded(level));
        return false;
    }
    const int longName = firstLongName(level);
    if (longName > 0) {
        *error = QStringLiteral("Fout in het bestand met de paren:\n%1\n\n"
                                "Regel %2 heeft voor %3 een naam van meer dan %4 tekens; "
                                "zo'n lange naam is geen naam meer.")
                     .arg(path)
                     .arg(longName)
                     .arg(levelName(level))
                     .arg(MaxNameLength);
        return false;
    }
    return true;
}

bool PairsFile::serves(int level) const
{
    return m_lines.size() == LinesUsed && firstShortLine(level) == 0 && firstLongName(level) == 0;
}

int PairsFile::firstLongName(int level) const
{
    // Level 1 has its pictures in fields 0 and 1, level 2 in fields 2 and 3; the two names stand
    // NameOffset further on. A name of exactly MaxNameLength still passes.
    const int base = (level == 1 ? 0 : 2) + NameOffset;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringList f = m_lines.at(i).split(QLatin1Char('|'));
        // The test against f.size() lets a line that is too short go by; that fault belongs to
        // firstShortLine().
        for (int n = base; n < base + 2 && n < f.size(); ++n) {
            if (f.at(n).size() > MaxNameLength)
                return i + 1;
        }
    }
    return 0;
}

// Returns the line counted from 1, which leaves 0 free to mean that no line is short.
int PairsFile::firstShortLine(int level) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (fieldCount(m_lines.at(i)) < fieldsNeeded(level))
            return i + 1;
    }
    return 0;
}

// Nothing is checked here: lineNumber counts from 1 and must exist, and the line needs the fields
// of m_level. At level 2, a takes its picture from field 2 and b from field 3.
PairsFile::Pair PairsFile::pair(int lineNumber) const
{
    const QStringList fields = m_lines.at(lineNumber - 1).split(QLatin1Char('|'));
    const int base = m_level == 1 ? 0 : 2;
    return {{fields.at(base), fields.at(base + NameOffset)}, {fields.at(base + 1), fields.at(base + 1 + NameOffset)}};
}

} // namespace spel
