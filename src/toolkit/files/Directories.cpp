/*
 * Builds paths to the program's data from a base directory and a literal that brings its own
 * leading separator. Data files are looked for in the current directory and then the program's;
 * pictures are looked for beside the pairs file's folder before the program's directory.
 */
#include "toolkit/files/Directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace toolkit {

namespace {
QString &programDirectoryOverride()
{
    static QString directory;
    return directory;
}

} // namespace

QString Directories::programDirectory()
{
    // The override is tested on each call, so it also wins after a directory has been detected,
    // and setting it to an empty string brings detection back.
    if (!programDirectoryOverride().isEmpty())
        return programDirectoryOverride();
    // Detected once and kept for the rest of the run; the application object must exist by the
    // first call.
    static const QString found = [] {
        const QString executableDir = QCoreApplication::applicationDirPath();
        const QString installed = QDir::cleanPath(executableDir + "/../share/plonkies");
        // A Data folder beside the executable takes precedence over the installed share directory.
        if (!QFileInfo::exists(executableDir + "/Data") && QFileInfo::exists(installed + "/Data"))
            return installed;
        return executableDir;
    }();
    return found;
}

void Directories::setProgramDirectory(const QString &directory)
{
    QString d = directory;
    // Trailing slashes go because the literal supplies the separator; a lone "/" is kept.
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    programDirectoryOverride() = d;
}

QString Directories::currentDirectory()
{
    QString d = QDir::currentPath();
    if (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    return d;
}

QString Directories::join(const QString &directory, const QString &literal)
{
    QString path = directory + literal;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QString Directories::programPath(const QString &literal)
{
    return join(programDirectory(), literal);
}

QString Directories::currentPath(const QString &literal)
{
    // At the root the current directory is "/", which a literal's own leading
    // separator then doubles; harmless for the file system.
    return join(currentDirectory(), literal);
}

QString Directories::findDataFile(const QString &literal)
{
    const QString here = currentPath(literal);
    if (QFileInfo::exists(here))
        return here;
    // Returned without a check, so the caller may get a path that doesn't exist.
    return programPath(literal);
}

QStringList Directories::pictureCandidates(const QString &pairsFile, const QString &literal)
{
    const QString dataFolder = QFileInfo(pairsFile).absolutePath();
    // One level above the pairs file's folder: /sets/a/Data/pairs.txt gives /sets/a, and the
    // literal \Pictures\cat.svg then becomes /sets/a/Pictures/cat.svg.
    QString set = QFileInfo(dataFolder).absolutePath();
    if (set.size() > 1 && set.endsWith(QLatin1Char('/')))
        set.chop(1);
    QStringList candidates{join(set, literal)};
    const QString shipped = programPath(literal);
    // When the set is the program's own directory both paths agree, and the list holds one entry.
    if (QFileInfo(shipped).absoluteFilePath() != QFileInfo(candidates.first()).absoluteFilePath())
        candidates << shipped;
    return candidates;
}

QString Directories::findPicture(const QString &pairsFile, const QString &literal)
{
    const QStringList candidates = pictureCandidates(pairsFile, literal);
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // With no match the last candidate still gives the caller a path to name in an error; the list
    // is never empty.
    return candidates.last();
}

} // namespace toolkit
