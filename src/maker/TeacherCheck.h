#pragma once
#include <QList>
#include <QString>

namespace pairs {
class PairsCheck;
}

namespace maker {

class ThemeDocument;

// A problem with one place of the theme, in words a teacher understands.
struct CellProblem
{
    int line = 0;   // 1-15; 0: the theme itself (its name or picture)
    int field = -1; // the picture field 0-3 whose card it concerns; -1: the whole line
    QString text;
    bool warning = false; // the game plays on, but the children are better served without it
};

// The document's lines checked by plonkies-controle's own checker, as if they
// were saved, with every problem placed on the card it concerns. A checker
// kept from one edit to the next measures each picture's paleness once.
QList<CellProblem> checkTheme(const ThemeDocument &document, pairs::PairsCheck *checker = nullptr);

// Why the board can't deal a round at level from the document as it stands,
// in a teacher's words ("Niveau 2 kan nog niet: ..."); empty when it can.
QString levelBlocker(const ThemeDocument &document, int level, pairs::PairsCheck *checker = nullptr);

} // namespace maker
