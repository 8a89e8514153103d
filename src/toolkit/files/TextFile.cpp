/*
 * Reads a text file in one go through readDataFile, and fills *lines only when that succeeds.
 */
#include "toolkit/files/TextFile.h"

#include "toolkit/files/SafeFile.h"

namespace toolkit {

bool readTextLines(const QString &path, QStringList *lines, QString *error)
{
    QByteArray bytes;
    if (!readDataFile(path, limits::TextFile, &bytes, error))
        return false;
    *lines = decodeTextLines(bytes);
    return true;
}

} // namespace toolkit
