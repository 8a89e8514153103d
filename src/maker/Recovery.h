#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace maker {

class ThemeDocument;

// What a Maker stopped by a signal keeps of a theme's unsaved changes, and what
// the next Maker does with it: a hidden folder ".herstel-<folder>" beside the
// theme in the user's themes folder (the game lists no hidden folder), with
// thema.txt and Data/plonkies.txt as a save would write them and herstel.txt,
// which names the theme's folder and says whether it had been saved. The
// pictures stay where the Maker put them when they were chosen: in the
// theme's own Beeld/.
namespace recovery {

struct Copy
{
    QString path;   // the hidden folder
    QString folder; // the theme's folder
    bool saved = false;
    QString name;
    QString picture;
    QList<QStringList> lines;
};

// Writes document's copy, all files or none; never into the theme itself.
// False with a Dutch reason.
bool write(const ThemeDocument &document, QString *error);
// The copies in themesFolder that read whole; the rest is removed, each with
// a line in the log. At most a few dozen, in the order of their folders' names.
QList<Copy> find(const QString &themesFolder);
void remove(const Copy &copy);

// A new theme's folder carries a mark till its first save: a lock file that
// its Maker holds while it runs. Empty when it can't be made.
std::unique_ptr<QLockFile> markNew(const QString &folder);
// The mark's place in folder.
QString newMark(const QString &folder);

// At start: removes the folders of new themes never saved that a Maker left
// when it was killed: marked, no longer held by a running Maker, holding
// nothing but the pictures (and pronunciations) the Maker put there, and
// named by no copy.
void removeAbandonedThemes(const QString &themesFolder);

// At start: what a "Vervangen" import killed halfway left beside the theme it
// replaced (".vervangen-<folder>"): removed when the theme stands whole,
// named back when the theme is gone.
void settleInterruptedReplacements(const QString &themesFolder);

} // namespace recovery
} // namespace maker
