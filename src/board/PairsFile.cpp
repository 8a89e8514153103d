/*
 * Loads the pairs file for one level and hands out its pairs by line number. read checks the lines
 * in use first and keeps them only when all have enough fields, so pair can index without checks;
 * it needs a read that returned true.
 */
#include "board/PairsFile.h"
#include "toolkit/TextFile.h"

namespace {
int fieldsNeeded(int level)
{
    // Names start at field 4: level 1 uses up to field 5, so 6 fields; any other level uses up to
    // field 7, so 8.
    return level == 1 ? 6 : 8;
}

QString levelName(int level)
{
    return level == 1 ? QStringLiteral("niveau 1 (gemakkelijk)") : QStringLiteral("niveau 2 (moeilijker)");
}
} // namespace

bool PairsFile::read(const QString &path, int level, QString *error)
{
    m_level = level;
    // Cleared first, so a failed read leaves no pairs of an earlier file.
    m_lines.clear();
    QString reason;
    QStringList lines;
    if (!toolkit::readTextLines(path, &lines, &reason)) {
        *error = QStringLiteral("Plonkies kan het bestand met de paren niet openen:\n%1\n\n(%2)")
                     .arg(path, reason);
        return false;
    }
    if (lines.size() < LinesUsed) {
        *error = QStringLiteral("Het bestand met de paren is te kort:\n%1\n\n"
                                "Het heeft %2 regels; er zijn er minstens %3 nodig.")
                     .arg(path)
                     .arg(lines.size())
                     .arg(LinesUsed);
        return false;
    }
    for (int i = 0; i < LinesUsed; ++i) {
        const int fields = lines.at(i).count(QLatin1Char('|')) + 1;
        if (fields < fieldsNeeded(level)) {
            *error = QStringLiteral("Fout in het bestand met de paren:\n%1\n\n"
                                    "Regel %2 heeft %3 velden; voor %4 zijn er minstens %5 nodig.")
                         .arg(path)
                         .arg(i + 1)
                         .arg(fields)
                         .arg(levelName(level))
                         .arg(fieldsNeeded(level));
            return false;
        }
    }
    m_lines = lines.mid(0, LinesUsed);
    return true;
}

PairsFile::Pair PairsFile::pair(int lineNumber) const
{
    const QStringList fields = m_lines.at(lineNumber - 1).split(QLatin1Char('|'));
    // At level 2, A takes fields 2 and 6 and B fields 3 and 7.
    const int base = m_level == 1 ? 0 : 2;
    return {{fields.at(base), fields.at(base + 4)}, {fields.at(base + 1), fields.at(base + 5)}};
}
