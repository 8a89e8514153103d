#pragma once
#include <QObject>
#include <QSet>

namespace toolkit {

// Short wave-file effects through SDL2_mixer. The audio libraries live in a
// module loaded by open(), so they cost nothing before the first window shows.
// Every failure (no module, no device, a missing or broken file) is silence,
// and says once why in the plonkies.audio logging category.
class SoundEffects : public QObject
{
    Q_OBJECT
public:
    static SoundEffects &instance();

    // Loads the audio module and opens the device once; later calls return
    // the first answer at once.
    bool open();
    // Starts the wave file and returns at once; cuts the effect still playing.
    // A file that is not an ordinary file, or is too large, stays silent.
    void play(const QString &path);
    // Reads and readies the wave file without playing it, for the module to
    // play later on its own (after speech); false when it stays silent.
    bool load(const QString &path);
    // Why the bytes are no wave file the mixer may be given (English, for
    // the log), or "" when they are.
    static QString waveProblem(const QByteArray &bytes);

signals:
    // Every play call, heard or not: what tests check.
    void playRequested(const QString &path);

private:
    SoundEffects() = default;

    using EffectFunction = int (*)(const char *path, const void *bytes, int size);
    bool send(EffectFunction function, const QString &path);

    bool m_tried = false;
    EffectFunction m_play = nullptr;
    EffectFunction m_load = nullptr;
    QSet<QString> m_warned;
};

} // namespace toolkit
