#pragma once

namespace spel {

class PairsFile;

// What a set-up deals from once the pairs file has been read again: the new
// reading, or the last good one when the file broke during play.
struct PlayOn
{
    enum class Reading { New, LastGood, Fallback };
    enum class Message {
        None,       // the new reading serves the level asked for
        Fatal,      // nothing was ever dealt and nothing can be: there is nothing to play
        SameLevel,  // plays on from the last good reading, at the level asked for
        OtherLevel, // plays on at the other level
        OtherTheme, // starts with the fallback's pairs (the default theme), at level
    };

    Reading reading = Reading::New;
    int level = 1;
    Message message = Message::None;
};

// fresh: the file as read now; lastGood: the reading the game dealt from
// last; dealtBefore: whether an exercise was ever dealt; level: the level
// asked for; fallback: at the start, the default theme's reading when a
// remembered theme was asked for. The other level is taken only when the
// level asked for can't be served by either reading. A remembered choice
// never stops a start: the first deal takes the other level, then the
// fallback's pairs, and is fatal only when none of them can be played.
PlayOn choosePlayOn(const PairsFile &fresh, const PairsFile &lastGood, bool dealtBefore, int level,
                    const PairsFile *fallback = nullptr);

} // namespace spel
