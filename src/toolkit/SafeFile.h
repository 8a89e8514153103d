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

} // namespace toolkit
