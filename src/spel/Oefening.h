#pragma once
#include <QString>
#include <array>

namespace spel {

class PairsFile;
class Random;

// One exercise: which pairs are dealt, which member is the card, where the
// partners stand, and what the child has placed. No window: the board shows
// it and passes the child's moves in. The state is text where the board's
// hidden fields hold text.
class Oefening
{
public:
    // What a drop did. Complete on the drop that fills the fourth target and
    // on every accepted drop after it: the end of the round is told again.
    enum class Drop { Refused, Placed, Complete };

    // The Tag of card i (0 to 3), as the layout gives it: "1" to "4".
    static QString kaartTag(int i);

    // A new exercise: every field back to "0", nothing placed.
    void reset();
    // Draws the lines (Reeks, 1 to 6) and the side (Omkeer, 1 or 2), in that order.
    void KiesReeks(Random &random);

    struct Kaart
    {
        QString beeld; // the card's picture field
        int regel = 0; // the line of the pairs file it came from
    };
    // Takes slot k's pair (line Reeks + 3k) from the pairs read, at their level.
    Kaart LaadKaart(const PairsFile &paren, int k);
    // Draws the arrangement (Schikking, 1 to 4) and gives each target its key.
    void SchikDoelen(Random &random);
    // The slot whose pair fills column j, once arranged.
    int slotInColumn(int j) const;
    // The line of the pairs file that slot k was dealt from.
    int regel(int k) const { return m_reeks + 3 * k; }

    // The child presses or picks up card i.
    void pickCard(int i);
    // The card in hand is over target j.
    void dragOver(int j);
    // The card in hand is let go over target j: placed when the target that
    // was last under it is the card's own.
    Drop drop(int j);

    int Reeks() const { return m_reeks; }
    int Omkeer() const { return m_omkeer; }
    int Schikking() const { return m_schikking; }
    const QString &BronBeeld(int k) const { return m_bronBeeld.at(k); }
    const QString &PartnerBeeld(int k) const { return m_partnerBeeld.at(k); }
    const QString &BronNaam(int k) const { return m_bronNaam.at(k); }
    const QString &PartnerNaam(int k) const { return m_partnerNaam.at(k); }
    // The key of target j: the Tag of the card it takes.
    const QString &doelTag(int j) const { return m_doelTag.at(j); }
    const QString &txtKeuze() const { return m_txtKeuze; }
    const QString &txtKeuze2() const { return m_txtKeuze2; }
    const QString &txtBeeld1(int j) const { return m_txtBeeld1.at(j); }
    const QString &txtTotaal() const { return m_txtTotaal; }
    bool complete() const { return m_txtTotaal.toDouble() == 4; }

private:
    int m_reeks = 1;
    int m_omkeer = 1;
    int m_schikking = 1;
    std::array<QString, 4> m_bronBeeld;
    std::array<QString, 4> m_partnerBeeld;
    std::array<QString, 4> m_bronNaam;
    std::array<QString, 4> m_partnerNaam;
    std::array<QString, 4> m_doelTag{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4")};
    QString m_txtKeuze = QStringLiteral("0");
    QString m_txtKeuze2 = QStringLiteral("0");
    std::array<QString, 4> m_txtBeeld1{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                       QStringLiteral("0")};
    QString m_txtTotaal = QStringLiteral("0");
};

} // namespace spel
