#pragma once
#include <QList>
#include <QSet>
#include <QString>

// Every way a pairs file fails the game, at both levels: what the game would
// stop on one at a time, found all at once for a teacher making her own file,
// and what spoils a round without stopping it (a picture or name twice in one
// round). Pictures too pale for the board are warned about only.
// It reads the file with the game's reader, finds pictures as the game does
// and loads them with the game's picture loader.
class PairsCheck
{
public:
    struct Problem
    {
        int line = 0;   // 0: the file as a whole
        int field = -1; // -1: the line as a whole
        QString text;
        bool level1 = true; // the levels the problem spoils; neither: a warning
        bool level2 = true;

        // "regel 4, veld 3: ...", one line for a report.
        QString describe() const;
    };

    // False with a Dutch reason when the file can't be read at all.
    bool run(const QString &pairsFile, QString *error);

    const QList<Problem> &problems() const { return m_problems; }
    bool serves(int level) const;

private:
    void checkPicture(int line, int field, const QString &literal, int level);
    void checkName(int line, int field, const QString &name, int level);
    void checkRounds();
    void add(int line, int field, const QString &text, int level);
    void warn(int line, int field, const QString &text);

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
};
