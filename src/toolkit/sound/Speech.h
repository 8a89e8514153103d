#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

namespace toolkit {

// The Dutch voice, offline: espeak-ng inside the audio module, played by the
// mixer beside the effects and the music. Words the voice says wrongly are
// mended by the table "\Data\Uitspraak.txt", and first by the same table in
// the folder of the theme being played. No module, no device or no Dutch
// voice: silence, told once in the audio log.
class Speech : public QObject
{
    Q_OBJECT
public:
    static Speech &instance();
    ~Speech() override;

    // Loads the voice once, after the audio device; later calls answer at once.
    bool open();
    // Cuts the speech still going and says the text now.
    void say(const QString &text);
    // The same, but the text waits until the effect now playing has ended,
    // and the wave file thenEffect (when given) follows it. Without a voice
    // thenEffect plays at once, as a plain effect.
    void sayAfterEffect(const QString &text, const QString &thenEffect = QString());
    // Cuts all speech, and whatever waited for it.
    void stop();
    // From a say until its text starts: espeak-ng synthesises on the audio
    // module's thread while the game goes on.
    bool synthesising() const;
    // A picture's name as the board says it, with the table of the theme in
    // themeFolder before the program's: what a teacher hears in the Maker.
    void sayName(const QString &name, const QString &themeFolder);

    // Plays a recording (16-bit mono at 44100 Hz) as a text is said: what the
    // Maker plays back.
    void playRecording(const QVector<qint16> &samples);
    // The teacher's recording of name in themeFolder ("Stem/<name>.wav"), read
    // only in the form the Maker writes and only from inside the folder;
    // empty when there is none, or (logged once) when it can't be played.
    QVector<qint16> recordingOf(const QString &themeFolder, const QString &name);

    // The pairs file now played: the table beside it ("Uitspraak.txt" in its
    // Data folder) comes before the program's. Empty: the program's alone.
    void setPlayedPairsFile(const QString &pairsFile);
    // A theme folder's own table.
    static QString themeTablePath(const QString &themeFolder);
    // What the theme's table gives the voice for word, or empty.
    QString themeEntry(const QString &themeFolder, const QString &word);
    // Writes "word|spoken" to the theme's table, in place of the word's entry
    // there; an empty spoken takes the entry out. An entry the voice can't
    // take (speechtext::entryProblem) is refused. The other lines stay as
    // they were, and the file is replaced whole, never half written. On
    // failure false with a Dutch reason.
    bool setThemeEntry(const QString &themeFolder, const QString &word, const QString &spoken, QString *error);

    // The text as the engine gets it: the tables' words replaced, and what
    // the engine can't take left out (see forEngine). With themeTable, that
    // table instead of the played theme's.
    QString mended(const QString &text, const QString &themeTable = QString());
    // What espeak-ng can take of the text, bounded (speechtext::forEngine).
    static QString forEngine(const QString &text);
    // The words of a typed text that the voice can say, one space apart:
    // letters and digits, with ' or - inside a word. Emoji and symbols are
    // left out, as the voice would spell them.
    static QString sayableWords(const QString &text);

signals:
    // Every speak call, heard or not, with the text the engine gets: what
    // tests check.
    void speakRequested(const QString &text, const QString &engineText);
    // A text said has been heard to its end (not one cut by a new say or a
    // stop); without a voice, at once after each say.
    void speechEnded();

private:
    // A table as read last, read again when the file changed since.
    struct Table
    {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QHash<QString, QString> words;
    };
    Speech() = default;
    // A missing file is an empty table; a theme needs none.
    static void readTable(Table *table, const QString &path, bool mayBeMissing);
    // Called by the audio module on its own thread.
    static void endedInModule(void *context);
    // Nothing will be heard: the end is told all the same, after the say.
    void endedSilently();

    bool m_tried = false;
    Table m_table;
    Table m_themeTable;
    QString m_playedThemeTable;
    QString m_playedTheme; // the folder that holds the played pairs file's Data
    QSet<QString> m_warnedRecordings;
    void (*m_play)(const short *, int, int, const char *) = nullptr;
    void (*m_say)(const char *, int, const char *) = nullptr;
    void (*m_stop)() = nullptr;
    void (*m_close)() = nullptr;
    int (*m_busy)() = nullptr;
    void (*m_onEnded)(void (*)(void *), void *) = nullptr;
};

} // namespace toolkit
