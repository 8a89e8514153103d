#pragma once
#include <QByteArray>
#include <QString>

namespace toolkit {

// Every data file the game reads (pairs, pictures, sounds, tunes, texts) comes
// through here: only an ordinary file is read, and never more than a limit, so
// a FIFO, a device or a huge file can neither hang the game nor fill memory.
enum class SizeRule {
    RefuseLarger, // a file over the limit is an error
    ReadPrefix,   // only the first limit bytes are read; the rest is ignored
};

// On failure returns false with a Dutch reason in *error ("het bestand bestaat
// niet", "het is geen gewoon bestand", ...).
bool readDataFile(const QString &path, qint64 limit, QByteArray *bytes, QString *error,
                  SizeRule rule = SizeRule::RefuseLarger);

// True when path names an ordinary file (after links) that can be opened.
bool isOrdinaryFile(const QString &path);

// The limits, one per kind of data file, each far above any real file of its
// kind and far below what would strain a school's computer.
namespace limits {
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;
// A line of the pairs file: spel::PairsFile::MaxLineBytes.
// Help text (3000 lines at most), usage agreement, pronunciation table.
constexpr qint64 TextFile = 1 * MiB;
// An SVG takes about 30 times its size in memory while parsed; ours are 1-5 kB.
constexpr qint64 SvgPicture = 2 * MiB;
// A bitmap (a teacher's photo); Qt's allocation limit (128 MB) caps its
// decoded size apart from this.
constexpr qint64 BitmapPicture = 16 * MiB;
// A wave effect: 2 MB is 11 s of CD sound; ours are 13 and 116 kB. The mixer
// converts to 16-bit stereo 44.1 kHz; with the header checked first (8 to
// 96 kHz, 8 bits or more a sample) that is at most 23 times the file. Without
// the check there is no bound: a rate of 1 Hz asks for gigabytes.
constexpr qint64 SoundEffect = 2 * MiB;
// A Standard MIDI tune is a few tens of kB.
constexpr qint64 Tune = 1 * MiB;
} // namespace limits

} // namespace toolkit
