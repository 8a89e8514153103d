/*
 * Reads a file into memory under a size limit, after making sure that it is an ordinary one.
 * readDataFile checks the path, opens it without waiting, checks the opened descriptor again and
 * then reads in a loop; the descriptor is closed on each way out, and *bytes is set only on
 * success. Both public functions open through openNoWait, which also words the reason when that
 * fails.
 */
#include "toolkit/files/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace toolkit {

namespace {
QString tooLarge(qint64 limit)
{
    return QStringLiteral("het bestand is te groot (meer dan %1 kB)").arg(limit / 1024);
}

// O_NONBLOCK: opening a FIFO for reading must not wait for a writer.
int openNoWait(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && error) {
        *error = errno == ENOENT || errno == ENOTDIR ? QStringLiteral("het bestand bestaat niet")
                                                     : QStringLiteral("het bestand kan niet worden gelezen");
    }
    return fd;
}
} // namespace

bool readDataFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error, SizeRule rule)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("het bestand bestaat niet");
        return false;
    }
    // A device is refused before it is opened: opening some has side effects.
    struct stat st
    {
    };
    // A failing stat is passed over, so that opening the file gives the reason.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("het is geen gewoon bestand");
        return false;
    }
    const int fd = openNoWait(path, error);
    if (fd < 0)
        return false;
    // Between stat and open the path may have come to name something else; only the descriptor
    // tells what will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error)
            *error = QStringLiteral("het is geen gewoon bestand");
        ::close(fd);
        return false;
    }
    if (rule == SizeRule::RefuseLarger && st.st_size > limit) {
        if (error)
            *error = tooLarge(limit);
        ::close(fd);
        return false;
    }
    // An ordinary file never blocks; read at most limit + 1 bytes in case it
    // grew since fstat.
    QByteArray data;
    // The one byte extra shows whether there is more than the limit: with limit 1024, a file of 10
    // bytes gets a buffer of 11, and one of 5000 gets 1025.
    data.resize(qMin<qint64>(limit + 1, qMax<qint64>(st.st_size, 0) + 1));
    qint64 got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (error)
                *error = QStringLiteral("het bestand kan niet worden gelezen");
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > limit) {
        if (rule == SizeRule::RefuseLarger) {
            if (error)
                *error = tooLarge(limit);
            return false;
        }
        // Only ReadPrefix comes here: the extra byte is dropped, so 1025 becomes 1024.
        got = limit;
    }
    data.truncate(got);
    *bytes = std::move(data);
    return true;
}

bool isOrdinaryFile(const QString &path)
{
    QString ignored;
    const int fd = openNoWait(path, &ignored);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    const bool ordinary = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return ordinary;
}

} // namespace toolkit
