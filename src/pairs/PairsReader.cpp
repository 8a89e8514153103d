/*
 * Reads a pairs file's first bytes for the parser, and turns a picture field of such a file into a
 * loaded picture. Both readers share one prefix read and differ in what follows: readPairs has the
 * lines judged for a level, loadPairs only takes them in. The picture loader works apart from
 * them, on the file's path and the field's text.
 */
#include "pairs/PairsReader.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/SafeFile.h"

#include <QFileInfo>

namespace pairs {

namespace {
bool readPrefix(const QString &path, QByteArray *bytes, QString *reason)
{
    return toolkit::readDataFile(path, spel::PairsFile::BytesRead, bytes, reason, toolkit::SizeRule::ReadPrefix);
}
} // namespace

bool readPairs(const QString &path, int level, spel::PairsFile *file, QString *error)
{
    QByteArray bytes;
    QString reason;
    // Resets *file so no lines of an earlier read linger; the fresh object must be told the level
    // again.
    if (!readPrefix(path, &bytes, &reason)) {
        *file = spel::PairsFile();
        file->setLevel(level);
        *error = spel::PairsFile::unreadable(path, reason);
        return false;
    }
    return file->read(bytes, path, level, error);
}

bool loadPairs(const QString &path, spel::PairsFile *file, QString *error)
{
    QByteArray bytes;
    // The reason is passed on bare here, where readPairs wraps it with the path.
    if (!readPrefix(path, &bytes, error)) {
        *file = spel::PairsFile();
        return false;
    }
    return file->load(bytes, error);
}

toolkit::Picture loadPairsPicture(const QString &pairsFile, const QString &literal, QString *path, QString *problem,
                                  QSize shownAt)
{
    using toolkit::Directories;
    *path = Directories::findPicture(pairsFile, literal);
    // A field of only spaces counts as empty too.
    if (literal.trimmed().isEmpty()) {
        *problem = QStringLiteral("het veld voor de afbeelding is leeg");
        return {};
    }
    // Beeld\koe.svg gets the hint, \Beeld\koe.svg only the places searched.
    if (!QFileInfo::exists(*path)) {
        // The usual slip in a teacher's own file: the path without its leading backslash.
        const QString hint = literal.startsWith(QLatin1Char('\\'))
                                 ? QString()
                                 : QStringLiteral(" (een beeldje begint met \\, zoals \\Beeld\\koe.svg)");
        *problem = QStringLiteral("beeldje \"%1\" niet gevonden; gezocht: %2%3")
                       .arg(literal, Directories::pictureCandidates(pairsFile, literal).join(QStringLiteral(", ")),
                            hint);
        return {};
    }
    QString reason;
    const toolkit::Picture picture = toolkit::Picture::load(*path, &reason, shownAt);
    // *problem is written only on failure, so test the picture, not a reused string.
    if (picture.isNull())
        *problem = QStringLiteral("beeldje \"%1\" is niet te gebruiken: %2: %3").arg(literal, *path, reason);
    return picture;
}

} // namespace pairs
