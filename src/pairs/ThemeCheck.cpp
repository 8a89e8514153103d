#include "pairs/ThemeCheck.h"
#include "spel/PairsFile.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace toolkit;

namespace pairs {

namespace {

struct Cached
{
    QDateTime pairsTime;
    QDateTime pictureFolderTime;
    ThemeCheck check;
};

// Themes::list gives at most a few thousand themes; past that the cache
// starts again rather than grow.
constexpr int MaxCached = 4096;
int readCount = 0;

QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> entries;
    return entries;
}

// The first picture of the lines at the level that is not on the disk, as
// the game tells it when it deals that card; empty when all are there.
// Pictures found before (the other level names many again) are not looked
// up twice, and the theme's own folder, where they nearly always are, first.
QString missingPicture(const spel::PairsFile &file, const QString &pairsFile, int level, QSet<QString> *found)
{
    const QString themeFolder = QFileInfo(QFileInfo(pairsFile).absolutePath()).absolutePath();
    for (int line = 1; line <= spel::PairsFile::LinesUsed; ++line) {
        const spel::PairsFile::Pair pair = file.pair(line);
        for (const QString &literal : {pair.a.picture, pair.b.picture}) {
            if (found->contains(literal))
                continue;
            QString problem;
            if (literal.trimmed().isEmpty()) {
                problem = QStringLiteral("het veld voor de afbeelding is leeg");
            } else if (QFileInfo::exists(Directories::join(themeFolder, literal))
                       || QFileInfo::exists(Directories::findPicture(pairsFile, literal))) {
                found->insert(literal);
                continue;
            } else {
                problem = QStringLiteral("beeldje \"%1\" niet gevonden; gezocht: %2")
                              .arg(literal,
                                   Directories::pictureCandidates(pairsFile, literal).join(QStringLiteral(", ")));
            }
            return QStringLiteral("Plonkies kan een afbeelding uit het bestand met de paren niet laden.\n\n"
                                  "Bestand met de paren: %1\nRegel %2, niveau %3: %4")
                .arg(pairsFile)
                .arg(line)
                .arg(level)
                .arg(problem);
        }
    }
    return {};
}

ThemeCheck checkNow(const QString &pairsFile)
{
    ++readCount;
    ThemeCheck check;
    QByteArray bytes;
    QString reason;
    if (!readDataFile(pairsFile, spel::PairsFile::BytesRead, &bytes, &reason, SizeRule::ReadPrefix)) {
        check.verdict = ThemeCheck::Verdict::Broken;
        check.problem = spel::PairsFile::unreadable(pairsFile, reason);
        return check;
    }
    spel::PairsFile files[2];
    QString errors[2];
    bool serves[2];
    for (int level = 1; level <= 2; ++level)
        serves[level - 1] = files[level - 1].read(bytes, pairsFile, level, &errors[level - 1]);
    if (!serves[0] && !serves[1]) {
        check.verdict = ThemeCheck::Verdict::Broken;
        check.problem = errors[0];
        return check;
    }
    // A card that can't be shown is a fault at either level: the game deals
    // on without it.
    QSet<QString> found;
    for (int level = 1; level <= 2; ++level) {
        const QString missing = serves[level - 1] ? missingPicture(files[level - 1], pairsFile, level, &found)
                                                  : QString();
        if (!missing.isEmpty()) {
            check.verdict = ThemeCheck::Verdict::Broken;
            check.problem = missing;
            return check;
        }
    }
    // Chosen at the other level, the game plays it at this one and says so.
    if (!serves[0] || !serves[1]) {
        check.verdict = ThemeCheck::Verdict::OneLevel;
        check.level = serves[0] ? 1 : 2;
        check.problem = errors[serves[0] ? 1 : 0]
                        + QStringLiteral("\n\nOp %1 is het thema wel te spelen.")
                              .arg(spel::PairsFile::levelName(check.level));
    }
    return check;
}

} // namespace

ThemeCheck ThemeCheck::of(const QString &pairsFile)
{
    // The pictures of a theme lie in its Beeld folder, beside Data/.
    const QString pictureFolder = QFileInfo(QFileInfo(pairsFile).absolutePath()).absolutePath()
                                  + QStringLiteral("/Beeld");
    const QDateTime pairsTime = QFileInfo(pairsFile).lastModified();
    const QDateTime pictureFolderTime = QFileInfo(pictureFolder).lastModified();
    QHash<QString, Cached> &entries = cache();
    const auto found = entries.constFind(pairsFile);
    if (found != entries.cend() && found->pairsTime == pairsTime && found->pictureFolderTime == pictureFolderTime)
        return found->check;
    if (entries.size() >= MaxCached)
        entries.clear();
    Cached fresh{pairsTime, pictureFolderTime, checkNow(pairsFile)};
    entries.insert(pairsFile, fresh);
    return fresh.check;
}

int ThemeCheck::filesRead()
{
    return readCount;
}

} // namespace pairs
