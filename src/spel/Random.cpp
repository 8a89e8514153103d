/*
 * Hands out queued values first, in order and unchecked against k, and otherwise draws uniformly
 * from one Mersenne Twister.
 */
#include "spel/Random.h"

namespace spel {

Random::Random()
{
    std::random_device entropy;
    std::seed_seq seeds{entropy(), entropy(), entropy(), entropy()};
    m_engine.seed(seeds);
}

int Random::draw(int k)
{
    if (!m_queued.isEmpty())
        return m_queued.takeFirst();
    return std::uniform_int_distribution<int>(1, k)(m_engine);
}

} // namespace spel
