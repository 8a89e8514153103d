/*
 * Keeps a theme's unsaved changes in a hidden folder beside the theme, reads such copies back, and
 * clears away what a killed Maker left in the themes folder. write lays down a copy and find hands
 * back the ones readCopy accepts; the two agree on the folder prefix and on the four lines of the
 * marker file. A theme folder's mark is a lock file: markNew takes it, and removeAbandonedThemes
 * takes it again to learn whether its holder still runs. removeAbandonedThemes goes by the names
 * of the copies on disk, so a copy that nobody has read yet already protects its theme.
 */
#include "maker/Recovery.h"
#include "maker/ThemeDocument.h"
#include "maker/ThemeFolders.h"
#include "pairs/Themes.h"
#include "spel/PairsFile.h"
#include "spel/TextLines.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLockFile>

namespace maker::recovery {

namespace {
const QString CopyPrefix = QStringLiteral(".herstel-");
const QString ReplacedPrefix = QStringLiteral(".vervangen-");
const QString Marker = QStringLiteral("herstel.txt");
const QString NewMark = QStringLiteral(".nieuw.lock");
constexpr qint64 MaxMarkerBytes = 4096;
// More than any teacher leaves; a folder stuffed with more is not looked at further.
constexpr int MaxCopies = 50;
// Counts the folders looked at in one pass, not the ones removed.
constexpr int MaxFolders = 5000;
constexpr int MaxPictures = 1000;

// The marker is four lines of key|value. readCopy splits each at its first '|', so "naam|a|b"
// gives the name "a|b" back whole.
QByteArray markerBytes(const ThemeDocument &document)
{
    QByteArray bytes;
    bytes += "map|" + QFileInfo(document.folder()).fileName().toUtf8() + '\n';
    bytes += QByteArray("bewaard|") + (document.isNew() ? "nee" : "ja") + '\n';
    bytes += "naam|" + document.name().toUtf8() + '\n';
    bytes += "beeld|" + document.picture().toUtf8() + '\n';
    return bytes;
}

// Entries of a directory, hidden ones too, one by one: a folder stuffed with
// files costs no more than limit of them. False when there are more.
bool entriesOf(const QString &folder, int limit, QFileInfoList *entries)
{
    // Not recursive. System brings in broken links and special files too, so the callers see them
    // and can refuse the folder.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        // Tested before the next entry is taken, so exactly limit entries still pass: with limit
        // 4, a folder of four gives true and a fifth entry gives false.
        if (entries->size() == limit)
            return false;
        it.next();
        *entries << it.fileInfo();
    }
    return true;
}

// An empty allowed list accepts any file name. A folder with more than MaxPictures entries is
// answered false, so it counts as holding something foreign and is kept.
bool onlyFiles(const QString &folder, const QStringList &allowed = {})
{
    QFileInfoList entries;
    if (!entriesOf(folder, MaxPictures, &entries))
        return false;
    for (const QFileInfo &entry : std::as_const(entries)) {
        // isFile follows a link to its target, hence the separate link test.
        if (entry.isSymLink() || !entry.isFile() || (!allowed.isEmpty() && !allowed.contains(entry.fileName())))
            return false;
    }
    return true;
}

// isDir is also true for a link to a folder; removing through one would reach files elsewhere.
bool isRealFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
}

// copy is filled in only after the last check, so a false leaves it as it was.
bool readCopy(const QFileInfo &entry, const QString &themesFolder, Copy *copy, QString *problem)
{
    if (entry.isSymLink() || !entry.isDir()) {
        *problem = QStringLiteral("geen map");
        return false;
    }
    // ".herstel-dieren" gives "dieren".
    const QString folderName = entry.fileName().mid(CopyPrefix.size());
    QByteArray bytes;
    if (!toolkit::readDataFile(entry.filePath() + QLatin1Char('/') + Marker, MaxMarkerBytes, &bytes, problem))
        return false;
    QStringList lines;
    if (!spel::firstTextLines(bytes, 4, int(MaxMarkerBytes), &lines, problem))
        return false;
    QMap<QString, QString> values;
    // A repeated key keeps its last value. A missing one reads as an empty string, which the
    // checks below refuse for "map" and "bewaard".
    for (const QString &line : std::as_const(lines))
        values.insert(line.section(QLatin1Char('|'), 0, 0), line.section(QLatin1Char('|'), 1));
    const QString saved = values.value(QStringLiteral("bewaard"));
    // The marker must name the same folder as the hidden folder's own name does, so a copy that
    // was renamed by hand is refused. The name becomes part of copy->folder, so it must also be a
    // valid folder name.
    if (values.value(QStringLiteral("map")) != folderName || !pairs::Themes::isFolderName(folderName)
        || (saved != QLatin1String("ja") && saved != QLatin1String("nee"))) {
        *problem = QStringLiteral("%1 hoort bij geen thema").arg(Marker);
        return false;
    }
    const QString pairs = entry.filePath() + QStringLiteral("/Data/plonkies.txt");
    spel::PairsFile file;
    QString reason;
    if (!toolkit::readDataFile(pairs, spel::PairsFile::BytesRead, &bytes, &reason, toolkit::SizeRule::ReadPrefix)
        || !file.load(bytes, &reason)) {
        *problem = spel::PairsFile::unreadable(pairs, reason);
        return false;
    }
    copy->path = entry.filePath();
    copy->folder = themesFolder + QLatin1Char('/') + folderName;
    copy->saved = saved == QLatin1String("ja");
    copy->name = ThemeDocument::cleaned(values.value(QStringLiteral("naam")), true);
    copy->picture = ThemeDocument::cleaned(values.value(QStringLiteral("beeld")), false);
    copy->lines.clear();
    // Lines count from 1 in PairsFile and from 0 in the list. Extra lines and extra fields are cut
    // off, but a short line stays short: nothing is padded here.
    for (int line = 1; line <= qMin(file.lineCount(), int(ThemeDocument::Lines)); ++line)
        copy->lines << file.fields(line).mid(0, ThemeDocument::Fields);
    if (copy->name.isEmpty())
        copy->name = folderName;
    return true;
}

// A link is removed itself and its target left alone. A failure is not reported, so the entry is
// simply found again next time.
void removePath(const QFileInfo &entry, const QString &themesFolder)
{
    if (entry.isSymLink() || !entry.isDir())
        QFile::remove(entry.filePath());
    else
        toolkit::removeFolderInside(entry.filePath(), themesFolder, nullptr);
}
} // namespace

bool write(const ThemeDocument &document, QString *error)
{
    const QString folder = document.folder();
    const QString themes = QFileInfo(folder).absolutePath();
    const QString name = QFileInfo(folder).fileName();
    // A copy is put beside the theme, so this must hold before anything is written there.
    if (!themeFolders::isOwn(folder) || !pairs::Themes::isFolderName(name)) {
        *error = QStringLiteral("Dit thema hoort bij het spel.");
        return false;
    }
    const QString copy = themes + QLatin1Char('/') + CopyPrefix + name;
    // Anything but a real folder in the copy's place is cleared away first, or the files would
    // land behind a link. A link is asked about separately because exists() is false for a broken
    // one. An older copy's folder stays and is written over.
    if (QFileInfo(copy).isSymLink() || (QFileInfo::exists(copy) && !QFileInfo(copy).isDir()))
        QFile::remove(copy);
    if (!toolkit::makeFolder(copy, error))
        return false;
    // herstel.txt last, where the files can't be swapped in at once: a copy
    // without it is broken, and removed at the next start.
    return toolkit::writeFilesTogether(copy,
                                       {{QStringLiteral("thema.txt"), document.themeInfoBytes()},
                                        {QStringLiteral("Data/plonkies.txt"), document.pairsBytes()},
                                        {Marker, markerBytes(document)}},
                                       error);
}

QList<Copy> find(const QString &themesFolder)
{
    QList<Copy> copies;
    // Links and plain files with the prefix are listed as well; readCopy refuses them, and so they
    // are removed too.
    const QFileInfoList entries = QDir(themesFolder)
                                      .entryInfoList({CopyPrefix + QLatin1Char('*')},
                                                     QDir::AllEntries | QDir::Hidden | QDir::System
                                                         | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    // The limit counts copies that read well. A broken one is removed without using up a place.
    for (const QFileInfo &entry : entries) {
        // The rest waits for a later start.
        if (copies.size() == MaxCopies)
            break;
        Copy copy;
        QString problem;
        if (readCopy(entry, themesFolder, &copy, &problem)) {
            copies << copy;
            continue;
        }
        // Percent encoding keeps a line break or odd byte in a folder name from spoiling the log
        // line.
        qCWarning(lcData).noquote() << "Recovery copy" << entry.filePath().toUtf8().toPercentEncoding("/ ")
                                    << "removed:" << problem;
        removePath(entry, themesFolder);
    }
    return copies;
}

void remove(const Copy &copy)
{
    toolkit::removeFolderInside(copy.path, QFileInfo(copy.path).absolutePath(), nullptr);
}

QString newMark(const QString &folder)
{
    return folder + QLatin1Char('/') + NewMark;
}

// Unlocking or destroying the lock deletes its file, so the caller must hold on to it for as long
// as the mark is to stay. A killed Maker deletes nothing, and the file left behind is what
// removeAbandonedThemes looks for.
std::unique_ptr<QLockFile> markNew(const QString &folder)
{
    auto lock = std::make_unique<QLockFile>(newMark(folder));
    // Stale only when its Maker is gone (or the computer restarted), never by age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return {};
    return lock;
}

void removeAbandonedThemes(const QString &themesFolder)
{
    QSet<QString> named;
    const QStringList copies =
        QDir(themesFolder).entryList({CopyPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &copy : copies)
        named.insert(copy.mid(CopyPrefix.size()));
    // Hidden folders are not listed here, so recovery copies and replaced themes are passed over.
    QDirIterator it(themesFolder, QDir::Dirs | QDir::NoDotAndDotDot);
    for (int seen = 0; it.hasNext() && seen < MaxFolders; ++seen) {
        const QString folder = it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || named.contains(info.fileName()) || !QFileInfo(newMark(folder)).isFile())
            continue;
        QFileInfoList entries;
        // A folder fit for removal holds at most three entries: Beeld, Data and the mark. Any
        // fourth has another name and fails below, so reading more would change nothing.
        if (!entriesOf(folder, 4, &entries))
            continue;
        // Only what the Maker puts into a new theme's folder before its first
        // save: her pictures, her pronunciations and the mark.
        bool made = true;
        // One entry that doesn't fit keeps the whole folder. Data/plonkies.txt, for example, is
        // not in the allowed list, so a theme that has its pairs on disk is never taken for an
        // abandoned one.
        for (const QFileInfo &entry : std::as_const(entries)) {
            const QString name = entry.fileName();
            if (name == NewMark)
                made = made && entry.isFile() && !entry.isSymLink();
            else if (name == QLatin1String("Beeld"))
                made = made && isRealFolder(entry.filePath()) && onlyFiles(entry.filePath());
            else if (name == QLatin1String("Data"))
                made = made && isRealFolder(entry.filePath())
                       && onlyFiles(entry.filePath(), {QStringLiteral("Uitspraak.txt")});
            else
                made = false;
        }
        if (!made)
            continue;
        // A running Maker holds its new theme's mark; taken, it is let go of
        // last, so the folder stays marked until it is empty.
        const std::unique_ptr<QLockFile> mark = markNew(folder);
        // Empty when another Maker holds the mark, or when the lock can't be made. Either way the
        // folder is left alone.
        if (!mark)
            continue;
        qCInfo(lcData).noquote() << "Never saved theme folder" << folder.toUtf8().toPercentEncoding("/ ") << "removed";
        for (const QString &part : {QStringLiteral("/Beeld"), QStringLiteral("/Data")}) {
            // Looked at again, because the entry may have been swapped for a link since the check
            // above.
            if (isRealFolder(folder + part))
                toolkit::removeFolderInside(folder + part, themesFolder, nullptr);
        }
        // This deletes the mark's file, which would otherwise keep rmdir from working.
        mark->unlock();
        // Only when nothing else came in meanwhile.
        QDir(themesFolder).rmdir(info.fileName());
    }
}

// There are three outcomes. A theme whose pairs load makes the old one superfluous, a missing
// theme gets the old one back, and a theme that is there but doesn't load leaves both folders
// untouched for a person to sort out.
void settleInterruptedReplacements(const QString &themesFolder)
{
    const QFileInfoList entries = QDir(themesFolder)
                                      .entryInfoList({ReplacedPrefix + QLatin1Char('*')},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName().mid(ReplacedPrefix.size());
        // The rest of the name becomes a path in the themes folder, so it must be a valid folder
        // name.
        if (entry.isSymLink() || !pairs::Themes::isFolderName(name))
            continue;
        const QString theme = themesFolder + QLatin1Char('/') + name;
        const QString pairs = theme + QStringLiteral("/Data/plonkies.txt");
        QByteArray bytes;
        QString reason;
        spel::PairsFile file;
        if (isRealFolder(theme)
            && toolkit::readDataFile(pairs, spel::PairsFile::BytesRead, &bytes, &reason, toolkit::SizeRule::ReadPrefix)
            && file.load(bytes, &reason)) {
            // The import took the theme's place: what it replaced goes, as the import meant.
            toolkit::removeFolderInside(entry.filePath(), themesFolder, nullptr);
        } else if (!QFileInfo::exists(theme) && !QFileInfo(theme).isSymLink()) {
            // Killed between moving the old theme aside and the new one in: the old one comes back.
            QDir().rename(entry.filePath(), theme);
        }
    }
}

} // namespace maker::recovery
