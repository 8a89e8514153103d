#include "spel/PlayOn.h"
#include "spel/PairsFile.h"

namespace spel {

PlayOn choosePlayOn(const PairsFile &fresh, const PairsFile &lastGood, bool dealtBefore, int level,
                    const PairsFile *fallback)
{
    using Message = PlayOn::Message;
    using Reading = PlayOn::Reading;
    if (fresh.serves(level))
        return {Reading::New, level, Message::None};
    // The file broke during play (edited, or a level it doesn't serve), or
    // at the start a remembered level or theme can't be played now: the
    // child plays on, from the new reading at the other level if it serves
    // that, else from what was played before or the default theme.
    const int other = level == 1 ? 2 : 1;
    if (fresh.serves(other))
        return {Reading::New, other, Message::OtherLevel};
    if (!dealtBefore) {
        if (fallback && fallback->serves(level))
            return {Reading::Fallback, level, Message::OtherTheme};
        if (fallback && fallback->serves(other))
            return {Reading::Fallback, other, Message::OtherTheme};
        return {Reading::New, level, Message::Fatal};
    }
    if (lastGood.serves(level))
        return {Reading::LastGood, level, Message::SameLevel};
    const int kept = lastGood.level();
    return {Reading::LastGood, kept, kept == level ? Message::SameLevel : Message::OtherLevel};
}

} // namespace spel
