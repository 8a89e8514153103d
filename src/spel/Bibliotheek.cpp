/*
 * Parses the picture library's index and a theme's description, and answers searches over the
 * parsed pictures. Both parsers split the bytes with decodeTextLines, pass over the lines that
 * skipped() picks out and build their result in a local. The caller's object is written only when
 * every check held; on failure it keeps what it had and only error is set.
 */
#include "spel/Bibliotheek.h"

#include "spel/TextLines.h"

namespace spel {

namespace {

// A line of blanks counts as empty. A '#' counts only in the very first column; an indented one is
// read as data.
bool skipped(const QString &line)
{
    return line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'));
}

// A path the game may join to a folder: no way up out of it.
bool staysInside(const QString &path)
{
    // With both separators made alike, whole folder names are compared: "\Beeld\..\x.svg" is
    // refused, while "a..b.svg" passes.
    const QStringList parts = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

bool LibraryPicture::matches(const QString &text) const
{
    // An empty text matches here at once, since every name starts with it.
    if (name.startsWith(text, Qt::CaseInsensitive))
        return true;
    for (const QString &word : searchWords) {
        if (word.startsWith(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool parseLibraryIndex(const QByteArray &bytes, QList<LibraryPicture> *pictures, QString *error)
{
    const QStringList lines = decodeTextLines(bytes);
    QList<LibraryPicture> parsed;
    for (int i = 0; i < lines.size(); ++i) {
        if (skipped(lines[i]))
            continue;
        const QStringList f = lines[i].split(QLatin1Char('|'));
        // The number counts skipped lines too, so it is the one a text editor shows.
        const auto fault = [&](const QString &what) {
            *error = QStringLiteral("regel %1 van de bibliotheek: %2").arg(i + 1).arg(what);
            return false;
        };
        // The split keeps empty fields, so a picture without search words still needs its last
        // '|': "koe.svg|de koe|koe|".
        if (f.size() != 4)
            return fault(QStringLiteral("%1 velden; er horen er 4 te zijn").arg(f.size()));
        LibraryPicture picture{f[0], f[1], f[2], {}};
        if (picture.file.isEmpty() || picture.file.contains(QLatin1Char('/'))
            || picture.file.contains(QLatin1Char('\\')) || picture.file.startsWith(QLatin1Char('.')))
            return fault(QStringLiteral("\"%1\" is geen bestandsnaam").arg(picture.file));
        if (picture.name.isEmpty()
            || (picture.fullName != QStringLiteral("de ") + picture.name
                && picture.fullName != QStringLiteral("het ") + picture.name))
            return fault(QStringLiteral("\"%1\" is niet \"de\" of \"het\" met de naam \"%2\"")
                             .arg(picture.fullName, picture.name));
        for (const QString &word : f[3].split(QLatin1Char(','), Qt::SkipEmptyParts))
            picture.searchWords << word.trimmed();
        parsed << picture;
    }
    *pictures = parsed;
    return true;
}

bool parseThemeInfo(const QByteArray &bytes, ThemeInfo *info, QString *error)
{
    ThemeInfo parsed;
    for (const QString &line : decodeTextLines(bytes)) {
        if (skipped(line))
            continue;
        const QString key = line.section(QLatin1Char('|'), 0, 0).trimmed();
        // Everything after the first '|' is the value, further '|' signs included. When a key
        // comes twice, the last line wins.
        const QString value = line.section(QLatin1Char('|'), 1);
        if (key == QStringLiteral("naam"))
            parsed.name = shownText(value);
        else if (key == QStringLiteral("beeld"))
            parsed.picture = value.trimmed();
    }
    if (parsed.name.isEmpty()) {
        *error = QStringLiteral("thema.txt: de regel \"naam|...\" met de naam van het thema ontbreekt");
        return false;
    }
    // Without a beeld line the picture is still empty, and fails here as well.
    if (!parsed.picture.startsWith(QLatin1Char('\\')) || !staysInside(parsed.picture)) {
        *error = QStringLiteral("thema.txt: \"beeld|...\" moet een beeldje in de map van het thema zijn, zoals "
                                "\\Beeld\\koe.svg");
        return false;
    }
    *info = parsed;
    return true;
}

} // namespace spel
