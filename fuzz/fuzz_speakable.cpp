// What the voice hands espeak-ng: any text through the validator, and any
// table entry it accepts, must stay within the bounds. With FUZZ_SECONDS set
// (a timed run, not the replay), the real libespeak-ng then synthesises what
// passed, into a callback that drops the samples: an uninstrumented library,
// but a crash or abort in it is still a finding.
#include "toolkit/sound/SpeechText.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace toolkit::speechtext;

int dropSamples(short *, int, espeak_EVENT *)
{
    return 0;
}

bool engineReady()
{
    static const bool ready = [] {
        if (!std::getenv("FUZZ_SECONDS"))
            return false;
        if (espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) <= 0
            || espeak_SetVoiceByName("nl") != EE_OK)
            abort(); // asked for, but not there: no silent pass
        espeak_SetSynthCallback(dropSamples);
        return true;
    }();
    return ready;
}

void synthesise(const QString &text)
{
    if (!engineReady() || text.isEmpty())
        return;
    const QByteArray bytes = text.toUtf8();
    espeak_Synth(bytes.constData(), size_t(bytes.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8 | espeakPHONEMES,
                 nullptr, nullptr);
    espeak_Synchronize();
}

// Every word and phoneme word within its bound, and the whole text too:
// words end at spaces and at [[ and ]].
void checkBounds(const QString &text)
{
    if (text.size() > MaxSpoken)
        abort();
    bool phonemes = false;
    QString word;
    auto endWord = [&] {
        if (phonemes ? word.size() > MaxPhonemeWord : word.toUtf8().size() > MaxWordBytes)
            abort();
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString two = text.mid(i, 2);
        if (two == QLatin1String(phonemes ? "]]" : "[[")) {
            endWord();
            phonemes = !phonemes;
            ++i;
        } else if (text.at(i) == QLatin1Char(' ')) {
            endWord();
        } else if (text.at(i) == QLatin1Char('[') || text.at(i) == QLatin1Char(']')) {
            abort(); // a bracket that is no [[ ]]
        } else {
            word += text.at(i);
        }
    }
    endWord();
    if (phonemes)
        abort(); // a [[ left open
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QString engineText = forEngine(text);
    checkBounds(engineText);
    if (forEngine(engineText) != engineText) // what passed once passes unchanged
        abort();
    synthesise(engineText);

    // The first line as a table entry: one taken is said as it is.
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar > 0) {
        const QString word = text.left(bar);
        const QString spoken = text.mid(bar + 1);
        if (entryProblem(word, spoken).isEmpty()) {
            if (spoken.size() > MaxReplacement)
                abort();
            synthesise(spoken);
        }
    }
    tableProblems(bytes, QStringLiteral("Uitspraak.txt"));
    return 0;
}
