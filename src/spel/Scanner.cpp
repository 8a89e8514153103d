#include "spel/Scanner.h"

#include <utility>

namespace spel {

bool Scanner::isScanTime(int ms)
{
    return ms == 1000 || ms == 1500 || ms == 2000 || ms == 3000 || ms == 5000;
}

QList<Scanner::Item> Scanner::playOrder(const Round &round)
{
    QList<Item> items;
    if (round.complete)
        return {Item{Kind::Again, -1}};
    if (round.inHand >= 0 && round.inHand < int(round.cardPlaced.size())) {
        // A filled target takes nothing more: no need to wait for it.
        for (int j = 0; j < int(round.cardPlaced.size()); ++j) {
            if (!round.targetFilled[j])
                items << Item{Kind::Target, j};
        }
        items << Item{Kind::Back, round.inHand};
        return items;
    }
    for (int i = 0; i < int(round.cardPlaced.size()); ++i) {
        if (!round.cardPlaced[i])
            items << Item{Kind::Card, i};
    }
    return items;
}

void Scanner::setMode(Mode mode, int scanMs)
{
    m_scanMs = isScanTime(scanMs) ? scanMs : DefaultScanMs;
    if (mode == m_mode)
        return;
    m_mode = mode;
    stop();
}

void Scanner::start(const Round &round, qint64 nowMs)
{
    m_items = m_mode == Mode::Off ? QList<Item>() : playOrder(round);
    m_chosen = false;
    m_at = -1;
    m_downAt = {-1, -1};
    if (m_items.isEmpty())
        return;
    restart(nowMs);
}

void Scanner::restart(qint64 nowMs)
{
    m_resting = false;
    m_passes = 0;
    // The first item of a new scan stays lit longer: the child finds it first.
    light(0, nowMs + m_scanMs * 3 / 2);
}

void Scanner::stop()
{
    m_items.clear();
    m_at = -1;
    m_resting = false;
    m_chosen = false;
    m_speaking = false;
    m_dueAt = -1;
    m_downAt = {-1, -1};
}

void Scanner::light(int index, qint64 dueAt)
{
    m_at = index;
    m_dueAt = dueAt;
    m_speaking = m_waitForSpeech && m_mode == Mode::OneSwitch;
    ++m_lightings;
}

void Scanner::step(qint64 nowMs)
{
    int next = m_at + 1;
    if (next >= int(m_items.size())) {
        next = 0;
        ++m_passes;
    }
    if (m_mode == Mode::OneSwitch && m_passes >= PassesBeforeRest) {
        // No light running on in an empty room.
        m_resting = true;
        light(0, -1);
        m_speaking = false;
        return;
    }
    light(next, nowMs + m_scanMs);
}

Scanner::Item Scanner::feed(Input input, qint64 nowMs)
{
    if (input == Input::SpeechEnded) {
        if (!std::exchange(m_speaking, false))
            return {};
        // A name longer than the scan time: the next item as soon as it ends.
        if (m_dueAt >= 0 && nowMs > m_dueAt)
            m_dueAt = nowMs;
        advance(nowMs);
        return {};
    }
    const bool down = input == Input::Switch1Down || input == Input::Switch2Down;
    const int which = input == Input::Switch1Down || input == Input::Switch1Up ? 0 : 1;
    if (!scanning()) {
        m_downAt[which] = -1;
        return {};
    }
    if (down) {
        // A second press just after a choice is the same wish twice.
        const bool tooSoon = m_lastChoiceAt >= 0 && nowMs - m_lastChoiceAt < RepeatAfterChoiceMs;
        advance(nowMs);
        m_downAt[which] = tooSoon ? -1 : nowMs;
        m_downItem[which] = m_at;
        m_downResting[which] = m_resting;
        return {};
    }
    const qint64 downAt = std::exchange(m_downAt[which], -1);
    if (downAt < 0 || nowMs - downAt < ShortestPressMs)
        return {};
    advance(nowMs);
    if (m_downResting[which] || m_resting) {
        restart(nowMs);
        return {};
    }
    if (m_mode == Mode::TwoSwitches && which == 0) {
        step(nowMs);
        return {};
    }
    // What was lit when the switch went down, though the light moved on
    // while it was held.
    const int chosen = m_downItem[which] >= 0 && m_downItem[which] < int(m_items.size()) ? m_downItem[which] : m_at;
    m_at = chosen;
    m_chosen = true;
    m_dueAt = -1;
    m_speaking = false;
    m_lastChoiceAt = nowMs;
    return m_items.at(chosen);
}

void Scanner::advance(qint64 nowMs)
{
    while (scanning() && m_mode == Mode::OneSwitch && !m_resting) {
        const qint64 due = nextStepAt();
        if (due < 0 || nowMs < due)
            return;
        step(due);
    }
}

qint64 Scanner::nextStepAt() const
{
    if (!scanning() || m_mode != Mode::OneSwitch || m_resting || m_dueAt < 0)
        return -1;
    return m_speaking ? m_dueAt + LongestSpeechWaitMs : m_dueAt;
}

Scanner::Item Scanner::highlighted() const
{
    if (m_mode == Mode::Off || m_at < 0 || m_at >= int(m_items.size()))
        return {};
    return m_items.at(m_at);
}

} // namespace spel
