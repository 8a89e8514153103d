#pragma once
#include <QList>
#include <random>

namespace spel {

// Random draws for the game: one generator, seeded once from the system's
// entropy source, every draw uniform and independent of the others.
class Random
{
public:
    Random();

    // An integer from 1 to k, each with the same chance.
    int draw(int k);

    // For tests: a fixed seed, or the exact values the next draws return.
    void seed(unsigned int value) { m_engine.seed(value); }
    void queue(const QList<int> &values) { m_queued += values; }

private:
    std::mt19937 m_engine;
    QList<int> m_queued;
};

} // namespace spel
