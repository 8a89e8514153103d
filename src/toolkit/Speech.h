#pragma once
#include <QHash>
#include <QObject>

namespace toolkit {

// The Dutch voice, offline: espeak-ng inside the audio module, played by the
// mixer beside the effects and the music. Words the voice says wrongly are
// mended by the table "\Data\Uitspraak.txt". No module, no device or no Dutch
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

    // The text as the engine gets it: the table's words replaced, and what
    // the engine can't take left out (see forEngine).
    QString mended(const QString &text);
    // No control characters; within [[ ]] printable ASCII only, and a [[
    // that is never closed dropped.
    static QString forEngine(const QString &text);
    // The words of a typed text that the voice can say, one space apart:
    // letters and digits, with ' or - inside a word. Emoji and symbols are
    // left out, as the voice would spell them.
    static QString sayableWords(const QString &text);

signals:
    // Every speak call, heard or not, with the text the engine gets: what
    // tests check.
    void speakRequested(const QString &text, const QString &engineText);

private:
    Speech() = default;
    void readTable(const QString &path);

    bool m_tried = false;
    QString m_tablePath; // the table read last
    QHash<QString, QString> m_table;
    void (*m_say)(const char *, int, const char *) = nullptr;
    void (*m_stop)() = nullptr;
    void (*m_close)() = nullptr;
};

} // namespace toolkit
