#pragma once
#include <QByteArray>
#include <QString>

namespace toolkit {

// What the Maker writes: a teacher's theme files. Each write goes to a new file
// that replaces the old one only when complete, so a crash or a full disk
// never leaves half a pairs file. On failure false with a Dutch reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// Copies an ordinary file (after links) of at most limit bytes, through the
// safe reader, making the target's folder when needed.
bool copyDataFile(const QString &from, const QString &to, qint64 limit, QString *error);

// Makes the folder and its parents.
bool makeFolder(const QString &path, QString *error);

// Renames a folder; false with a Dutch reason.
bool renameFolder(const QString &from, const QString &to, QString *error);

// Removes a folder and everything in it, only when it lies inside within
// (a theme inside the themes folder, never anything else).
bool removeFolderInside(const QString &path, const QString &within, QString *error);

} // namespace toolkit
