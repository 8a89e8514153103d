#pragma once
#include "spel/Oefening.h"
#include "spel/PairsFile.h"
#include "spel/Random.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <utility>

namespace spel {

// Deals the exercises of one run from a pairs file that may change or break
// between rounds, without a window: which reading a round is dealt from and
// at which level, what a picture that breaks is replaced by, and what the
// child's grown-up is told (each message once, all of a set-up together).
// The board shows what it deals and loads the pictures.
class Dealer
{
public:
    // Reads and judges a pairs file for a level, as PairsFile::read does;
    // false with a Dutch message naming the file.
    using PairsReader = std::function<bool(const QString &path, int level, PairsFile *pairs, QString *error)>;

    explicit Dealer(PairsReader read);

    struct Ask
    {
        QString pairsFile; // the chosen theme's
        int level = 1;
        // The default theme a remembered one gives way to at the start; empty
        // when there is none to give way to (the chosen is the default).
        QString fallbackFile;
        QString fallbackName;
    };
    struct Reading
    {
        // Nothing can be played: the message ends the program.
        bool fatal = false;
        QString fatalMessage;
        int level = 1; // the level the round is dealt at
        // The default theme is dealt from instead of the chosen one.
        bool fellBack = false;
    };
    // Reads the pairs file for a new round and chooses what it is dealt from.
    Reading read(const Ask &ask);

    // The round's draws (the lines, the side, the arrangement) from the reading.
    void KiesReeks() { m_oefening.KiesReeks(m_random); }
    Oefening::Kaart LaadKaart(int k) { return m_oefening.LaadKaart(m_pairs, k); }
    void SchikDoelen() { m_oefening.SchikDoelen(m_random); }

    // A picture of slot k's line failed to load for the reason given. Before
    // any round was dealt this is the end: the message to end with is
    // returned. Later the child plays on, with the earlier reading of the
    // picture when the board kept one (earlierKept), and it is told once.
    QString pictureFailed(int line, const QString &problem, bool earlierKept);

    // The set-up is done: from now on a file that breaks is played past.
    void dealt() { m_dealtBefore = true; }
    bool dealtBefore() const { return m_dealtBefore; }
    // What this set-up has to tell, in the order it arose; empty after.
    QStringList takeProblems() { return std::exchange(m_problems, {}); }

    // The pairs file the round is dealt from (its pictures and its
    // pronunciation table lie beside it), and its reading.
    const QString &source() const { return m_source; }
    const PairsFile &pairs() const { return m_pairs; }
    const Oefening &oefening() const { return m_oefening; }
    Oefening &oefening() { return m_oefening; }
    Random &random() { return m_random; }

private:
    // Keeps a message for the end of the set-up, unless it was told before.
    void tellOnce(const QString &message);

    PairsReader m_read;
    Oefening m_oefening;
    Random m_random;
    PairsFile m_pairs;
    QString m_source;
    // The file asked for in this set-up, named in a picture's message.
    QString m_asked;
    bool m_dealtBefore = false;
    QSet<QString> m_told;
    QStringList m_problems;
};

// The last good reading of each picture of this round and the round before:
// enough to play on when a picture breaks, without keeping every photo ever
// shown. T is whatever the board shows a picture as.
template<class T>
class StandIns
{
public:
    // A new round: what this one read well is now the round before's.
    void newRound() { m_before = std::exchange(m_now, {}); }
    void keep(const QString &path, const T &picture) { m_now.insert(path, picture); }
    // The last good reading of path, or a default T when there is none.
    T find(const QString &path) const { return m_now.value(path, m_before.value(path)); }

private:
    QHash<QString, T> m_now;
    QHash<QString, T> m_before;
};

} // namespace spel
