#include "spel/PlayOn.h"
#include "spel/PairsFile.h"

namespace spel {

PlayOn choosePlayOn(const PairsFile &fresh, const PairsFile &lastGood, bool dealtBefore, int level)
{
    using Message = PlayOn::Message;
    using Reading = PlayOn::Reading;
    if (fresh.serves(level))
        return {Reading::New, level, Message::None};
    if (!dealtBefore)
        return {Reading::New, level, Message::Fatal};
    // The file broke during play (edited, or a level it doesn't serve): the
    // child plays on, from the new reading at the other level if it serves
    // that, else from the last good reading.
    const int other = level == 1 ? 2 : 1;
    if (fresh.serves(other))
        return {Reading::New, other, Message::OtherLevel};
    if (lastGood.serves(level))
        return {Reading::LastGood, level, Message::SameLevel};
    const int kept = lastGood.level();
    return {Reading::LastGood, kept, kept == level ? Message::SameLevel : Message::OtherLevel};
}

} // namespace spel
