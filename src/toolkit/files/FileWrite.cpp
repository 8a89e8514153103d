/*
 * Puts new contents on disk under a temporary name and moves them into place once complete, for
 * one file or a whole folder. writeFilesTogether mirrors the folder beside itself, sends each new
 * file through writeFileAtomically into that mirror and swaps the two names; where no swap is
 * possible it writes straight into the folder. The mark and process number in the mirror's name
 * are what removeInterruptedWrites later goes by. Reasons for a failure are worded only when the
 * caller passes an error string.
 */
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit {

QString writeFailure(int error)
{
    switch (error) {
    case ENOSPC:
    // A used-up quota and a file over the size limit get the full disk's text too.
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("de schijf is vol");
    case EACCES:
    case EPERM:
        return QStringLiteral("er mag hier niet geschreven worden");
    case EROFS:
        return QStringLiteral("de schijf kan alleen gelezen worden");
    default:
        return QStringLiteral("het schrijven is mislukt");
    }
}

bool makeFolder(const QString &path, QString *error)
{
    if (QDir().mkpath(path))
        return true;
    if (error)
        *error = QStringLiteral("de map %1 kan niet worden gemaakt").arg(path);
    return false;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (!makeFolder(QFileInfo(path).absolutePath(), error))
        return false;
    QSaveFile file(path);
    // Qt's commit() ignores a failed flush of what is still buffered and would
    // rename an empty file over the old one on a full disk: so flush and sync
    // here, and commit only what is known to be on the disk.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
                   && ::fsync(file.handle()) == 0;
    // Kept before commit or cancelWriting runs, since their own system calls may change errno.
    int failure = errno;
    if (written) {
        errno = 0;
        written = file.commit();
        failure = errno;
    } else {
        file.cancelWriting();
    }
    if (!written && error)
        *error = QStringLiteral("%1 kan niet worden opgeslagen: %2. Het bestand is niet veranderd.")
                     .arg(path, writeFailure(failure));
    return written;
}

namespace {
const QString SwapMark = QStringLiteral(".bewaren-");

// The folder's tree again at copy: folders made, files hard-linked (copied
// where links are refused), links kept as links. Anything else has no place
// in a theme and is left out.
bool mirrorFolder(const QString &from, const QString &to, QString *error)
{
    const QFileInfo source(from);
    // mkdir fails on a name that already exists, so the caller clears any leftover copy before the
    // mirror starts.
    if (::mkdir(QFile::encodeName(to).constData(), 0777) != 0) {
        if (error)
            *error = QStringLiteral("de map %1 kan niet worden gemaakt: %2").arg(to, writeFailure(errno));
        return false;
    }
    // The folder's own mode, as the teacher or her umask set it.
    QFile::setPermissions(to, source.permissions());
    // Hidden and System bring in dot files and dangling links; the mirror takes the folder's
    // place, so an entry missed here would vanish from it at the swap.
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                           | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        const QByteArray sourceName = QFile::encodeName(entry.absoluteFilePath());
        const QByteArray targetName = QFile::encodeName(target);
        bool ok = true;
        // Asked first because isDir and isFile follow links: a link to a folder would otherwise be
        // walked and turned into a real folder.
        if (entry.isSymLink()) {
            char link[4096];
            // readlink writes no closing zero, so one byte is kept free for it: at most 4095 are
            // filled.
            const ssize_t size = ::readlink(sourceName.constData(), link, sizeof link - 1);
            ok = size > 0;
            if (ok) {
                link[size] = '\0';
                ok = ::symlink(link, targetName.constData()) == 0;
            }
        } else if (entry.isDir()) {
            if (!mirrorFolder(entry.absoluteFilePath(), target, error))
                return false;
        } else if (entry.isFile()) {
            // A hard link shares its data with the original. That works because
            // writeFileAtomically puts a new file under the name; writing in place in the copy
            // would change the live folder too.
            ok = ::link(sourceName.constData(), targetName.constData()) == 0
                 || QFile::copy(entry.absoluteFilePath(), target);
        }
        if (!ok) {
            if (error)
                *error = QStringLiteral("%1 kan niet worden opgeslagen: %2. Het bestand is niet veranderd.")
                             .arg(target, writeFailure(errno));
            return false;
        }
    }
    return true;
}

bool writeOneByOne(const QString &folder, const QList<FolderFile> &files, QString *error)
{
    for (const FolderFile &file : files) {
        if (!writeFileAtomically(folder + QLatin1Char('/') + file.name, file.bytes, error))
            return false;
    }
    return true;
}
} // namespace

bool writeFilesTogether(const QString &folder, const QList<FolderFile> &files, QString *error)
{
    const QFileInfo info(folder);
    // With no folder yet there is nothing to mirror or swap, so the files go straight to their
    // place.
    if (!info.isDir())
        return makeFolder(folder, error) && writeOneByOne(folder, files, error);
    // The copy lies beside the folder because a rename can't cross file systems. For
    // /themas/dieren and process 4711 it is /themas/.bewaren-4711-dieren.
    const QString copy = info.absolutePath() + QLatin1Char('/') + SwapMark
                         + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') + info.fileName();
    QDir(copy).removeRecursively();
    bool ok = mirrorFolder(info.absoluteFilePath(), copy, error) && writeOneByOne(copy, files, error);
    if (ok) {
        // The exchange needs both names to exist and trades them in one step, so at no moment is
        // the folder's name missing.
        if (::renameat2(AT_FDCWD, QFile::encodeName(copy).constData(), AT_FDCWD,
                        QFile::encodeName(info.absoluteFilePath()).constData(), RENAME_EXCHANGE)
            == 0) {
            // The copy now holds the old files.
            QDir(copy).removeRecursively();
            return true;
        }
        const int failure = errno;
        QDir(copy).removeRecursively();
        // A file system that can't swap folders (an older network share):
        // the files one by one, in their order.
        if (failure == EINVAL || failure == ENOSYS || failure == EOPNOTSUPP)
            return writeOneByOne(folder, files, error);
        if (error)
            *error = QStringLiteral("%1 kan niet worden opgeslagen: %2. Het thema is niet veranderd.")
                         .arg(folder, writeFailure(failure));
        return false;
    }
    QDir(copy).removeRecursively();
    return false;
}

void removeInterruptedWrites(const QString &root)
{
    const QStringList copies = QDir(root).entryList({SwapMark + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : copies) {
        bool isNumber = false;
        // ".bewaren-4711-dieren" loses its first nine characters, and the part before the next
        // dash gives 4711. Signal 0 in the test below sends nothing and only asks after that
        // process.
        const qint64 pid = name.mid(SwapMark.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
        // A process that still runs may be writing it now.
        if (isNumber && pid > 0 && ::kill(pid_t(pid), 0) == 0)
            continue;
        QDir(root + QLatin1Char('/') + name).removeRecursively();
    }
}

bool copyDataFile(const QString &from, const QString &to, qint64 limit, QString *error)
{
    QByteArray bytes;
    QString reason;
    // The default SizeRule applies, so a source over the limit is refused, not cut short, and the
    // target stays untouched.
    if (!readDataFile(from, limit, &bytes, &reason)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(from, reason);
        return false;
    }
    return writeFileAtomically(to, bytes, error);
}

bool renameFolder(const QString &from, const QString &to, QString *error)
{
    if (!QFileInfo::exists(to) && QDir().rename(from, to))
        return true;
    if (error)
        *error = QStringLiteral("de map %1 kan niet worden hernoemd tot %2").arg(from, to);
    return false;
}

bool removeFolderInside(const QString &path, const QString &within, QString *error)
{
    const QString folder = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(within).canonicalFilePath();
    // Canonical paths have links and ".." resolved and are empty when nothing is there. The added
    // slash keeps /themas-oud from passing as inside /themas, and refuses /themas itself.
    if (folder.isEmpty() || root.isEmpty() || !folder.startsWith(root + QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("%1 ligt niet in %2").arg(path, within);
        return false;
    }
    if (QDir(folder).removeRecursively())
        return true;
    if (error)
        *error = QStringLiteral("de map %1 kan niet helemaal worden verwijderd").arg(path);
    return false;
}

} // namespace toolkit
