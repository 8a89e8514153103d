/*
 * Packs a theme's folder into a zip and turns a zip back into a new theme folder. exportTheme
 * builds the zip in memory and writes it in one go. importTheme judges the entry names before it
 * writes anything, unpacks into a hidden locked folder, checks the result there and then renames
 * it into place, so a failed import leaves no visible theme. The two folder functions go through a
 * temporary zip, so a copied folder meets the same checks as a zip. removeUnfinishedImports uses
 * the locks to tell a dead Maker's hidden folders from one still at work.
 */
#include "maker/ThemeArchive.h"
#include "maker/PictureImport.h"
#include "spel/Bibliotheek.h"
#include "spel/PairsFile.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace maker {

namespace {

// These serve both as names in the zip and as paths below the theme's folder.
const QString PairsEntry = QStringLiteral("Data/plonkies.txt");
const QString SpeechEntry = QStringLiteral("Data/Uitspraak.txt");
const QString InfoEntry = QStringLiteral("thema.txt");

// No slash or backslash may occur, so a picture in a folder below Beeld/ is not accepted. The
// extension counts in capitals as well.
bool isPictureName(const QString &name)
{
    static const QRegularExpression picture(QStringLiteral("^[^/\\\\]+\\.(svg|png|jpg|jpeg|gif)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return picture.match(name).hasMatch();
}

// Beeld/ holds pictures and the licence or readme texts that come with them.
bool isBeeldName(const QString &name)
{
    // Must begin with a letter or digit, which keeps out hidden files such as ".notes.txt".
    static const QRegularExpression text(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*\\.txt$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return isPictureName(name) || text.match(name).hasMatch();
}

// Stem/ holds the teacher's recordings, named after the cards' names.
bool isStemName(const QString &name)
{
    // Takes the name with its folder, unlike isBeeldName; mid(5) cuts off "Stem/".
    return name.startsWith(QLatin1String("Stem/")) && toolkit::voicerecording::isRecordingFile(name.mid(5));
}

// The most an entry may hold, as the safe reader allows for its kind.
qint64 limitFor(const QString &entry)
{
    // The order matters little for valid names, but the last line catches all the rest: whatever
    // is no recording, svg or text gets the limit for bitmaps.
    if (isStemName(entry))
        return toolkit::voicerecording::MaxFileBytes;
    if (entry.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return toolkit::limits::SvgPicture;
    if (entry.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        return toolkit::limits::TextFile;
    return toolkit::limits::BitmapPicture;
}

// zip_discard frees the archive without writing. That suits reading, and for a zip being made it
// throws away the unfinished work. After a successful zip_close the archive is already freed, so
// the pointer must be released first.
struct ZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

// zip_open gives a bare number, and libzip's text for it belongs to the error object; it is copied
// into a QString before the object is cleared.
QString zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

bool exportTheme(const QString &themeFolder, const QString &zipFile, QString *error)
{
    const QDir theme(themeFolder);
    // The pairs and the theme's info are listed whether they exist or not, so a theme lacking one
    // fails at reading. The pronunciations are optional.
    QStringList entries{PairsEntry, InfoEntry};
    if (QFileInfo::exists(theme.filePath(SpeechEntry)))
        entries << SpeechEntry;
    const QStringList pictures = QDir(theme.filePath(QStringLiteral("Beeld"))).entryList(QDir::Files, QDir::Name);
    // Other files in Beeld/ are left out without a word, since importTheme would refuse the whole
    // zip over them.
    for (const QString &name : pictures) {
        if (isBeeldName(name))
            entries << QStringLiteral("Beeld/") + name;
    }
    const QStringList recordings = QDir(theme.filePath(QStringLiteral("Stem"))).entryList(QDir::Files, QDir::Name);
    for (const QString &name : recordings) {
        if (isStemName(QStringLiteral("Stem/") + name))
            entries << QStringLiteral("Stem/") + name;
    }
    // These must live until zip_close. libzip gets pointers to the bytes, not copies, and reads
    // them only when it writes the archive.
    QList<QByteArray> contents;
    qint64 total = 0;
    for (const QString &entry : std::as_const(entries)) {
        QByteArray bytes;
        QString reason;
        if (!toolkit::readDataFile(theme.filePath(entry), limitFor(entry), &bytes, &reason)) {
            *error = QStringLiteral("Het thema kan niet ingepakt worden: %1 (%2).").arg(entry, reason);
            return false;
        }
        total += bytes.size();
        contents << bytes;
    }
    // The same bounds importTheme applies, so a theme that passes here is not refused later for
    // its size or number of files.
    if (total > MaxThemeBytes || entries.size() > MaxThemeEntries) {
        *error = QStringLiteral("Het thema is te groot om in te pakken.");
        return false;
    }

    zip_error_t zerror;
    zip_error_init(&zerror);
    // An empty source in memory, which libzip fills when the archive is closed.
    zip_source_t *memory = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    Zip archive(memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &zerror) : nullptr);
    if (!archive) {
        // The archive takes over the source only when opening succeeds; after a failure it is
        // still ours to free.
        if (memory)
            zip_source_free(memory);
        *error = QStringLiteral("Het thema kan niet ingepakt worden (%1).")
                     .arg(QString::fromLocal8Bit(zip_error_strerror(&zerror)));
        zip_error_fini(&zerror);
        return false;
    }
    zip_error_fini(&zerror);
    // The source outlives zip_close, so the finished bytes can be read back.
    zip_source_keep(memory);
    bool ok = true;
    for (qsizetype i = 0; i < entries.size() && ok; ++i) {
        zip_source_t *source = zip_source_buffer(archive.get(), contents.at(i).constData(),
                                                 zip_uint64_t(contents.at(i).size()), 0);
        const QByteArray name = entries.at(i).toUtf8();
        // A source that was added belongs to the archive. One that couldn't be added doesn't, and
        // is freed here.
        if (!source || zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            ok = false;
        }
    }
    // A successful close has freed the archive, and without the release ZipCloser would free it
    // again. After a failed close it still exists, and ZipCloser discards it.
    if (ok && zip_close(archive.get()) == 0) {
        archive.release();
    } else {
        ok = false;
    }
    QByteArray bytes;
    if (ok && zip_source_open(memory) == 0) {
        // The size is found by going to the end and asking the position, then the reading starts
        // again from the front.
        zip_source_seek(memory, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(memory);
        zip_source_seek(memory, 0, SEEK_SET);
        bytes.resize(size);
        ok = size >= 0 && zip_source_read(memory, bytes.data(), zip_uint64_t(size)) == size;
        zip_source_close(memory);
    } else {
        ok = false;
    }
    // Gives up the extra hold that zip_source_keep took; needed after success and failure alike.
    zip_source_free(memory);
    if (!ok) {
        *error = QStringLiteral("Het thema kan niet ingepakt worden.");
        return false;
    }
    // Written beside the target and renamed over it: a failure leaves no half zip.
    QString reason;
    if (!toolkit::writeFileAtomically(zipFile, bytes, &reason)) {
        *error = QStringLiteral("Het thema kan niet ingepakt worden: %1.").arg(reason);
        return false;
    }
    return true;
}

namespace {

// Why the entry may not be unpacked, or "" when it is one of a theme's files.
// name is relative to the theme's folder.
QString entryProblem(const QString &name)
{
    // A list of what is allowed, so an unknown file refuses the theme instead of being skipped.
    // "Beeld/kat.png" passes as "kat.png", but "Beeld/a/kat.png" leaves "a/kat.png", which has a
    // slash and fails.
    if (name == PairsEntry || name == SpeechEntry || name == InfoEntry)
        return {};
    if ((name.startsWith(QLatin1String("Beeld/")) && isBeeldName(name.mid(6))) || isStemName(name))
        return {};
    // Cut to 80 characters, so that a very long name doesn't fill the message.
    return QStringLiteral("het bestand \"%1\" hoort niet bij een thema").arg(name.left(80));
}

// What a Mac's Finder puts in a zip besides the files: its resource forks in
// __MACOSX/ (or as "._name" beside them) and each folder's .DS_Store.
bool isMacExtra(const QString &name)
{
    // Only at the zip's top; the other two are recognised in any folder by the last part of the
    // path, as in "dieren/Beeld/._kat.png".
    if (name.startsWith(QLatin1String("__MACOSX/")))
        return true;
    const QString last = name.section(QLatin1Char('/'), -1);
    return last == QLatin1String(".DS_Store") || last.startsWith(QLatin1String("._"));
}

// Why a name in the zip is unsafe anywhere, before it is judged as a theme's file.
QString pathProblem(const QString &name)
{
    // A leading '/' would make the path absolute, while a backslash or colon can mean a folder or
    // drive on other systems. A zero character could end the name early in a C call.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return QStringLiteral("het bestand \"%1\" heeft een pad dat buiten de themamap kan wijzen").arg(name.left(80));
    const QStringList parts = name.split(QLatin1Char('/'));
    // "Beeld/" splits into "Beeld" and an empty last part, which is fine. "Beeld//kat.png" has its
    // empty part in the middle and is refused, as is any "." or "..".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        // A trailing '/' marks a folder.
        if ((part.isEmpty() && i != parts.size() - 1) || part == QLatin1String(".") || part == QLatin1String(".."))
            return QStringLiteral("het bestand \"%1\" heeft een pad dat buiten de themamap kan wijzen")
                .arg(name.left(80));
    }
    return {};
}

// The entry is read by index, because name may have lost its outer folder and then no longer
// matches the one in the zip.
struct Entry
{
    zip_uint64_t index;
    QString name; // within the theme's folder
};

// Reads one entry, counting what it inflates to: its declared size may lie.
bool unpack(zip_t *archive, const Entry &entry, qint64 *total, QByteArray *bytes, QString *reason)
{
    // total runs on over all entries of one import, so many small files are bounded as well as a
    // single big one. After a false, bytes may hold part of the file and must not be used.
    zip_file_t *file = zip_fopen_index(archive, entry.index, 0);
    if (!file) {
        *reason = QStringLiteral("het bestand \"%1\" kan niet uitgepakt worden (%2)")
                      .arg(entry.name, QString::fromLocal8Bit(zip_strerror(archive)));
        return false;
    }
    const qint64 limit = limitFor(entry.name);
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        // A negative count means damaged data, 0 the end. Failures past this point break out of
        // the loop instead of returning, so that the file is closed below.
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            *reason = QStringLiteral("het bestand \"%1\" is beschadigd (%2)")
                          .arg(entry.name, QString::fromLocal8Bit(zip_file_strerror(file)));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        *total += got;
        // Checked before the piece is added, so bytes never grows past the limit, however much
        // more the entry would inflate to.
        if (bytes->size() + got > limit) {
            *reason = QStringLiteral("het bestand \"%1\" is te groot (meer dan %2 MB)")
                          .arg(entry.name)
                          .arg(double(limit) / toolkit::limits::MiB, 0, 'g', 2);
            ok = false;
            break;
        }
        if (*total > MaxThemeBytes) {
            *reason = QStringLiteral("het thema is uitgepakt groter dan %1 MB")
                          .arg(MaxThemeBytes / toolkit::limits::MiB);
            ok = false;
            break;
        }
        bytes->append(chunk, got);
    }
    zip_fclose(file);
    return ok;
}

// NewOnly refuses a file that exists already, so a zip with the same name twice fails instead of
// the second entry quietly replacing the first. The folder is made first, as open would fail
// without it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
           && file.write(bytes) == bytes.size();
}

// Finds the theme's entries: at the zip's top, or all in one folder (a
// theme zipped from the file manager). "" or a reason.
QString themeEntries(zip_t *archive, QList<Entry> *entries)
{
    // The number of entries is checked before any is looked at, which bounds the loop below.
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > MaxThemeEntries)
        return QStringLiteral("het zip-bestand heeft meer dan %1 bestanden").arg(MaxThemeEntries);
    QList<Entry> all;
    zip_uint64_t declared = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return QStringLiteral("het zip-bestand is beschadigd");
        const QString name = QString::fromUtf8(stat.name);
        const QString problem = pathProblem(name);
        if (!problem.isEmpty())
            return problem;
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return QStringLiteral("het bestand \"%1\" is versleuteld met een wachtwoord").arg(name.left(80));
        // A zip made on Unix keeps the file's mode in the upper 16 bits. Attributes 0xA1FF0000
        // give mode 0xA1FF and, masked, type 0xA000: a symbolic link, which is refused. Type 0
        // means that none was recorded and is accepted.
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
            const mode_t mode = (attributes >> 16) & S_IFMT;
            if (mode != 0 && mode != S_IFREG && mode != S_IFDIR)
                return QStringLiteral("\"%1\" is geen gewoon bestand (bijvoorbeeld een snelkoppeling)")
                    .arg(name.left(80));
        }
        // The declared size can only refuse early; the bytes inflated decide.
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(MaxThemeBytes))
            return QStringLiteral("het bestand \"%1\" is te groot").arg(name.left(80));
        // Entries left out count too, by what they declare.
        declared += (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        // Each size was bounded just before and the sum is tested after each addition, so it stays
        // under twice the maximum and can't wrap round.
        if (declared > zip_uint64_t(MaxThemeBytes))
            return QStringLiteral("het thema is uitgepakt groter dan %1 MB").arg(MaxThemeBytes / toolkit::limits::MiB);
        // Skipped only after the checks above, so a bad path still refuses the zip even on such an
        // entry. Folders need no entry of their own: writeFile makes them.
        if (name.endsWith(QLatin1Char('/')) || isMacExtra(name))
            continue;
        all << Entry{i, name};
    }
    // One folder around everything: taken off.
    QString prefix;
    // With "dieren/thema.txt" and "dieren/Beeld/kat.png" the prefix is "dieren/". A first entry
    // without a slash means the theme lies at the top. Data/, Beeld/ and Stem/ are a theme's own
    // folders and must not be taken off.
    if (!all.isEmpty() && all.first().name.contains(QLatin1Char('/'))) {
        prefix = all.first().name.section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
        if (prefix == QLatin1String("Data/") || prefix == QLatin1String("Beeld/") || prefix == QLatin1String("Stem/"))
            prefix.clear();
        // One entry outside the folder clears the prefix for good, as every name starts with an
        // empty one. The names then keep their folder, and entryProblem refuses them.
        for (const Entry &entry : std::as_const(all)) {
            if (!entry.name.startsWith(prefix))
                prefix.clear();
        }
    }
    // A copy of each entry, so its name can be shortened while its index stays.
    for (Entry entry : std::as_const(all)) {
        entry.name = entry.name.mid(prefix.size());
        const QString problem = entryProblem(entry.name);
        if (!problem.isEmpty())
            return problem;
        *entries << entry;
    }
    return {};
}

// removeUnfinishedImports finds leftovers by these names. The lock lies beside the folder and not
// in it, so it doesn't move along when the folder is renamed into place.
const QString UnpackPrefix = QStringLiteral(".inlezen-");
const QString LockSuffix = QStringLiteral(".lock");

// A hidden folder in the themes folder to unpack into (the game lists no
// hidden folders), with a lock beside it that tells other Makers it is being
// written. Removed with everything in it unless kept.
class Unpacking
{
public:
    // Check isValid afterwards: a failure shows only as an empty path.
    explicit Unpacking(const QString &themesFolder)
    {
        // The lock is taken before the folder is made, so another Maker never sees the folder
        // without it. If the name is taken or mkdir fails, the lock is dropped and another random
        // name tried, such as ".inlezen-0003fa2b". After 20 tries it gives up.
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString path = QStringLiteral("%1/%2%3")
                                     .arg(themesFolder, UnpackPrefix)
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            auto lock = std::make_unique<QLockFile>(path + LockSuffix);
            lock->setStaleLockTime(0);
            if (!lock->tryLock(0))
                continue;
            // mkdir, not a temporary folder: the umask decides its mode, as
            // for the teacher's other folders.
            if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) {
                m_lock = std::move(lock);
                m_path = path;
                return;
            }
        }
    }
    // Runs on every early return of importTheme, which therefore needs no cleaning up of its own.
    // Members are destroyed after this body, so m_lock is still held while the files go.
    ~Unpacking()
    {
        // Removed before its lock goes.
        if (!m_path.isEmpty() && !m_kept)
            QDir(m_path).removeRecursively();
    }
    // Two objects for one folder would each try to remove it.
    Unpacking(const Unpacking &) = delete;
    Unpacking &operator=(const Unpacking &) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // Renamed into place: nothing left to remove.
    void keep() { m_kept = true; }

private:
    // Held until the object goes, also after keep.
    std::unique_ptr<QLockFile> m_lock;
    QString m_path;
    bool m_kept = false;
};

// The unpacked theme judged as the game will read it: "" or a reason.
QString themeProblem(const QString &folder, spel::ThemeInfo *info)
{
    // Reads back what was written to disk. info is filled along the way and counts only when the
    // answer is empty.
    const QDir theme(folder);
    QByteArray bytes;
    QString reason;
    if (!toolkit::readDataFile(theme.filePath(PairsEntry), toolkit::limits::TextFile, &bytes, &reason))
        return QStringLiteral("het thema heeft geen bestand met paren (%1)").arg(PairsEntry);
    spel::PairsFile pairs;
    if (!pairs.read(bytes, PairsEntry, 1, &reason))
        return reason;
    if (!toolkit::readDataFile(theme.filePath(InfoEntry), toolkit::limits::TextFile, &bytes, &reason))
        return QStringLiteral("het thema heeft geen %1").arg(InfoEntry);
    if (!spel::parseThemeInfo(bytes, info, &reason))
        return QStringLiteral("%1: %2").arg(InfoEntry, reason);
    const QStringList pictures = QDir(theme.filePath(QStringLiteral("Beeld"))).entryList(QDir::Files, QDir::Name);
    // The texts that may lie in Beeld/ are passed over; their names were judged before unpacking.
    for (const QString &name : pictures) {
        if (!isPictureName(name))
            continue;
        // Each picture is really loaded, as its extension says nothing about what is in it. One
        // that can't be read refuses the whole theme.
        if (toolkit::Picture::load(theme.filePath(QStringLiteral("Beeld/") + name), &reason).isNull())
            return QStringLiteral("het beeldje Beeld/%1 kan niet gelezen worden: %2").arg(name, reason);
    }
    // A recording is played only in the form the Maker writes it.
    const QStringList recordings = QDir(theme.filePath(QStringLiteral("Stem"))).entryList(QDir::Files, QDir::Name);
    for (const QString &name : recordings) {
        QVector<qint16> samples;
        if (!toolkit::readDataFile(theme.filePath(QStringLiteral("Stem/") + name),
                                   toolkit::voicerecording::MaxFileBytes, &bytes, &reason)
            || !toolkit::voicerecording::readWave(bytes, &samples).isEmpty())
            return QStringLiteral("de opname Stem/%1 is geen geluid zoals Plonkies Maker het opneemt").arg(name);
    }
    return {};
}

} // namespace

QString importTheme(const QString &zipFile, const QString &themesFolder, QString *error)
{
    // Sets the error and gives the empty string that tells the caller of a failure, so each
    // refusal is a single return.
    auto fail = [&](const QString &reason) {
        *error = QStringLiteral("Dit thema kan niet ingelezen worden: %1.").arg(reason);
        return QString();
    };
    if (!toolkit::isOrdinaryFile(zipFile))
        return fail(QStringLiteral("%1 is geen gewoon bestand dat gelezen kan worden").arg(zipFile));
    // A zip never holds more than the theme it unpacks to.
    if (QFileInfo(zipFile).size() > MaxThemeBytes)
        return fail(QStringLiteral("het zip-bestand is groter dan %1 MB").arg(MaxThemeBytes / toolkit::limits::MiB));
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the zip's headers with each other and refuse one that
    // contradicts itself.
    Zip archive(zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive)
        return fail(QStringLiteral("het is geen leesbaar zip-bestand (%1)").arg(zipError(code)));
    QList<Entry> entries;
    // All names are judged here, before the themes folder is touched.
    QString problem = themeEntries(archive.get(), &entries);
    if (!problem.isEmpty())
        return fail(problem);

    if (!QDir().mkpath(themesFolder))
        return fail(QStringLiteral("de map %1 kan niet gemaakt worden").arg(themesFolder));
    // Done before this import has a folder of its own.
    removeUnfinishedImports(themesFolder);
    // Unpacked out of sight, then renamed.
    Unpacking unpacked(themesFolder);
    if (!unpacked.isValid())
        return fail(QStringLiteral("er kan geen map gemaakt worden in %1").arg(themesFolder));
    // One count for the whole theme, passed to each unpack.
    qint64 total = 0;
    for (const Entry &entry : std::as_const(entries)) {
        QByteArray bytes;
        if (!unpack(archive.get(), entry, &total, &bytes, &problem))
            return fail(problem);
        if (!writeFile(unpacked.filePath(entry.name), bytes))
            return fail(QStringLiteral("het bestand \"%1\" kan niet geschreven worden").arg(entry.name));
    }
    spel::ThemeInfo info;
    problem = themeProblem(unpacked.path(), &info);
    if (!problem.isEmpty())
        return fail(problem);

    // The folder is named after the theme's own name in thema.txt, whatever the zip was called.
    const QString base = fileNameFor(info.name);
    QString target;
    // Tries "dieren", then "dieren-2", "dieren-3" and so on, so an existing theme is never
    // replaced. A broken link counts as taken too, though exists() says false for it.
    for (int n = 1;; ++n) {
        target = themesFolder + QLatin1Char('/') + (n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n));
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
            break;
    }
    // Both paths lie in the themes folder, so this moves the folder in one step and the theme
    // appears complete.
    if (!QDir().rename(unpacked.path(), target))
        return fail(QStringLiteral("de map %1 kan niet gemaakt worden").arg(target));
    // Only after the rename has worked; when it fails, the destructor still removes the unpacked
    // files.
    unpacked.keep();
    return target;
}

namespace {
// The theme packed into a zip that lives as long as the returned folder.
QString packed(const QString &themeFolder, QTemporaryDir *scratch, QString *error)
{
    // The caller owns scratch, because destroying it deletes the zip. It must outlive the import
    // that reads it.
    if (!scratch->isValid()) {
        *error = QStringLiteral("Er kan geen tijdelijke map gemaakt worden.");
        return QString();
    }
    const QString zip = scratch->filePath(QStringLiteral("thema.zip"));
    return exportTheme(themeFolder, zip, error) ? zip : QString();
}
} // namespace

// A copy by way of a zip: files that don't belong to a theme stay behind, and the new folder gets
// a free name in parentFolder. An error can come from packing or from reading in, each with its
// own wording.
QString exportThemeToFolder(const QString &themeFolder, const QString &parentFolder, QString *error)
{
    QTemporaryDir scratch;
    const QString zip = packed(themeFolder, &scratch, error);
    return zip.isEmpty() ? QString() : importTheme(zip, parentFolder, error);
}

QString importThemeFolder(const QString &folder, const QString &themesFolder, QString *error)
{
    // Asked first, so that choosing a wrong folder gives a clear message instead of one about
    // packing.
    if (!QFileInfo(folder).isDir() || !QFileInfo::exists(folder + QStringLiteral("/Data/plonkies.txt"))) {
        *error = QStringLiteral("Dit thema kan niet ingelezen worden: in de map %1 staat geen Data/plonkies.txt.")
                     .arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    QTemporaryDir scratch;
    QString problem;
    const QString zip = packed(folder, &scratch, &problem);
    // The packing error is reworded as a reading error by keeping what follows its first ": ".
    // "Het thema is te groot om in te pakken." has none, so it is used whole.
    if (zip.isEmpty()) {
        *error = QStringLiteral("Dit thema kan niet ingelezen worden: %1")
                     .arg(problem.section(QStringLiteral(": "), 1).isEmpty()
                              ? problem
                              : problem.section(QStringLiteral(": "), 1));
        return QString();
    }
    return importTheme(zip, themesFolder, error);
}

void removeUnfinishedImports(const QString &themesFolder)
{
    const QDir themes(themesFolder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // The pattern matches the lock files too; the loop skips them as they are no folders.
    const QFileInfoList found = themes.entryInfoList({UnpackPrefix + QLatin1Char('*')}, all);
    for (const QFileInfo &info : found) {
        if (info.isSymLink() || !info.isDir())
            continue;
        const QString path = info.filePath();
        // Must be asked before tryLock, which makes the file itself. A broken link counts as a
        // lock that was there.
        const bool hadLock = QFileInfo::exists(path + LockSuffix) || QFileInfo(path + LockSuffix).isSymLink();
        QLockFile lock(path + LockSuffix);
        // Stale only when its Maker is gone (or the computer restarted), never by age.
        lock.setStaleLockTime(0);
        // Fails while a running Maker is unpacking, and its folder is then left alone.
        if (!lock.tryLock(0))
            continue;
        // A folder without a lock comes from a Maker before locks, which may
        // be unpacking still: left alone for an hour.
        if (!hadLock && info.lastModified().secsTo(QDateTime::currentDateTime()) < 3600)
            continue;
        // Removed with the lock held. The lock's file goes when lock leaves the loop's body, so
        // nobody can take over the name halfway.
        QDir(path).removeRecursively();
    }
    // A lock whose folder is gone (killed between the two): removed when
    // nobody holds it, as the lock goes with its unlocking.
    for (const QFileInfo &info : themes.entryInfoList({UnpackPrefix + QLatin1Char('*') + LockSuffix}, all)) {
        // ".inlezen-0003fa2b.lock" belongs to ".inlezen-0003fa2b". While that folder exists, its
        // lock is a matter for the loop above.
        const QString folder = info.filePath().chopped(LockSuffix.size());
        if (!info.isFile() || info.isSymLink() || QFileInfo::exists(folder))
            continue;
        QLockFile lock(info.filePath());
        lock.setStaleLockTime(0);
        // The result needs no look: a lock obtained is deleted when it goes out of scope, and one
        // held elsewhere stays.
        lock.tryLock(0);
    }
}

} // namespace maker
