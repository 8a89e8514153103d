#include "toolkit/sound/Speech.h"
#include "audio/AudioModule.h"
#include "spel/TextLines.h"
#include "toolkit/files/Directories.h"
#include "toolkit/files/FileWrite.h"
#include "toolkit/files/SafeFile.h"
#include "toolkit/platform/Logging.h"
#include "toolkit/sound/AudioLibrary.h"
#include "toolkit/sound/SoundEffects.h"
#include "toolkit/sound/SpeechText.h"
#include "toolkit/sound/VoiceRecording.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace toolkit {

namespace {
constexpr char VoiceName[] = "nl";

QString keyOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('#')))
        return QString();
    return trimmed.left(trimmed.indexOf(QLatin1Char('|'))).trimmed().toLower();
}
} // namespace

Speech &Speech::instance()
{
    static Speech speech;
    return speech;
}

Speech::~Speech()
{
    if (m_onEnded)
        m_onEnded(nullptr, nullptr);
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
    m_busy = api->speech_busy;
    m_play = api->speech_play;
    m_onEnded = api->speech_on_ended;
    m_onEnded(&Speech::endedInModule, this);
    return true;
}

void Speech::endedInModule(void *context)
{
    auto *speech = static_cast<Speech *>(context);
    QMetaObject::invokeMethod(
        speech, [speech] { emit speech->speechEnded(); }, Qt::QueuedConnection);
}

void Speech::endedSilently()
{
    QMetaObject::invokeMethod(
        this, [this] { emit speechEnded(); }, Qt::QueuedConnection);
}

void Speech::say(const QString &text)
{
    const QString engineText = mended(text);
    emit speakRequested(text, engineText);
    if (!open()) {
        endedSilently();
        return;
    }
    // The teacher's own voice, where she recorded the name.
    const QVector<qint16> recording = recordingOf(m_playedTheme, text);
    if (!recording.isEmpty())
        m_play(recording.constData(), int(recording.size()), 0, nullptr);
    else
        m_say(engineText.toUtf8().constData(), 0, nullptr);
}

void Speech::playRecording(const QVector<qint16> &samples)
{
    if (open() && !samples.isEmpty())
        m_play(samples.constData(), int(std::min<qsizetype>(samples.size(), voicerecording::MaxFrames)), 0, nullptr);
}

QVector<qint16> Speech::recordingOf(const QString &themeFolder, const QString &name)
{
    const QString path = voicerecording::pathFor(themeFolder, name);
    const QFileInfo info(path);
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return {};
    QString why;
    QVector<qint16> samples;
    // A link may point anywhere: only a file inside the theme is the teacher's.
    const QString inside = QFileInfo(themeFolder).canonicalFilePath() + QLatin1Char('/');
    if (!info.canonicalFilePath().startsWith(inside)) {
        why = QStringLiteral("it lies outside the theme");
    } else {
        QByteArray bytes;
        if (readDataFile(path, voicerecording::MaxFileBytes, &bytes, &why))
            why = voicerecording::readWave(bytes, &samples);
    }
    if (why.isEmpty())
        return samples;
    if (!m_warnedRecordings.contains(path)) {
        m_warnedRecordings.insert(path);
        qCWarning(lcAudio).noquote() << "Recording" << path << "not played, the computer voice says it:" << why;
    }
    return {};
}

void Speech::sayAfterEffect(const QString &text, const QString &thenEffect)
{
    const QString engineText = mended(text);
    emit speakRequested(text, engineText);
    if (!open()) {
        if (!thenEffect.isEmpty())
            SoundEffects::instance().play(thenEffect);
        endedSilently();
        return;
    }
    // The module plays it, but it is a play request all the same.
    if (!thenEffect.isEmpty()) {
        emit SoundEffects::instance().playRequested(thenEffect);
        SoundEffects::instance().load(thenEffect);
    }
    const QByteArray then = thenEffect.isEmpty() ? QByteArray() : QFile::encodeName(thenEffect);
    const QVector<qint16> recording = recordingOf(m_playedTheme, text);
    if (!recording.isEmpty())
        m_play(recording.constData(), int(recording.size()), 1, then.isEmpty() ? nullptr : then.constData());
    else
        m_say(engineText.toUtf8().constData(), 1, then.isEmpty() ? nullptr : then.constData());
}

void Speech::stop()
{
    if (m_stop)
        m_stop();
}

bool Speech::synthesising() const
{
    return m_busy && m_busy() != 0;
}

QString Speech::mended(const QString &text, const QString &themeTable)
{
    // Tests give each fixture a program directory of its own.
    readTable(&m_table, Directories::programPath(QStringLiteral("\\Data\\Uitspraak.txt")), false);
    const QString themePath = themeTable.isEmpty() ? m_playedThemeTable : themeTable;
    // The game's own pairs lie beside the program's table: read once.
    if (themePath.isEmpty() || QFileInfo(themePath) == QFileInfo(m_table.path))
        m_themeTable = Table();
    else
        readTable(&m_themeTable, themePath, true);
    // A word starts with a letter or digit: a lone mark, such as an emoji's
    // variation selector, is no word.
    static const QRegularExpression word(QStringLiteral("\\p{L}+"));
    // Cut before the words are replaced, and no more looked at than the
    // engine will get.
    const QString bounded = text.left(4 * speechtext::MaxSpoken);
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &m : word.globalMatch(bounded)) {
        if (out.size() > 2 * speechtext::MaxSpoken)
            break;
        out += bounded.mid(done, m.capturedStart() - done);
        const QString key = m.captured().toLower();
        out += m_themeTable.words.value(key, m_table.words.value(key, m.captured()));
        done = m.capturedEnd();
    }
    return forEngine(out + bounded.mid(done));
}

void Speech::sayName(const QString &name, const QString &themeFolder)
{
    const QString engineText = mended(name, themeTablePath(themeFolder));
    emit speakRequested(name, engineText);
    if (!open()) {
        endedSilently();
        return;
    }
    const QVector<qint16> recording = recordingOf(themeFolder, name);
    if (!recording.isEmpty())
        m_play(recording.constData(), int(recording.size()), 0, nullptr);
    else
        m_say(engineText.toUtf8().constData(), 0, nullptr);
}

void Speech::setPlayedPairsFile(const QString &pairsFile)
{
    m_playedThemeTable = pairsFile.isEmpty() ? QString()
                                             : QFileInfo(pairsFile).absolutePath() + QStringLiteral("/Uitspraak.txt");
    // The pairs file lies in the theme's Data folder; its recordings beside that.
    m_playedTheme = pairsFile.isEmpty() ? QString() : QFileInfo(QFileInfo(pairsFile).absolutePath()).absolutePath();
}

QString Speech::themeTablePath(const QString &themeFolder)
{
    return Directories::join(themeFolder, QStringLiteral("\\Data\\Uitspraak.txt"));
}

QString Speech::themeEntry(const QString &themeFolder, const QString &word)
{
    readTable(&m_themeTable, themeTablePath(themeFolder), true);
    return m_themeTable.words.value(word.trimmed().toLower());
}

bool Speech::setThemeEntry(const QString &themeFolder, const QString &word, const QString &spoken, QString *error)
{
    const QString key = word.trimmed().toLower();
    const QString value = spoken.trimmed();
    // The same rule as the game's reading: what it would skip is not written.
    const QString problem = value.isEmpty() ? speechtext::entryProblem(key, QStringLiteral("x"))
                                            : speechtext::entryProblem(key, value);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    const QString path = themeTablePath(themeFolder);
    QStringList lines;
    if (QFileInfo::exists(path)) {
        QByteArray bytes;
        QString reason;
        if (!readDataFile(path, speechtext::MaxTableBytes, &bytes, &reason)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(path, reason);
            return false;
        }
        lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    } else {
        lines << QStringLiteral("# Uitspraak: woorden die de stem verkeerd zegt, en wat ze in de plaats krijgt.")
              << QStringLiteral("# Een woord per regel: woord|uitspraak.");
    }
    const QString entry = key + QLatin1Char('|') + value;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (keyOf(lines.at(i)) != key)
            continue;
        // The first entry is replaced, any later one for the word goes.
        if (!replaced && !value.isEmpty()) {
            lines[i] = entry;
            replaced = true;
        } else {
            lines.removeAt(i--);
        }
    }
    if (!replaced && !value.isEmpty())
        lines << entry;
    if (!writeFileAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error))
        return false;
    // Read again at the next word said, also when the clock did not move.
    m_themeTable = Table();
    return true;
}

QString Speech::forEngine(const QString &text)
{
    return speechtext::forEngine(text);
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
void Speech::readTable(Table *table, const QString &path, bool mayBeMissing)
{
    const QFileInfo info(path);
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (path == table->path && modified == table->modified && size == table->size)
        return;
    *table = Table{path, modified, size, {}};
    if (mayBeMissing && !info.exists())
        return;
    QByteArray bytes;
    QString error;
    if (!readDataFile(path, speechtext::MaxTableBytes, &bytes, &error)) {
        qCWarning(lcAudio) << "Pronunciation table" << path << "not read:" << error;
        return;
    }
    QStringList skipped;
    table->words = spel::wordTable(bytes, &skipped);
    // An entry espeak-ng can't take would crash the voice or freeze it.
    for (auto it = table->words.begin(); it != table->words.end();) {
        const QString problem = speechtext::entryProblem(it.key(), it.value());
        if (problem.isEmpty()) {
            ++it;
            continue;
        }
        skipped.append(problem);
        it = table->words.erase(it);
    }
    // A binary file would give a warning a line: one, with the count.
    if (!skipped.isEmpty())
        qCWarning(lcAudio).noquote() << QStringLiteral("Pronunciation table %1 skips %2 line(s), the first \"%3\"")
                                            .arg(path)
                                            .arg(skipped.size())
                                            .arg(skipped.first().left(80));
}

} // namespace toolkit
