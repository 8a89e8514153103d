/*
 * Puts the pairs checker's findings into a teacher's words and places each on a card, a line or
 * the theme itself. checkTheme and levelBlocker both run the checker on the document's lines in
 * memory before they read its problems, so unsaved edits count. checkTheme merges what belongs
 * together and drops repeats; levelBlocker gives just the first problem that stops one level. Both
 * take their wording from text, so a problem reads the same in either place.
 */
#include "maker/TeacherCheck.h"
#include "maker/ThemeDocument.h"
#include "pairs/PairsCheck.h"

#include <QFileInfo>
#include <QSet>
#include <initializer_list>

using namespace pairs;

namespace maker {

namespace {
// Shared by text and checkTheme, so a missing level-2 pair is told in the same words whichever way
// it is found.
QString level2Missing()
{
    return QStringLiteral("Deze regel heeft nog geen paar voor niveau 2 (moeilijker).");
}

// A problem's card: a name belongs to the picture it is written under.
int cardOf(int field)
{
    // A line has its pictures first and their names after them: field 6, the name of the third
    // picture, gives card 2, as field 2 itself does.
    return field >= ThemeDocument::NameOffset ? field - ThemeDocument::NameOffset : field;
}

// Spaces alone count as empty.
bool lineEmpty(const ThemeDocument &document, int line, std::initializer_list<int> fields)
{
    for (int field : fields) {
        if (!document.field(line, field).trimmed().isEmpty())
            return false;
    }
    return true;
}

// A kind without words of its own here falls through to the checker's text.
QString text(const PairsCheck::Problem &problem, const ThemeDocument &document)
{
    using Kind = PairsCheck::Kind;
    switch (problem.kind) {
    case Kind::NoPicture:
        return QStringLiteral("Hier ontbreekt nog een beeldje.");
    case Kind::BadPicture:
        // The checker has one kind for a picture that is gone and one that can't be shown; whether
        // the file exists decides which advice the teacher gets.
        if (!QFileInfo::exists(document.picturePath(document.field(problem.line, problem.field))))
            return QStringLiteral("Dit beeldje is niet te vinden. Kies het opnieuw.");
        return QStringLiteral("Dit beeldje kan het spel niet tonen. Kies een ander.");
    case Kind::PalePicture:
        // The checker tells the two backgrounds apart only in its text. If those words change
        // there, the yellow column's warning turns into the grey board's.
        return problem.text.contains(QLatin1String("gele kolom"))
                   ? QStringLiteral("Dit beeldje is erg bleek: op de gele kolom zien de kinderen het slecht.")
                   : QStringLiteral("Dit beeldje is erg bleek: op het grijze bord zien de kinderen het slecht.");
    case Kind::NoName:
        return QStringLiteral("Dit beeldje heeft nog geen naam.");
    case Kind::WideName:
        return QStringLiteral("Deze naam is te lang voor het kaartje.");
    case Kind::RepeatPicture:
        return QStringLiteral("Dit beeldje staat ook op regel %1. Die regels komen samen op het bord; kies een "
                              "ander beeldje.")
            .arg(problem.otherLine);
    case Kind::RepeatName:
        return QStringLiteral("Deze naam staat ook op regel %1. Die regels komen samen op het bord; kies een "
                              "andere naam.")
            .arg(problem.otherLine);
    case Kind::SameAsLevel1:
        return QStringLiteral("Dit paar staat op regel %1 ook bij niveau 1. Kies voor niveau 2 (moeilijker) een "
                              "ander paar, dan is moeilijker echt moeilijker.")
            .arg(problem.otherLine);
    case Kind::FewFields:
        return level2Missing();
    case Kind::FewLines:
        break;
    }
    return problem.text;
}
} // namespace

QList<CellProblem> checkTheme(const ThemeDocument &document, PairsCheck *checker)
{
    QList<CellProblem> problems;
    // The game's own themes are checked by the game's tests, and cannot be changed here.
    if (document.isReadOnly())
        return problems;
    if (document.name().trimmed().isEmpty())
        problems.append({0, 0, QStringLiteral("Het thema heeft nog geen naam."), false});
    if (document.picture().isEmpty())
        problems.append(
            {0, 1, QStringLiteral("Kies een beeldje voor het thema; nu staat het eerste beeldje ervoor."), true});
    PairsCheck own;
    PairsCheck &check = checker ? *checker : own;
    check.check(document.pairsFile(), document.lines());
    QSet<QString> told; // one word a card: both pale warnings say the same
    QSet<int> lineTold;
    for (const PairsCheck::Problem &problem : check.problems()) {
        // A level-2 pair that repeats level 1 is told on its first card.
        const int card = problem.kind == PairsCheck::Kind::SameAsLevel1 ? 2
                         : problem.field < 0                            ? -1
                                                                        : cardOf(problem.field);
        // A line not yet begun, or left empty at level 2, is one thing to do, not eight or four.
        if (problem.line > 0 && lineEmpty(document, problem.line, {0, 1, 2, 3, 4, 5, 6, 7})) {
            if (!lineTold.contains(problem.line))
                problems.append(
                    {problem.line, -1, QStringLiteral("Deze regel is nog leeg: kies vier beeldjes."), false});
            lineTold.insert(problem.line);
            continue;
        }
        // Only problems of the level-2 cards or of the whole line are merged. With cards 2 and 3
        // blank, their missing pictures and names become one message on card 2, while a bad
        // picture on card 0 of the same line is still told by itself.
        if (problem.line > 0 && (card == 2 || card == 3 || card < 0)
            && lineEmpty(document, problem.line, {2, 3, 6, 7})) {
            if (!lineTold.contains(problem.line))
                problems.append({problem.line, 2, level2Missing(), false});
            lineTold.insert(problem.line);
            continue;
        }
        const CellProblem cell{problem.line, card, text(problem, document),
                               problem.kind == PairsCheck::Kind::PalePicture
                                   || problem.kind == PairsCheck::Kind::SameAsLevel1};
        const QString key = QStringLiteral("%1/%2/%3").arg(cell.line).arg(cell.field).arg(cell.text);
        if (told.contains(key))
            continue;
        told.insert(key);
        problems << cell;
    }
    return problems;
}

// serves has the last word: a level that can be dealt gives an empty answer even when problems
// remain.
QString levelBlocker(const ThemeDocument &document, int level, PairsCheck *checker)
{
    PairsCheck own;
    PairsCheck &check = checker ? *checker : own;
    check.check(document.pairsFile(), document.lines());
    if (check.serves(level))
        return {};
    for (const PairsCheck::Problem &problem : check.problems()) {
        // Any level other than 1 is judged as level 2.
        if (!(level == 1 ? problem.level1 : problem.level2))
            continue;
        // The problem's text is filled in last, so a '%1' inside it is not taken for a place to
        // fill.
        return problem.line > 0 ? QStringLiteral("Niveau %1 kan nog niet: regel %2. %3")
                                      .arg(level)
                                      .arg(problem.line)
                                      .arg(text(problem, document))
                                : QStringLiteral("Niveau %1 kan nog niet: %2").arg(level).arg(text(problem, document));
    }
    // Reached when the checker refuses the level without a problem marked for it; the answer must
    // not be empty, as that would mean the level can be played.
    return QStringLiteral("Niveau %1 kan nog niet.").arg(level);
}

} // namespace maker
