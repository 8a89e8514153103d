#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace maker {

class ThemeDocument;

// The themes a teacher sees in the Maker: her own, in the user's themes folder,
// which she may change, and the game's, which she copies first.
struct ThemeEntry
{
    QString id; // as the game's settings keep it: "mijn/<folder>" for her own
    QString name;
    QString folder;
    QString picture; // full path, empty when none
    bool own = false;
};

namespace themeFolders {

QList<ThemeEntry> list(QStringList *notes = nullptr);
// A new folder in the user's themes folder, named after name and unlike any
// there; made at once, so pictures chosen before the first save have a home.
QString makeFolder(const QString &name, QString *error);
// Before a new theme's first save, its folder takes the theme's name as it
// stands then ("nieuw-thema" becomes "in-de-dierentuin"); the game knows it
// by its folder from then on.
bool nameFolderAfterTheme(ThemeDocument *document, QString *error);
// A self-contained copy of the theme in folder as a new own theme: its pairs,
// thema.txt with newName, and every picture it names, found as the game finds
// them. Returns the new folder, or empty with a Dutch reason.
QString duplicate(const QString &folder, const QString &newName, QString *error);
// Writes the new name into thema.txt; the folder keeps its name, so the
// game's remembered choice ("mijn/<folder>") still finds it.
bool rename(const QString &folder, const QString &newName, QString *error);
// Only an own theme, inside the user's themes folder.
bool remove(const QString &folder, QString *error);
bool isOwn(const QString &folder);

} // namespace themeFolders
} // namespace maker
