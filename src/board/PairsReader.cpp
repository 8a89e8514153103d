/*
 * Reads the first bytes of a pairs file from disk and has spel::PairsFile parse them, with or
 * without judging them for a level. When the read fails, the caller's object is replaced by a
 * fresh one.
 */
#include "board/PairsReader.h"
#include "toolkit/SafeFile.h"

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
    if (!readPrefix(path, &bytes, &reason)) {
        *file = spel::PairsFile();
        // Set after the replacement, which would otherwise drop the level.
        file->setLevel(level);
        *error = spel::PairsFile::unreadable(path, reason);
        return false;
    }
    return file->read(bytes, path, level, error);
}

bool loadPairs(const QString &path, spel::PairsFile *file, QString *error)
{
    QByteArray bytes;
    if (!readPrefix(path, &bytes, error)) {
        *file = spel::PairsFile();
        return false;
    }
    return file->load(bytes, error);
}
