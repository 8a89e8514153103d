#pragma once
#include "spel/Bibliotheek.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace maker {

// The picture library (Bibliotheek/ in the program directory), searched by
// Dutch words.
class LibrarySearch
{
public:
    // Reads bibliotheek.txt through the safe reader; false with a Dutch reason.
    bool load(const QString &libraryFolder, QString *error);
    // The program directory's Bibliotheek folder.
    static QString defaultFolder();

    // Pictures whose name, name with article or search words match every word
    // of text (prefix match, capitals and accents ignored: "e" finds "één");
    // exact name matches first, then names that start with it, then search
    // words; at most max. Empty text: the whole library in name order.
    QList<spel::LibraryPicture> find(const QString &text, int max = 200) const;
    // The full path of its SVG.
    QString pathOf(const spel::LibraryPicture &picture) const;
    const QList<spel::LibraryPicture> &all() const { return m_pictures; }

    // Lower case without accents: what searching compares.
    static QString folded(const QString &text);

private:
    struct Keys
    {
        QString name;
        QString fullName;
        QStringList nameWords;  // of the name and the name with its article
        QStringList otherWords; // of the search words
    };
    QString m_folder;
    QList<spel::LibraryPicture> m_pictures; // in name order
    QList<Keys> m_keys;                     // one per picture
};

// A picture's image for a result list or a table cell, loaded as the game
// loads pictures, fitted into size with its proportions and cached; a null
// pixmap when it can't be read.
QPixmap thumbnail(const QString &path, QSize size);

// The same as an icon that loads it only when it is first drawn or measured:
// a page of results costs only the pictures in sight.
QIcon thumbnailIcon(const QString &path, QSize size);

} // namespace maker
