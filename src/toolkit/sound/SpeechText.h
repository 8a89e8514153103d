#pragma once
// What espeak-ng may be handed: every text the voice says and every entry of a
// pronunciation table passes here first. Qt Core only, so the fuzzer links it
// without the rest of the toolkit.
//
// espeak-ng 1.51 overflows its buffers on a phoneme word of 353 characters in
// [[ ]], and on a word of 169 bytes that starts like an abbreviation ("a." and
// 167 letters); a replacement of 100 kB of words takes half a minute and a
// gigabyte and a half to synthesise. The bounds below stand far below those,
// and far above any Dutch name ("kinderdagverblijfleidster" is 25).
#include <QString>
#include <QStringList>

namespace toolkit::speechtext {

// A word outside [[ ]]: a run without spaces, in UTF-8 bytes.
constexpr int MaxWordBytes = 64;
// Consonants in a row (a word without vowels is spelled letter by letter).
constexpr int MaxConsonants = 12;
// A phoneme word inside [[ ]]: a run without spaces, in characters.
constexpr int MaxPhonemeWord = 64;
// A table entry's word, and what it is replaced by.
constexpr int MaxEntryWord = 40;
constexpr int MaxReplacement = 100;
// A whole text as the engine gets it, in characters: a name of 200 with the
// thanks around it, and the instruction, fit.
constexpr int MaxSpoken = 500;
// A pronunciation table: a few hundred entries fit.
constexpr qint64 MaxTableBytes = 64 * 1024;

// The text made safe for the engine: characters outside the list (letters,
// marks, digits, spaces and . , ! ? ' - : ; ( ) ") become spaces, phonemes
// within [[ ]] keep only printable ASCII and a [[ that is never closed goes,
// a word or phoneme word over its bound is split by spaces, and the text is
// cut after the last whole word within MaxSpoken. Spaces are collapsed.
QString forEngine(const QString &text);

// Why espeak-ng can't take "word|spoken" as a table entry, in Dutch; empty
// when it can. Nothing is mended: a teacher sees what to change.
QString entryProblem(const QString &word, const QString &spoken);

// The problems of a pronunciation table (bytes as read from the file named
// shortName), one Dutch line each; empty when every entry can be used.
QStringList tableProblems(const QByteArray &bytes, const QString &shortName);

// The same for the table file at path, read as the game reads it (an ordinary
// file within MaxTableBytes); a missing file has no problems.
QStringList tableFileProblems(const QString &path);

} // namespace toolkit::speechtext
