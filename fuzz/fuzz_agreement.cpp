// The usage agreement: the whole file decoded, UTF-8 or Windows-1252, and its
// lines split at CR LF, LF or CR.
#include "spel/TextLines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = spel::decodeTextLines(bytes);
    qsizetype chars = 0;
    for (const QString &line : lines) {
        if (line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
            abort();
        chars += line.size();
    }
    // Every byte gives at most one character, line ends included.
    if (chars + lines.size() > qsizetype(size) + 1)
        abort();
    return 0;
}
