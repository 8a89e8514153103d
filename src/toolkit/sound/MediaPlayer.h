#pragma once
#include "toolkit/files/SafeFile.h"
#include <QByteArray>
#include <QObject>
#include <QString>

namespace toolkit {

// Plays Standard MIDI files through the audio module's FluidSynth synth, one
// tune at a time, and offers the operations the music routines rely on. A
// missing or broken tune, no SoundFont or no device: silence, logged once.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    // The play states as the program reads them; Closed: no tune is open.
    enum PlayState { Stopped = 0, Playing = 2, Closed = 6 };
    // A tune is a small file; anything larger is not one of ours.
    static constexpr qint64 MaxTuneSize = limits::Tune;

    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    // Loads the audio module, opens the device and loads the SoundFont, once
    // per program (about 0.1 s); the first operation that needs it calls it too.
    static bool prepare();
    // The same, the SoundFont read on a thread of its own: the first
    // operation that needs the synth waits for it.
    static void prepareInBackground();

    // Takes the file as the current tune, stopping the one that played.
    void setFileName(const QString &path);
    QString fileName() const { return m_fileName; }
    // Starts the current tune from its beginning.
    void play();
    void stop();
    // Playing while the tune sounds; Stopped once stopped or played to its end.
    int playState();
    // The state as the last operation left it, read without asking the synth
    // and without reporting an operation.
    int lastPlayState() const { return m_state; }
    // How many times a tune that starts plays over.
    void setPlayCount(int count);
    int playCount() const { return m_playCount; }

signals:
    // Every operation, heard or not: what tests check. Reads of the play state
    // report the state read.
    void operation(const QString &name, const QString &argument);

private:
    // Frees the synth and its SoundFont once the music has stayed off a while;
    // the next play loads them again.
    void releaseLater();

    QString m_fileName;
    int m_releaseRequest = 0; // a newer stop or a play cancels an older release
    QByteArray m_tune;
    QString m_errorBefore; // the synth's last complaint before this tune
    int m_state = Closed;
    int m_playCount = 1;
};

} // namespace toolkit
