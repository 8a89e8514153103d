/*
 * Looks tunes up by their tag, not their place in the table: 5 finds "duits.mid", the first entry.
 */
#include "spel/Tunes.h"

namespace spel {

const char *tuneFile(int n)
{
    if (n == IntroTune)
        return "cooleys.mid";
    for (const Tune &tune : Tunes) {
        if (tune.tag == n)
            return tune.file;
    }
    return nullptr;
}

bool isTuneTag(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (const Tune &tune : Tunes) {
        // Comparing as text refuses "05" and " 5".
        if (text == QString::number(tune.tag))
            return true;
    }
    return false;
}

} // namespace spel
