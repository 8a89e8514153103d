#include "toolkit/Speech.h"
#include "audio/AudioModule.h"
#include "spel/TextLines.h"
#include "toolkit/AudioLibrary.h"
#include "toolkit/Directories.h"
#include "toolkit/Logging.h"
#include "toolkit/SafeFile.h"
#include "toolkit/SoundEffects.h"

#include <QFile>
#include <QRegularExpression>

namespace toolkit {

namespace {
constexpr char VoiceName[] = "nl";
} // namespace

Speech &Speech::instance()
{
    static Speech speech;
    return speech;
}

Speech::~Speech()
{
    if (m_close)
        m_close();
}

bool Speech::open()
{
    if (m_tried)
        return m_say != nullptr;
    m_tried = true;
    AudioLibrary &audio = AudioLibrary::instance();
    if (!audio.open())
        return false; // the library has told why
    const PlonkiesAudioApi *api = audio.api();
    if (!api->speech_open(VoiceName)) {
        qCWarning(lcAudio) << "No voice: espeak-ng has no Dutch voice" << VoiceName << "here";
        return false;
    }
    m_say = api->speech_say;
    m_stop = api->speech_stop;
    m_close = api->speech_close;
    return true;
}

void Speech::say(const QString &text)
{
    const QString engineText = mended(text);
    emit speakRequested(text, engineText);
    if (open())
        m_say(engineText.toUtf8().constData(), 0, nullptr);
}

void Speech::sayAfterEffect(const QString &text, const QString &thenEffect)
{
    const QString engineText = mended(text);
    emit speakRequested(text, engineText);
    if (!open()) {
        if (!thenEffect.isEmpty())
            SoundEffects::instance().play(thenEffect);
        return;
    }
    // The module plays it, but it is a play request all the same.
    if (!thenEffect.isEmpty()) {
        emit SoundEffects::instance().playRequested(thenEffect);
        SoundEffects::instance().load(thenEffect);
    }
    m_say(engineText.toUtf8().constData(), 1,
          thenEffect.isEmpty() ? nullptr : QFile::encodeName(thenEffect).constData());
}

void Speech::stop()
{
    if (m_stop)
        m_stop();
}

QString Speech::mended(const QString &text)
{
    // Tests give each fixture a program directory of its own.
    const QString path = Directories::programPath(QStringLiteral("\\Data\\Uitspraak.txt"));
    if (path != m_tablePath)
        readTable(path);
    // A word starts with a letter or digit: a lone mark, such as an emoji's
    // variation selector, is no word.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : word.globalMatch(text)) {
        out += text.mid(done, m.capturedStart() - done);
        out += m_table.value(m.captured().toLower(), m.captured());
        done = m.capturedEnd();
    }
    return forEngine(out + text.mid(done));
}

QString Speech::forEngine(const QString &text)
{
    // Outside [[ ]] no control character reaches the engine (some make
    // espeak-ng read out of bounds); inside, only the printable ASCII its
    // phoneme names are made of.
    QString out;
    out.reserve(text.size());
    bool phonemes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!phonemes && text.mid(i, 2) == QLatin1String("[[")) {
            const qsizetype close = text.indexOf(QLatin1String("]]"), i + 2);
            if (close < 0) {
                ++i; // an unclosed [[ is no phoneme text
                continue;
            }
            phonemes = true;
            out += QLatin1String("[[");
            ++i;
            continue;
        }
        if (phonemes && text.mid(i, 2) == QLatin1String("]]")) {
            phonemes = false;
            out += QLatin1String("]]");
            ++i;
            continue;
        }
        if (phonemes) {
            if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('[') && c != QLatin1Char(']'))
                out += c;
        } else if (c.category() != QChar::Other_Control) {
            out += c;
        } else if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            out += QLatin1Char(' ');
        }
    }
    return out;
}

QString Speech::sayableWords(const QString &text)
{
    // A word starts with a letter or digit: a lone mark, such as an emoji's
    // variation selector, is no word.
    static const QRegularExpression word(
        QStringLiteral("[\\p{L}\\p{N}][\\p{L}\\p{M}\\p{N}]*(?:['\u2019-][\\p{L}\\p{N}][\\p{L}\\p{M}\\p{N}]*)*"));
    QStringList words;
    for (const QRegularExpressionMatch &m : word.globalMatch(text))
        words << m.captured();
    return words.join(QLatin1Char(' '));
}

// Lines "word|what the voice gets": a spelling it says right, or espeak-ng
// phonemes in [[ ]]. Empty lines and lines starting with '#' are skipped.
void Speech::readTable(const QString &path)
{
    m_tablePath = path;
    m_table.clear();
    QByteArray bytes;
    QString error;
    if (!readDataFile(path, limits::TextFile, &bytes, &error)) {
        qCWarning(lcAudio) << "Pronunciation table" << path << "not read:" << error;
        return;
    }
    QStringList skipped;
    m_table = spel::wordTable(bytes, &skipped);
    // A binary file would give a warning a line: one, with the count.
    if (!skipped.isEmpty())
        qCWarning(lcAudio).noquote() << QStringLiteral("Pronunciation table %1 skips %2 line(s), the first \"%3\"")
                                            .arg(path)
                                            .arg(skipped.size())
                                            .arg(skipped.first().left(60));
}

} // namespace toolkit
