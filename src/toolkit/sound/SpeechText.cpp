/*
 * Makes any text fit for espeak-ng and tells in Dutch what is wrong with it. Scan does both in one
 * walk from left to right: it gathers bounded words as tokens, remembers the first problem, and
 * then joins the tokens into one bounded string. forEngine keeps that string and drops the
 * problem, while entryProblem keeps the problem and drops the string, so both go by the same
 * rules. The table functions put each entry line through entryProblem and add the place where it
 * stands.
 */
#include "toolkit/sound/SpeechText.h"
#include "toolkit/files/SafeFile.h"

#include <QFileInfo>

#include <QRegularExpression>

namespace toolkit::speechtext {

namespace {

// Marks on one letter: enough for any script's accents, not a tower of them.
constexpr int MaxMarks = 4;
// Looked up by single UTF-16 unit, so a sign that needs a surrogate pair can't be let through by
// adding it here.
const QString Punctuation = QStringLiteral(".,!?'-:;()\"\u2019");

bool isConsonant(QChar c)
{
    // Decomposed first, so that an accent doesn't hide the base letter: "ç" becomes "c" plus a
    // mark and counts as a consonant. The y is not in the list and breaks a run as a vowel does.
    const QString base = QString(c).normalized(QString::NormalizationForm_D).left(1).toLower();
    return !base.isEmpty() && QStringLiteral("bcdfghjklmnpqrstvwxz").contains(base.at(0));
}

QString shown(const QString &text)
{
    // 24 characters are shown whole; 25 become the first 20 and an ellipsis.
    return text.size() > 24 ? text.left(20) + QStringLiteral("…") : text;
}

// One pass over a text: the safe text, and the first thing that had to be
// mended, in Dutch.
class Scan
{
public:
    // The whole scan runs here, so text and problem are final once the object exists. The
    // parameter hides the member text, which starts empty and is filled by assemble.
    explicit Scan(const QString &text) { run(text); }
    QString text;
    QString problem;

private:
    struct Token
    {
        QString text;
        bool phonemes;
        bool spaced; // apart from what came before it
    };
    QList<Token> m_tokens;
    QString m_word;
    int m_wordBytes = 0;
    int m_consonants = 0;
    // Waits for the next token that is stored. Empty words leave it set, so several spaces in a
    // row count as one.
    bool m_spaced = false;

    void note(const QString &reason)
    {
        // Only the first reason is kept, but the scan goes on, as forEngine needs the rest of the
        // text mended.
        if (problem.isEmpty())
            problem = reason;
    }

    void endWord(bool phonemes)
    {
        // Separators in a row end words that were never begun; these must leave no token, or
        // assemble would put in extra spaces.
        if (!m_word.isEmpty()) {
            m_tokens.append({m_word, phonemes, m_spaced});
            m_spaced = false;
        }
        m_word.clear();
        m_wordBytes = 0;
        m_consonants = 0;
    }

    // A space before the next word.
    void separate(bool phonemes)
    {
        endWord(phonemes);
        m_spaced = true;
    }

    // A letter, digit or sign with the marks on it, outside [[ ]].
    void addCluster(const QString &cluster, bool consonant)
    {
        const int bytes = int(cluster.toUtf8().size());
        // Checked before adding, so a word never passes the bound and a letter keeps its marks: at
        // 63 bytes an "é" of two bytes would make 65, and starts a new word instead.
        if (m_wordBytes + bytes > MaxWordBytes) {
            note(QStringLiteral("het woord \"%1\" is te lang voor de stem").arg(shown(m_word + cluster)));
            separate(false);
        }
        m_consonants = consonant ? m_consonants + 1 : 0;
        if (m_consonants > MaxConsonants) {
            note(QStringLiteral("te veel medeklinkers achter elkaar in \"%1\"").arg(shown(m_word + cluster)));
            separate(false);
            // separate has set the count to 0, but the consonant in hand opens the new word and
            // must be counted.
            m_consonants = 1;
        }
        m_word += cluster;
        m_wordBytes += bytes;
    }

    // Takes one character at i, with its marks, and returns the index after it. That is always
    // past i, which is what lets the loop in run end.
    qsizetype plain(const QString &text, qsizetype i)
    {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            // Tabs and line breaks are both space and control character: forEngine turns them into
            // a space, entryProblem refuses them.
            if (c.category() == QChar::Other_Control)
                note(QStringLiteral("er staat een stuurteken in"));
            separate(false);
            return i + 1;
        }
        qsizetype next = i + 1;
        const bool pair = c.isHighSurrogate() && next < text.size() && text.at(next).isLowSurrogate();
        if (pair)
            ++next;
        // A lone surrogate stays a single unit here; it is neither letter nor digit, so it is
        // dropped below.
        const uint code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        const QChar::Category kind = QChar::category(code);
        const bool letter = QChar::isLetter(code);
        // For a pair, c is only its first half and says nothing about the sign, so the list is not
        // asked.
        if (!letter && kind != QChar::Number_DecimalDigit && !(!pair && Punctuation.contains(c))) {
            if (kind == QChar::Other_Control)
                note(QStringLiteral("er staat een stuurteken in"));
            else
                note(QStringLiteral("het teken \"%1\" kan de stem niet zeggen").arg(text.mid(i, next - i)));
            // A dropped character parts the words around it: "a€b" becomes "a b". A mark with no
            // letter, digit or sign before it ends up here too.
            separate(false);
            return next;
        }
        QString cluster = text.mid(i, next - i);
        // Marks belong to the letter before them; more than a few are dropped.
        int marks = 0;
        // Dropped marks are still stepped over; left in place they would come back as unknown
        // characters and split the word. A digit or sign keeps none.
        while (next < text.size() && text.at(next).isMark()) {
            if (letter && ++marks <= MaxMarks)
                cluster += text.at(next);
            else
                note(QStringLiteral("te veel tekens op één letter"));
            ++next;
        }
        addCluster(cluster, letter && !pair && isConsonant(c));
        return next;
    }

    void phonemeText(const QString &inside)
    {
        for (const QChar c : inside) {
            if (c == QLatin1Char(' ')) {
                separate(true);
                continue;
            }
            if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('[') || c == QLatin1Char(']')) {
                note(QStringLiteral("tussen [[ en ]] mogen alleen klanktekens staan, zonder \"%1\"").arg(c));
                // Whitespace such as a tab still parts phoneme words. Other refused characters
                // vanish without a gap: "aéb" gives "ab".
                if (c.isSpace())
                    separate(true);
                continue;
            }
            if (m_word.size() >= MaxPhonemeWord) {
                note(QStringLiteral("de klanken \"%1\" zijn te lang voor de stem").arg(shown(m_word)));
                separate(true);
            }
            m_word += c;
        }
        // Without this the last phoneme word would run on into the plain text after ]].
        endWord(true);
    }

    void run(const QString &in)
    {
        qsizetype i = 0;
        while (i < in.size()) {
            if (in.mid(i, 2) == QLatin1String("[[")) {
                const qsizetype close = in.indexOf(QLatin1String("]]"), i + 2);
                if (close < 0) {
                    note(QStringLiteral("er staat [[ zonder ]]"));
                    i += 2; // an unclosed [[ is no phoneme text
                    continue;
                }
                // Ends the word without marking a space, so that "a[[b]]" keeps the brackets
                // against the letter.
                endWord(false);
                phonemeText(in.mid(i + 2, close - i - 2));
                i = close + 2;
                continue;
            }
            i = plain(in, i);
        }
        endWord(false);
        assemble();
    }

    // The words one space apart, phoneme words within one [[ ]], cut after the
    // last whole word that fits.
    void assemble()
    {
        bool inPhonemes = false;
        for (const Token &token : std::as_const(m_tokens)) {
            // [[ and ]] end a word for espeak-ng as a space does, so what the
            // text had right against them stays there.
            QString add;
            // For "ik [[a b]] ja" the pieces are "ik", " [[a", " b" and "]] ja". Two tokens of the
            // same kind always get a space between them, so "a[[]]b" becomes "a b".
            if (token.phonemes && !inPhonemes)
                add = token.spaced && !text.isEmpty() ? QStringLiteral(" [[") : QStringLiteral("[[");
            else if (!token.phonemes && inPhonemes)
                add = token.spaced ? QStringLiteral("]] ") : QStringLiteral("]]");
            else if (!text.isEmpty())
                add = QStringLiteral(" ");
            add += token.text;
            // The 2 keeps room for the closing ]], which is added after the loop and must not push
            // the text over MaxSpoken.
            if (text.size() + add.size() + (token.phonemes ? 2 : 0) > MaxSpoken) {
                note(QStringLiteral("de tekst is te lang voor de stem"));
                break;
            }
            text += add;
            inPhonemes = token.phonemes;
        }
        if (inPhonemes)
            text += QLatin1String("]]");
        text = text.trimmed();
    }
};

} // namespace

// The cut can halve a surrogate pair or lose a closing ]]; Scan copes with both.
QString forEngine(const QString &text)
{
    // A text far over the bound is not looked at whole.
    return Scan(text.left(4 * MaxSpoken)).text;
}

QString entryProblem(const QString &word, const QString &spoken)
{
    // Speech::mended looks up runs of letters only, so a key with a digit, a hyphen or a space
    // would never be found.
    static const QRegularExpression oneWord(QStringLiteral("^\\p{L}+$"));
    if (!oneWord.match(word).hasMatch())
        return QStringLiteral("\"%1\" is geen los woord: alleen letters, zonder spaties").arg(shown(word));
    if (word.size() > MaxEntryWord)
        return QStringLiteral("het woord \"%1\" is te lang (hoogstens %2 letters)").arg(shown(word)).arg(MaxEntryWord);
    if (spoken.isEmpty())
        return QStringLiteral("de uitspraak van \"%1\" is leeg").arg(word);
    if (spoken.size() > MaxReplacement)
        return QStringLiteral("de uitspraak van \"%1\" is te lang (hoogstens %2 tekens)").arg(word).arg(MaxReplacement);
    // What forEngine would quietly mend is a reason to refuse here. The word is quoted whole from
    // this point on, as its length has been checked.
    const QString problem = Scan(spoken).problem;
    return problem.isEmpty() ? QString() : QStringLiteral("de uitspraak van \"%1\": %2").arg(word, problem);
}

QStringList tableProblems(const QByteArray &bytes, const QString &shortName)
{
    QStringList problems;
    // Faults of the file as a whole come first and give one line, not one for each line of a
    // binary file.
    if (bytes.size() > MaxTableBytes)
        return {
            QStringLiteral("%1: het bestand is te groot (hoogstens %2 kB)").arg(shortName).arg(MaxTableBytes / 1024)};
    // Bytes that are not valid UTF-8 decode to the replacement character, which is how they are
    // noticed.
    if (bytes.contains('\0') || QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter))
        return {QStringLiteral("%1: dit is geen tekstbestand in UTF-8").arg(shortName)};
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = QString::fromUtf8(lines.at(n)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first | splits the line. A later one belongs to the pronunciation, where Scan
        // accepts it within [[ ]] only.
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        const QString word = line.left(bar).trimmed();
        const QString spoken = bar < 0 ? QString() : line.mid(bar + 1).trimmed();
        const QString problem = bar < 0 ? QStringLiteral("er staat geen | tussen woord en uitspraak")
                                        : entryProblem(word, spoken);
        // Skipped lines are counted too, so the number matches the one in a text editor.
        if (!problem.isEmpty())
            problems << QStringLiteral("%1, regel %2: %3").arg(shortName).arg(n + 1).arg(problem);
    }
    return problems;
}

QStringList tableFileProblems(const QString &path)
{
    const QFileInfo info(path);
    // A link to nothing doesn't exist for Qt, yet it is no missing file: it goes on to the read
    // below.
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    QString error;
    if (!readDataFile(path, MaxTableBytes, &bytes, &error))
        return {QStringLiteral("%1: %2").arg(path, error)};
    return tableProblems(bytes, path);
}

} // namespace toolkit::speechtext
