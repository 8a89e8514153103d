#pragma once

namespace spel {

class PairsFile;

// What a set-up deals from once the pairs file has been read again: the new
// reading, or the last good one when the file broke during play.
struct PlayOn
{
    enum class Reading { New, LastGood };
    enum class Message {
        None,       // the new reading serves the level asked for
        Fatal,      // nothing was ever dealt: there is nothing to play
        SameLevel,  // plays on from the last good reading, at the level asked for
        OtherLevel, // plays on at the other level
    };

    Reading reading = Reading::New;
    int level = 1;
    Message message = Message::None;
};

// fresh: the file as read now; lastGood: the reading the game dealt from
// last; dealtBefore: whether an exercise was ever dealt; level: the level
// asked for. The other level is taken only when the level asked for can't be
// served by either reading.
PlayOn choosePlayOn(const PairsFile &fresh, const PairsFile &lastGood, bool dealtBefore, int level);

} // namespace spel
