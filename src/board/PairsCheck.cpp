/*
 * Tests a pairs file field by field and gathers what is wrong instead of stopping at the first
 * fault. run() loads the file and walks its lines for both levels, handing pictures to
 * checkPicture() and names to checkName(); these report through add(), which notes the levels a
 * problem spoils. serves() then reads that list for one level. Call run() first and go on only
 * when it returns true: after a failed load the list is empty, and serves() would answer true.
 */
#include "board/PairsCheck.h"
#include "board/NameLabel.h"
#include "board/PairsReader.h"
#include "toolkit/Directories.h"
#include "toolkit/Picture.h"

#include <QFileInfo>

using toolkit::Directories;
using toolkit::Picture;

QString PairsCheck::Problem::describe() const
{
    if (line == 0)
        return text;
    if (field < 0)
        return QStringLiteral("regel %1: %2").arg(line).arg(text);
    return QStringLiteral("regel %1, veld %2: %3").arg(line).arg(field).arg(text);
}

// True means that the file could be read, not that it is good: the problems found are in
// problems().
bool PairsCheck::run(const QString &pairsFile, QString *error)
{
    m_pairsFile = pairsFile;
    m_problems.clear();
    spel::PairsFile file;
    if (!loadPairs(pairsFile, &file, error))
        return false;

    if (file.lineCount() < spel::PairsFile::LinesUsed) {
        add(0, -1,
            QStringLiteral("het bestand heeft %1 regels; er zijn er minstens %2 nodig")
                .arg(file.lineCount())
                .arg(spel::PairsFile::LinesUsed),
            0);
    }
    // Lines past LinesUsed are not looked at, and a file that is too short is still checked as far
    // as it goes.
    const int lines = qMin(file.lineCount(), int(spel::PairsFile::LinesUsed));
    for (int line = 1; line <= lines; ++line) {
        const QStringList fields = file.fields(line);
        for (int level = 1; level <= 2; ++level) {
            if (fields.size() < spel::PairsFile::fieldsNeeded(level)) {
                // Too few for level 1 is too few for both: one report.
                add(line, -1,
                    QStringLiteral("%1 velden; voor %2 zijn er minstens %3 nodig")
                        .arg(fields.size())
                        .arg(spel::PairsFile::levelName(level))
                        .arg(spel::PairsFile::fieldsNeeded(level)),
                    level == 1 ? 0 : 2);
                break;
            }
            // Level 1 takes its pictures from fields 0 and 1 and its names from 4 and 5; level 2
            // takes 2 and 3, and 6 and 7. The count above must come first, since QList::at() may
            // not be called beyond the end.
            const int base = level == 1 ? 0 : 2;
            for (int member = 0; member < 2; ++member)
                checkPicture(line, base + member, fields.at(base + member), level);
            for (int member = 0; member < 2; ++member)
                checkName(line, base + 4 + member, fields.at(base + 4 + member), level);
        }
    }
    return true;
}

bool PairsCheck::serves(int level) const
{
    for (const Problem &p : m_problems) {
        if (level == 1 ? p.level1 : p.level2)
            return false;
    }
    return true;
}

void PairsCheck::checkPicture(int line, int field, const QString &literal, int level)
{
    if (literal.isEmpty()) {
        add(line, field, QStringLiteral("geen beeldje opgegeven"), level);
        return;
    }
    // A forgotten backslash is worth a hint, but it is added only when the picture isn't found.
    const QString hint = literal.startsWith(QLatin1Char('\\'))
                             ? QString()
                             : QStringLiteral(" (een beeldje begint met \\, zoals \\Beeld\\koe.svg)");
    const QString path = Directories::findPicture(m_pairsFile, literal);
    QString reason;
    if (!QFileInfo::exists(path)) {
        add(line, field,
            QStringLiteral("beeldje \"%1\" niet gevonden; gezocht: %2%3")
                .arg(literal, Directories::pictureCandidates(m_pairsFile, literal).join(QStringLiteral(", ")), hint),
            level);
        return;
    }
    // A file that exists can still fail to load; the loader's own reason then goes into the
    // report.
    if (Picture::load(path, &reason).isNull())
        add(line, field, QStringLiteral("beeldje \"%1\" is niet te gebruiken: %2: %3").arg(literal, path, reason),
            level);
}

void PairsCheck::checkName(int line, int field, const QString &name, int level)
{
    if (NameLabel::fits(name))
        return;
    add(line, field,
        QStringLiteral("de naam \"%1\" is te breed voor zijn vakje (%2 beeldpunten; er passen er %3)")
            .arg(name)
            .arg(NameLabel::textWidth(name))
            .arg(NameLabel::widthInPixels()),
        level);
}

// level 0: both levels.
void PairsCheck::add(int line, int field, const QString &text, int level)
{
    // The two flags are set by exclusion: level 1 gives true and false, level 2 false and true,
    // and level 0 excludes neither, so both are true.
    m_problems.append({line, field, text, level != 2, level != 1});
}
