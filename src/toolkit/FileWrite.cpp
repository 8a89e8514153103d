/*
 * Writes, copies, renames and removes files and folders, returning false with a Dutch reason if
 * the caller passed a place for it. A copy reads its whole source into memory and then goes
 * through the same atomic write as other data, which first makes the target's folder.
 */
#include "toolkit/FileWrite.h"
#include "toolkit/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace toolkit {

bool makeFolder(const QString &path, QString *error)
{
    // mkpath() also succeeds when the folder is already there.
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
    // The order matters: commit() is reached only after a full write. If a step fails, the
    // temporary file is dropped and the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1 kan niet worden bewaard: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool copyDataFile(const QString &from, const QString &to, qint64 limit, QString *error)
{
    QByteArray bytes;
    QString reason;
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
    // Canonical paths have links and ".." resolved, and are empty when nothing exists there. The
    // added slash matters: with root /a/themes, /a/themes/x passes, but /a/themes2 and /a/themes
    // itself are refused.
    if (folder.isEmpty() || root.isEmpty() || !folder.startsWith(root + QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("%1 ligt niet in %2").arg(path, within);
        return false;
    }
    if (QDir(folder).removeRecursively())
        return true;
    // Removal goes on past an entry that cannot be deleted, so the folder may be partly emptied by
    // now.
    if (error)
        *error = QStringLiteral("de map %1 kan niet helemaal worden verwijderd").arg(path);
    return false;
}

} // namespace toolkit
