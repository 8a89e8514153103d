#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace pairs {

// A set of pairs the game can deal from: a folder laid out as a teacher's own
// (Data/plonkies.txt, its pictures in Beeld/), with thema.txt naming it.
struct Theme
{
    QString id; // what the settings keep: stable across starts
    QString name;
    QString pairsFile;
    QString picture; // the picture that stands for it; empty when none
};

class Themes
{
public:
    // $XDG_DATA_HOME/plonkies/themas (~/.local/share/... by default).
    static QString userFolder();
    // The themes a school put in $XDG_DATA_DIRS (the first
    // plonkies/schoolthemas there), listed as the school's; empty when none.
    static QString schoolFolder();
    // The own pairs first (when present), then the game's pairs, the shipped
    // themes, the school's and the teacher's, each group by name. Never empty. A folder
    // with more entries than are looked at is told in notes, in Dutch.
    static QList<Theme> list(QStringList *notes = nullptr);
    // The default: the own pairs when they are there now, else the game's.
    static Theme defaultTheme();
    // The theme with this id, else the first of the list: the default.
    static Theme find(const QList<Theme> &themes, const QString &id);

    // What a folder's name must be for the folder to be listed as a theme:
    // a name that comes back as the same folder, shown on one line, that the
    // settings can keep. Others are not listed.
    static bool isFolderName(const QString &name);
    // What the settings may keep as a theme: an id the list can give.
    static bool isId(const QString &id);
    // What is wrong with a theme folder's thema.txt, one Dutch line each;
    // none when it is right or missing (the folder's name then stands in).
    static QStringList infoProblems(const QString &folder);
};

} // namespace pairs
