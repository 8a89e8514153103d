#include "spel/Oefening.h"
#include "spel/PairsFile.h"
#include "spel/Random.h"

namespace spel {

namespace {
// For each arrangement, the slot whose pair fills columns 0 to 3.
constexpr int Slots[4][4] = {{1, 3, 0, 2}, {2, 0, 3, 1}, {3, 0, 2, 1}, {1, 0, 3, 2}};
} // namespace

QString Oefening::kaartTag(int i)
{
    return QString::number(i + 1);
}

void Oefening::reset()
{
    m_txtTotaal = QStringLiteral("0");
    m_txtKeuze = QStringLiteral("0");
    m_txtKeuze2 = QStringLiteral("0");
    for (QString &flag : m_txtBeeld1)
        flag = QStringLiteral("0");
}

void Oefening::KiesReeks(Random &random)
{
    m_reeks = random.draw(6);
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
    m_schikking = random.draw(4);
    for (int j = 0; j < 4; ++j)
        m_doelTag[j] = kaartTag(slotInColumn(j));
}

int Oefening::slotInColumn(int j) const
{
    return Slots[m_schikking - 1][j];
}

void Oefening::pickCard(int i)
{
    m_txtKeuze = kaartTag(i);
}

void Oefening::dragOver(int j)
{
    m_txtKeuze2 = m_doelTag.at(j);
}

Oefening::Drop Oefening::drop(int j)
{
    if (m_txtKeuze2 != m_txtKeuze)
        return Drop::Refused;
    m_txtBeeld1[j] = QStringLiteral("1");
    // The total is summed from the flags as numbers and written back as text.
    double total = 0;
    for (const QString &flag : m_txtBeeld1)
        total += flag.toDouble();
    m_txtTotaal = QString::number(total);
    return complete() ? Drop::Complete : Drop::Placed;
}

} // namespace spel
