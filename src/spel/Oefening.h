#pragma once
#include <QString>
#include <array>

namespace spel {

class PairsFile;
class Random;

// One exercise: which pairs are dealt, which member is the card, where the
// partners stand, and what the child has placed. No window: the board shows
// it and passes the child's moves in.
class Oefening
{
public:
    // Four cards a round, each with one target; the columns of the partner
    // and target rows are as many.
    static constexpr int Cards = 4;
    // A round's lines start at one of the first six (Reeks) and go on in
    // steps of three, so four cards reach line 15 at most.
    static constexpr int Series = 6;
    static constexpr int LineStep = 3;
    // The orders the partners can stand in (Schikking).
    static constexpr int Arrangements = 4;

    // What a drop did. Complete on the drop that fills the fourth target and
    // on every accepted drop after it: the end of the round is told again.
    enum class Drop { Refused, Placed, Complete };

    // The Tag of card i (0 to 3), as the layout gives it: "1" to "4".
    static QString cardTag(int i);

    // A new exercise: nothing in hand, nothing placed.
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
    int regel(int k) const { return m_reeks + LineStep * k; }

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
    QString doelTag(int j) const { return cardTag(m_cardFor.at(j)); }
    // Whether target j holds its card, and how many do.
    bool placed(int j) const { return m_placed.at(j); }
    int total() const { return m_total; }
    bool complete() const { return m_total == Cards; }

    // The same as the board's hidden text fields show it: the Tags of the
    // card in hand and of the target last under it ("0" for none), each
    // target's "1" once placed, and the total.
    QString txtKeuze() const { return QString::number(m_inHand + 1); }
    QString txtKeuze2() const { return QString::number(m_over + 1); }
    QString txtBeeld1(int j) const { return m_placed.at(j) ? QStringLiteral("1") : QStringLiteral("0"); }
    QString txtTotaal() const { return QString::number(m_total); }

private:
    static constexpr int None = -1;

    int m_reeks = 1;
    int m_omkeer = 1;
    int m_schikking = 1;
    std::array<QString, Cards> m_bronBeeld;
    std::array<QString, Cards> m_partnerBeeld;
    std::array<QString, Cards> m_bronNaam;
    std::array<QString, Cards> m_partnerNaam;
    // The card (0 to 3) each target takes.
    std::array<int, Cards> m_cardFor{0, 1, 2, 3};
    int m_inHand = None;
    // The card whose target was last under the card in hand.
    int m_over = None;
    std::array<bool, Cards> m_placed{};
    int m_total = 0;
};

} // namespace spel
