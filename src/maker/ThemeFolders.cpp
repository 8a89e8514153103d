/*
 * Finds, makes, copies, renames and removes the folders that themes live in. A new folder's path
 * comes from freeFolder(), which turns the theme's name into a plain folder name under the user's
 * folder and numbers it when that name is taken. duplicate() starts with makeFolder(), fills the
 * new folder from the source and removes it again when a step fails. rename() and remove() first
 * ask isOwn() and refuse a theme outside the user's folder. Failure comes back as false or an
 * empty string, with the reason in error.
 */
#include "maker/ThemeFolders.h"
#include "maker/ThemeDocument.h"
#include "pairs/Themes.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace maker::themeFolders {

namespace {
QString folderName(const QString &name)
{
    QString folder;
    // Decomposition splits an accented letter into its base letter and a separate mark; the mark
    // matches neither branch and drops out, so "Één dag!" becomes "een-dag".
    for (const QChar c : name.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            folder += c;
        else if (c.isSpace() || c == QLatin1Char('-'))
            folder += QLatin1Char('-');
    }
    // One pass is not enough: "a - b" gives "a---b", which the first replace turns into "a--b" and
    // the second into "a-b".
    while (folder.contains(QStringLiteral("--")))
        folder.replace(QStringLiteral("--"), QStringLiteral("-"));
    // Dashes are single by now, so one check at each end will do. The cut to 40 characters can
    // itself leave a dash last, which is why the end is checked after it.
    folder = folder.mid(folder.startsWith(QLatin1Char('-')) ? 1 : 0).left(40);
    if (folder.endsWith(QLatin1Char('-')))
        folder.chop(1);
    // A name without a usable character, such as "!?", still needs a folder.
    return folder.isEmpty() ? QStringLiteral("thema") : folder;
}

// A picture literal that stays inside the theme's folder.
bool inside(const QString &literal)
{
    return literal.startsWith(QLatin1Char('\\')) && !literal.contains(QStringLiteral(".."));
}
} // namespace

bool isOwn(const QString &folder)
{
    const QString root = QFileInfo(pairs::Themes::userFolder()).absoluteFilePath();
    // The added slash keeps out a sibling whose name merely begins like the root, and the root
    // itself: neither counts as an own theme.
    return QFileInfo(folder).absoluteFilePath().startsWith(root + QLatin1Char('/'));
}

QList<ThemeEntry> list(QStringList *notes)
{
    QList<ThemeEntry> entries;
    for (const pairs::Theme &theme : pairs::Themes::list(notes)) {
        ThemeEntry entry;
        entry.id = theme.id;
        entry.name = theme.name;
        // The folder holds Data/, which holds the pairs file.
        entry.folder = QFileInfo(QFileInfo(theme.pairsFile).absolutePath()).absolutePath();
        entry.picture = theme.picture;
        // The prefix in the id is not enough: the folder must also lie under the user's folder.
        entry.own = theme.id.startsWith(QLatin1String("mijn/")) && isOwn(entry.folder);
        entries << entry;
    }
    return entries;
}

namespace {
QString freeFolder(const QString &name)
{
    const QString root = pairs::Themes::userFolder();
    const QString base = folderName(name);
    QString folder = root + QLatin1Char('/') + base;
    // Counting starts at 2, so a second "dieren" becomes "dieren-2" and a third "dieren-3". The
    // number comes after the cut to 40 characters and may make the name longer than that.
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = root + QStringLiteral("/%1-%2").arg(base).arg(n);
    return folder;
}
} // namespace

bool nameFolderAfterTheme(ThemeDocument *document, QString *error)
{
    const QString folder = document->folder();
    // Nothing to do counts as success: a theme saved before keeps its folder, and so does one
    // whose folder already has the right name.
    if (!document->isNew() || !isOwn(folder) || QFileInfo(folder).fileName() == folderName(document->name()))
        return true;
    const QString renamed = freeFolder(document->name());
    if (!toolkit::renameFolder(folder, renamed, error))
        return false;
    // The document follows only once the folder has really moved; after a failed rename it still
    // points at the old one.
    document->moveTo(renamed);
    return true;
}

QString makeFolder(const QString &name, QString *error)
{
    const QString folder = freeFolder(name);
    if (!toolkit::makeFolder(folder, error))
        return {};
    return folder;
}

QString duplicate(const QString &folder, const QString &newName, QString *error)
{
    ThemeDocument source;
    if (!source.open(folder, true, error))
        return {};
    const QString target = makeFolder(newName, error);
    if (target.isEmpty())
        return {};
    // The fields before NameOffset name pictures; together with the theme's own picture they are
    // all that has to be copied from the pairs.
    QStringList literals{source.picture()};
    for (int line = 1; line <= ThemeDocument::Lines; ++line) {
        for (int field = 0; field < ThemeDocument::NameOffset; ++field)
            literals << source.field(line, field);
    }
    QSet<QString> copied;
    bool ok = true;
    for (const QString &literal : std::as_const(literals)) {
        // A picture named in several fields is copied once. Literals that do not stay inside the
        // theme's folder are passed over, and the copy keeps them as they are.
        if (literal.isEmpty() || !inside(literal) || copied.contains(literal))
            continue;
        copied.insert(literal);
        const QString from = source.picturePath(literal);
        // A picture the source lacks stays missing in the copy: the checks show it.
        if (!toolkit::isOrdinaryFile(from))
            continue;
        const qint64 limit = from.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ? toolkit::limits::SvgPicture
                                                                                       : toolkit::limits::BitmapPicture;
        // After the first failure ok stops further copying, here and in the steps below, so error
        // keeps the reason of the step that failed.
        ok = ok && toolkit::copyDataFile(from, toolkit::Directories::join(target, literal), limit, error);
    }
    // The pictures' licences and the theme's own pronunciations go along.
    const QStringList extras = QDir(folder + QStringLiteral("/Beeld"))
                                   .entryList({QStringLiteral("*.txt")}, QDir::Files);
    for (const QString &extra : extras) {
        ok = ok
             && toolkit::copyDataFile(folder + QStringLiteral("/Beeld/") + extra,
                                      target + QStringLiteral("/Beeld/") + extra, toolkit::limits::TextFile, error);
    }
    const QString pronunciation = folder + QStringLiteral("/Data/Uitspraak.txt");
    // The pronunciation file is optional: a theme without one is still copied in full.
    if (ok && toolkit::isOrdinaryFile(pronunciation))
        ok = toolkit::copyDataFile(pronunciation, target + QStringLiteral("/Data/Uitspraak.txt"),
                                   toolkit::limits::TextFile, error);
    // And the teacher's recordings of the names.
    const QStringList recordings = QDir(folder + QStringLiteral("/Stem")).entryList(QDir::Files);
    for (const QString &recording : recordings) {
        if (ok && toolkit::voicerecording::isRecordingFile(recording))
            ok = toolkit::copyDataFile(folder + QStringLiteral("/Stem/") + recording,
                                       target + QStringLiteral("/Stem/") + recording,
                                       toolkit::voicerecording::MaxFileBytes, error);
    }
    if (ok) {
        // The opened source itself becomes the copy: given the new folder and name, it is saved
        // there. This waits until the pictures are copied, because picturePath() above has to find
        // them from the old folder.
        source.relocate(target, newName);
        ok = source.save(error);
    }
    if (!ok) {
        // No half-filled theme stays behind. The null keeps the clean-up from touching error,
        // which already holds the reason for the failure.
        toolkit::removeFolderInside(target, pairs::Themes::userFolder(), nullptr);
        return {};
    }
    return target;
}

bool rename(const QString &folder, const QString &newName, QString *error)
{
    if (!isOwn(folder)) {
        *error = QStringLiteral("Dit thema hoort bij het spel. Maak een kopie om het te veranderen.");
        return false;
    }
    ThemeDocument document;
    if (!document.open(folder, false, error))
        return false;
    // Checked after cleaning, so a name of which nothing remains is refused as well.
    const QString name = ThemeDocument::cleaned(newName, true);
    if (name.isEmpty()) {
        *error = QStringLiteral("Geef het thema een naam.");
        return false;
    }
    document.takeSavedName(name);
    // Only thema.txt is written, and atomically, so a failed write does not leave half a file; the
    // pairs file is not touched.
    return toolkit::writeFileAtomically(folder + QStringLiteral("/thema.txt"), document.themeInfoBytes(), error);
}

bool remove(const QString &folder, QString *error)
{
    if (!isOwn(folder)) {
        *error = QStringLiteral("Alleen een eigen thema kan worden verwijderd.");
        return false;
    }
    // The user's folder is passed along as the boundary within which the removal must stay.
    return toolkit::removeFolderInside(folder, pairs::Themes::userFolder(), error);
}

} // namespace maker::themeFolders
