/*
 * Keeps one exercise as slot and column numbers, from the draws to the last drop. KiesReeks() must
 * come before LaadKaart(), which depends on both its draws, and SchikDoelen() before the first
 * drag, as it decides which card each target takes. A move then runs through pickCard(),
 * dragOver() and drop().
 */
#include "spel/Oefening.h"
#include "spel/PairsFile.h"
#include "spel/Random.h"

#include <algorithm>

namespace spel {

namespace {
// For each arrangement, the slot whose pair fills columns 0 to 3.
constexpr int Slots[Oefening::Arrangements][Oefening::Cards] = {{1, 3, 0, 2}, {2, 0, 3, 1}, {3, 0, 2, 1}, {1, 0, 3, 2}};
} // namespace

QString Oefening::cardTag(int i)
{
    return QString::number(i + 1);
}

void Oefening::reset()
{
    m_total = 0;
    m_inHand = None;
    m_over = None;
    m_placed.fill(false);
}

void Oefening::KiesReeks(Random &random)
{
    m_reeks = random.draw(Series);
    m_omkeer = random.draw(2);
}

Oefening::Kaart Oefening::LaadKaart(const PairsFile &paren, int k)
{
    const int line = regel(k);
    const PairsFile::Pair pair = paren.pair(line);
    const PairsFile::Member &bron = m_omkeer == 1 ? pair.a : pair.b;
    const PairsFile::Member &partner = m_omkeer == 1 ? pair.b : pair.a;
    m_bronBeeld[k] = bron.picture;
    m_partnerBeeld[k] = partner.picture;
    m_bronNaam[k] = bron.name;
    m_partnerNaam[k] = partner.name;
    return {bron.picture, line};
}

void Oefening::SchikDoelen(Random &random)
{
    m_schikking = random.draw(Arrangements);
    for (int j = 0; j < Cards; ++j)
        m_cardFor[j] = slotInColumn(j);
}

int Oefening::slotInColumn(int j) const
{
    // Schikking counts from 1 and the table from 0: Schikking 2 puts slot 2 in column 0, so that
    // target's key is "3".
    return Slots[m_schikking - 1][j];
}

void Oefening::pickCard(int i)
{
    m_inHand = i;
}

void Oefening::dragOver(int j)
{
    m_over = m_cardFor.at(j);
}

Oefening::Drop Oefening::drop(int j)
{
    if (m_over != m_inHand)
        return Drop::Refused;
    m_placed.at(j) = true;
    // Counting afresh keeps a second drop on a filled target from raising the total.
    m_total = int(std::count(m_placed.begin(), m_placed.end(), true));
    return complete() ? Drop::Complete : Drop::Placed;
}

} // namespace spel
