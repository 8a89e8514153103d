// The pairs file: the first lines, the encoding they decide, the fields at
// both levels, and the pairs dealt from a file that serves a level.
#include "spel/PairsFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (int level : {1, 2}) {
        spel::PairsFile file;
        QString error;
        const bool ok = file.read(bytes, QStringLiteral("paren.txt"), level, &error);
        if (!ok && error.isEmpty())
            abort(); // a refusal always says why
        if (ok != file.serves(level))
            abort();
        if (!ok)
            continue;
        for (int line = 1; line <= spel::PairsFile::LinesUsed; ++line) {
            const spel::PairsFile::Pair pair = file.pair(line);
            if (pair.a.picture.contains(QLatin1Char('|')) || pair.b.name.contains(QLatin1Char('\n')))
                abort();
        }
    }
    spel::PairsFile file;
    QString error;
    if (file.load(bytes, &error)) {
        if (file.lineCount() > spel::PairsFile::LinesUsed)
            abort();
        for (int line = 1; line <= file.lineCount(); ++line)
            file.fields(line);
    }
    return 0;
}
