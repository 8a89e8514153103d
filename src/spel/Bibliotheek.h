#pragma once
#include <QByteArray>
#include <QList>
#include <QStringList>

namespace spel {

// The picture library's index, Bibliotheek/bibliotheek.txt: one picture a
// line, "file|name with article|name|search words", the search words split
// by ','. Lines starting with '#' and empty lines are skipped.
struct LibraryPicture
{
    QString file;     // a file name in the library's folder, no path
    QString fullName; // "de koe", "het ei"
    QString name;     // what the card says: "koe"
    QStringList searchWords;

    // Whether the name or a search word starts with text, capitals or not.
    bool matches(const QString &text) const;
};

// Parses the index's bytes. A line not of that form fails the whole index,
// with a Dutch reason that names the line.
bool parseLibraryIndex(const QByteArray &bytes, QList<LibraryPicture> *pictures, QString *error);

// A theme folder's thema.txt: "naam|<the theme's name>" and
// "beeld|<the picture that stands for it, as in a pairs file: \Beeld\koe.svg>".
// Other keys are skipped, for what later versions add.
struct ThemeInfo
{
    QString name;
    QString picture;
};

// Parses thema.txt's bytes; false with a Dutch reason when the name or the
// picture is missing or the picture is no path inside the theme's folder.
bool parseThemeInfo(const QByteArray &bytes, ThemeInfo *info, QString *error);

} // namespace spel
