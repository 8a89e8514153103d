/*
 * Converts a theme's card between its bytes and a ThemaInfo. Both fields are cleaned and cut to
 * length on reading only; write puts them out as they stand.
 */
#include "spel/Thema.h"
#include "spel/TextLines.h"

namespace spel {

namespace {
// What a chooser line can show: no control characters, a bounded length.
QString shown(QString text, int maxLength)
{
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; });
    return text.trimmed().left(maxLength);
}
} // namespace

ThemaInfo ThemaInfo::parse(const QByteArray &bytes)
{
    ThemaInfo info;
    const QStringList lines = decodeTextLines(bytes.left(MaxBytes));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('|'));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed().toLower();
        // Only the first bar splits, so a value may hold more of them. A key that comes twice
        // keeps its last value.
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("naam"))
            info.naam = shown(value, MaxNameLength);
        else if (key == QLatin1String("beeld"))
            info.beeld = shown(value, 260);
    }
    return info;
}

QByteArray ThemaInfo::write() const
{
    // Both lines are written even when a field is empty; parse reads that back as empty.
    return QStringLiteral("naam|%1\nbeeld|%2\n").arg(naam, beeld).toUtf8();
}

} // namespace spel
