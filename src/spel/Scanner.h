#pragma once
#include <QList>
#include <QtGlobal>
#include <array>

namespace spel {

// Play with one or two switches: the items of the board lit one after the
// other, and a press chooses the one lit. No window and no clock of its own:
// the board feeds it the switches and the time in ms, asks what is lit, and
// does what a choice says (then starts it again with the board as it is).
//
// Two switches: switch 1 lights the next item, switch 2 chooses.
// One switch: the light moves by itself every scan time, the first item of a
// new scan one and a half times as long; either switch chooses. After three
// passes with no choice it rests on the first item, and the press that
// follows only starts it again.
class Scanner
{
public:
    enum class Mode { Off, OneSwitch, TwoSwitches };
    enum class Kind { None, Card, Target, Back, Again };
    struct Item
    {
        Kind kind = Kind::None;
        int index = -1; // the card (top to bottom) or the target (left to right)
        bool operator==(const Item &other) const { return kind == other.kind && index == other.index; }
        bool operator!=(const Item &other) const { return !(*this == other); }
    };
    enum class Input { Switch1Down, Switch1Up, Switch2Down, Switch2Up, SpeechEnded };

    // The board as the scan needs it.
    struct Round
    {
        std::array<bool, 4> cardPlaced{};   // by the card's place in the column
        std::array<bool, 4> targetFilled{}; // by the target's place in its row
        int inHand = -1;
        bool complete = false;
    };

    // Switches bounce, and children press twice.
    static constexpr qint64 ShortestPressMs = 100;
    static constexpr qint64 RepeatAfterChoiceMs = 300;
    static constexpr int PassesBeforeRest = 3;
    // A name that never tells its end (no voice) holds the scan no longer.
    static constexpr qint64 LongestSpeechWaitMs = 4000;
    // The scan times a teacher can choose, the default first.
    static constexpr int DefaultScanMs = 2000;
    static bool isScanTime(int ms);

    // The items in play order: the cards still to place, top to bottom; with
    // a card in hand the targets still free, left to right, and "terug"; a
    // complete round "Nog eens ?" alone.
    static QList<Item> playOrder(const Round &round);

    void setMode(Mode mode, int scanMs);
    Mode mode() const { return m_mode; }
    int scanMs() const { return m_scanMs; }
    // One switch only: each item lit waits for its name to be said.
    void setWaitForSpeech(bool wait) { m_waitForSpeech = wait; }

    // Starts over the round's items, the first one lit.
    void start(const Round &round, qint64 nowMs);
    // Nothing lit, nothing due.
    void stop();

    // A switch or the end of a name; returns the item chosen, or Kind::None.
    // After a choice nothing moves until start().
    Item feed(Input input, qint64 nowMs);
    // Takes every automatic step due by now.
    void advance(qint64 nowMs);
    // When advance() next has something to do; -1 for never (two switches,
    // resting, after a choice, or off).
    qint64 nextStepAt() const;

    Item highlighted() const;
    bool resting() const { return m_resting; }
    // Raised each time an item is lit, the same one again too: the board's
    // cue to move the mark and say the name.
    quint64 lightings() const { return m_lightings; }
    const QList<Item> &items() const { return m_items; }

private:
    void light(int index, qint64 dueAt);
    void restart(qint64 nowMs);
    void step(qint64 nowMs);
    bool scanning() const { return m_mode != Mode::Off && !m_items.isEmpty() && !m_chosen; }

    Mode m_mode = Mode::Off;
    int m_scanMs = DefaultScanMs;
    bool m_waitForSpeech = false;
    QList<Item> m_items;
    int m_at = -1;
    int m_passes = 0;
    bool m_resting = false;
    bool m_chosen = false;
    bool m_speaking = false;
    qint64 m_dueAt = -1;
    qint64 m_lastChoiceAt = -1;
    std::array<qint64, 2> m_downAt{-1, -1};
    // What was lit as each switch went down: that is what the child chose.
    std::array<int, 2> m_downItem{-1, -1};
    std::array<bool, 2> m_downResting{};
    quint64 m_lightings = 0;
};

} // namespace spel
