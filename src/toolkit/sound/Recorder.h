#pragma once
#include <QObject>
#include <QTimer>
#include <QVector>

namespace toolkit {

// The microphone through the audio module: one recording at a time, 16-bit
// mono at 44100 Hz, ended by stop() or after RecordSeconds on its own.
class Recorder : public QObject
{
    Q_OBJECT
public:
    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    // Why nothing can be recorded here, in Dutch (no sound, no microphone);
    // empty when a microphone is there.
    static QString unavailable();

    // Starts recording; false with a Dutch reason.
    bool start(QString *error);
    bool isRecording() const { return m_recording; }
    // The loudest of the last few milliseconds, 0 to 1, for a meter.
    double level() const;
    // Recorded so far.
    double seconds() const;
    // Ends the recording; recorded() follows at once.
    void stop();

signals:
    // About 25 times a second while recording: the meter and the countdown.
    void progress();
    // The raw samples, at the end of every recording.
    void recorded(const QVector<qint16> &samples);

private:
    QTimer m_tick;
    bool m_recording = false;
};

} // namespace toolkit
