// The safe file reader's limits: the input, less its first byte, is written to
// a file, and the first byte chooses the limit (around the file's size) and the
// rule. What comes back must be the file, or its prefix, never more than the limit.
#include "toolkit/files/SafeFile.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {
char scratchName[] = "/tmp/plonkies-fuzz-XXXXXX";

QString scratchFile()
{
    static const bool made = [] {
        const int fd = mkstemp(scratchName);
        if (fd < 0)
            abort();
        close(fd);
        atexit([] { unlink(scratchName); });
        return true;
    }();
    (void)made;
    return QString::fromLocal8Bit(scratchName);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray content(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QString path = scratchFile();
    FILE *f = fopen(path.toLocal8Bit().constData(), "wb");
    if (!f || fwrite(content.constData(), 1, size_t(content.size()), f) != size_t(content.size()) || fclose(f) != 0)
        abort();

    const qint64 limit = qMax<qint64>(0, content.size() + (data[0] & 0x3f) - 32);
    const auto rule = data[0] & 0x40 ? toolkit::SizeRule::ReadPrefix : toolkit::SizeRule::RefuseLarger;
    QByteArray bytes;
    QString error;
    const bool ok = toolkit::readDataFile(path, limit, &bytes, &error, rule);
    if (!ok && error.isEmpty())
        abort();
    if (ok && bytes.size() > limit)
        abort();
    if (rule == toolkit::SizeRule::RefuseLarger && ok != (content.size() <= limit))
        abort();
    if (ok && bytes != content.left(qsizetype(limit)))
        abort();
    if (!toolkit::isOrdinaryFile(path))
        abort();
    return 0;
}
