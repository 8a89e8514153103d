// The help text as the help window reads it, under the real bounds and under
// small ones the fuzzer reaches (the first two bytes choose them).
#include "spel/TextLines.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(const QByteArray &bytes, qint64 maxBytes, int maxLines, int maxChars)
{
    const QStringList lines = spel::boundedTextLines(bytes, maxBytes, maxLines, maxChars);
    if (lines.size() > maxLines)
        abort();
    for (const QString &line : lines) {
        if (line.size() > maxChars + 1 || line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    check(bytes, 1024 * 1024, 3000, 4000);
    if (size >= 2)
        check(bytes.mid(2), data[0] % 64, data[1] % 8, (data[1] >> 3) % 16);
    return 0;
}
