// The pronunciation table: "word|replacement" lines.
#include "spel/TextLines.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // This wraps the fuzzer's buffer without copying it, so bytes must not outlive this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList skipped;
    const QHash<QString, QString> table = spel::wordTable(bytes, &skipped);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Keys must already be lower case: "Aap" differs from its toLower() and aborts, "aap"
        // passes.
        if (it.key().isEmpty() || it.value().isEmpty() || it.key().contains(QLatin1Char(' '))
            || it.key() != it.key().toLower())
            abort();
    }
    return 0;
}
