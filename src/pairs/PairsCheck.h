#pragma once
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <vector>

namespace pairs {

// Every way a pairs file fails the game, at both levels: what the game would
// stop on one at a time, found all at once for a teacher making her own file,
// and what spoils a round without stopping it (a picture or name twice in one
// round). Pictures too pale for the board, and a level-2 pair that is a
// level-1 pair too, are warned about only.
// It reads the file with the game's reader, finds pictures as the game does
// and loads them with the game's picture loader. The Maker checks the lines a
// teacher is editing the same way, before they are saved.
class PairsCheck
{
public:
    enum class Kind {
        FewLines,      // the file has fewer than 15 lines
        FewFields,     // the line is too short for a level
        NoPicture,     // the picture field is empty
        BadPicture,    // not found, or not usable
        PalePicture,   // a warning
        NoName,        // a warning: the child hears and reads nothing
        WideName,      // wider than its label
        RepeatPicture, // twice in a round: other is where it showed first
        RepeatName,
        SameAsLevel1, // a warning: level 2 deals a pair level 1 deals already
    };
    struct Problem
    {
        int line = 0;   // 0: the file as a whole
        int field = -1; // -1: the line as a whole
        QString text;
        bool level1 = true; // the levels the problem spoils; neither: a warning
        bool level2 = true;
        Kind kind = Kind::FewLines;
        int otherLine = 0; // a repeat's first showing
        int otherField = -1;

        // "regel 4, veld 3: ...", one line for a report.
        QString describe() const;
    };

    PairsCheck();
    ~PairsCheck();
    PairsCheck(const PairsCheck &) = delete;
    PairsCheck &operator=(const PairsCheck &) = delete;

    // False with a Dutch reason when the file can't be read at all.
    bool run(const QString &pairsFile, QString *error);
    // Lines 1 to 15 as their fields stand, not yet saved; pictures are found
    // as if the lines were in pairsFile.
    void check(const QString &pairsFile, const QList<QStringList> &lines);

    const QList<Problem> &problems() const { return m_problems; }
    bool serves(int level) const;

private:
    struct Pending;
    void warnPale(const Pending &pending, const QList<QPair<int, double>> &tooPale);
    void collectPaleness();
    void judged(const Pending &pending, const QList<QPair<int, double>> &tooPale);
    void checkPicture(int line, int field, const QString &literal, int level);
    void checkName(int line, int field, const QString &name, int level);
    void checkLines(const QList<QStringList> &lines);
    void checkRounds();
    void checkLevelsDiffer(const QList<QStringList> &lines);
    void add(Kind kind, int line, int field, const QString &text, int level);
    void warn(Kind kind, int line, int field, const QString &text);
    static Problem warning(Kind kind, int line, int field, const QString &text);

    // A picture or name as the rounds compare them.
    struct Seen
    {
        int line;
        int field;
        int level;
        QString key; // a picture's file, a name in lower case
        bool picture;
        QString text; // as written in the file
    };

    QString m_pairsFile;
    QList<Problem> m_problems;
    QList<Seen> m_seen;
    QSet<QString> m_judged; // pictures whose contrast was measured
    std::vector<Pending> m_pending;
    // A picture this checker read and judged, by its path: the next check
    // of an unchanged file (same time and size) neither reads nor judges it
    // again, so the Maker can check at every keystroke.
    struct Known
    {
        QDateTime modified;
        qint64 size = 0;
        QString absolute;
        QList<QPair<int, double>> tooPale;
    };
    QHash<QString, Known> m_known;
};

} // namespace pairs
