#pragma once
#include <QByteArray>
#include <QString>

namespace spel {

// A theme's card, thema.txt beside its Data/ folder: what the chooser shows.
//   naam|De boerderij
//   beeld|\Beeld\koe.svg
// Split by '|' as the pairs file is, and read as it is (UTF-8, else
// Windows-1252); other keys and blank lines are skipped, so a later version
// may add keys.
struct ThemaInfo
{
    QString naam;  // empty: the chooser shows the folder's name
    QString beeld; // a picture literal, as in the pairs file; may be empty

    static constexpr qint64 MaxBytes = 4096;
    static constexpr int MaxNameLength = 40;
    static ThemaInfo parse(const QByteArray &bytes);
    QByteArray write() const;
};

} // namespace spel
