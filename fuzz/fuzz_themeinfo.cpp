// A theme's card, thema.txt: "naam|..." and "beeld|\Beeld\...". What parses
// must be a name that shows on one line and a picture inside the theme.
#include "spel/Bibliotheek.h"
#include "spel/TextLines.h"

#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    spel::ThemeInfo info;
    QString error;
    if (!spel::parseThemeInfo(bytes, &info, &error)) {
        if (error.isEmpty())
            abort();
        return 0;
    }
    if (info.name.isEmpty() || spel::shownText(info.name) != info.name)
        abort();
    if (!info.picture.startsWith(QLatin1Char('\\')))
        abort();
    for (const QString &part : info.picture.split(QRegularExpression(QStringLiteral("[\\\\/]")))) {
        if (part == QLatin1String(".."))
            abort();
    }
    return 0;
}
