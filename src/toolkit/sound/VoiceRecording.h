#pragma once
// A teacher's recorded name, from the microphone's samples to the file the
// game plays: cleaned to the loudness of the voice, and read back only in the
// one form the Maker writes. Qt Core only and windowless, so it is tested
// without a device.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace toolkit::voicerecording {

// 16-bit mono at the device's rate: what the Maker records and writes, and
// all the game plays.
constexpr int Rate = 44100;
constexpr int MaxSeconds = 6;
constexpr int MaxFrames = Rate * MaxSeconds;
// A click records at most this long.
constexpr int RecordSeconds = 5;
// The loudness of a spoken name (loudness() below): the effects are made no
// louder than the voice at this level.
constexpr double TargetDbfs = -26.5;
// The loudest sample, so the voice over a tune keeps 3 dB of headroom.
constexpr double PeakDbfs = -6.0;
// A file of MaxSeconds with room for a header and a few chunks the Maker never writes.
constexpr qint64 MaxFileBytes = 44 + qint64(MaxFrames) * 2 + 4096;

// Why a recording is refused, in the teacher's words.
QString nothingHeard();
QString tooLoud();

// RMS in dBFS over the 10 ms blocks above -50 dBFS, so pauses and the fading
// tail do not make a word seem quieter than it is; -1000 for silence.
double loudness(const QVector<qint16> &samples);
// The loudest sample in dBFS.
double peakDbfs(const QVector<qint16> &samples);

struct Cleaned
{
    QVector<qint16> samples;
    QString problem; // the refusal, or empty
};
// The silence cut from both ends (a few ms of fade), the level brought to
// TargetDbfs with no peak over PeakDbfs, at most MaxSeconds; or refused:
// nothing but silence or steady noise, or clipped throughout.
Cleaned clean(const QVector<qint16> &raw);

// A wave file of the samples (PCM, 16-bit, mono, Rate).
QByteArray waveBytes(const QVector<qint16> &samples);
// The samples of a wave file of exactly that form and at most MaxSeconds, or
// why not (English, for the log). Reads the header before any sample.
QString readWave(const QByteArray &bytes, QVector<qint16> *samples);

// The file a name's recording has in a theme folder, "Stem/<name in lower
// case>.wav", keyed as the pronunciation table is; empty for a name that can't
// name a file (a slash, a leading dot, a control character, too long).
QString fileFor(const QString &name);
// Whether a file in Stem/ ("olifant.wav") is named as fileFor names one.
bool isRecordingFile(const QString &fileName);
// The same, as a path under themeFolder; empty as above.
QString pathFor(const QString &themeFolder, const QString &name);

} // namespace toolkit::voicerecording
