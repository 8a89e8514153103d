#pragma once
#include <QList>
#include <QString>

namespace toolkit {

// A set of pairs the game can deal from: a folder laid out as a teacher's own
// (Data/plonkies.txt, its pictures in Beeld/), with thema.txt naming it.
struct Theme
{
    QString id; // what the settings keep: stable across starts
    QString naam;
    QString pairsFile;
    QString picture; // the picture that stands for it; empty when none
};

class Themes
{
public:
    // $XDG_DATA_HOME/plonkies/themas (~/.local/share/... by default).
    static QString userFolder();
    // The own pairs first (when present), then the game's pairs, the shipped
    // themes and the teacher's, each group by name. Never empty.
    static QList<Theme> list();
    // The default: the own pairs when they are there now, else the game's.
    static Theme defaultTheme();
    // The theme with this id, else the first of the list: the default.
    static Theme find(const QList<Theme> &themes, const QString &id);
};

} // namespace toolkit
