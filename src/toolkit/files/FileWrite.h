#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace toolkit {

// What the Maker writes: a teacher's theme files. Each write goes to a new file
// that replaces the old one only when complete, so a crash or a full disk
// never leaves half a pairs file. On failure false with a Dutch reason.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error);

// One file of a folder as it is to be written: a path inside the folder
// ("Data/plonkies.txt") and its bytes.
struct FolderFile
{
    QString name;
    QByteArray bytes;
};

// Writes files into folder so that a reader sees either all the old ones or
// all the new ones: a copy of the folder (its files hard-linked, not copied)
// takes the new files and is swapped with the folder in one step. Where the
// file system can't swap folders, each file is replaced on its own, in the
// order given (the one that matters last). The rest of the folder stays as it
// was. False with a Dutch reason, and the folder unchanged.
bool writeFilesTogether(const QString &folder, const QList<FolderFile> &files, QString *error);

// What writeFilesTogether leaves beside a folder when it is killed: hidden
// folders that no list shows. Removes those under root made by a process
// that no longer runs.
void removeInterruptedWrites(const QString &root);

// Why a write failed, in Dutch, from errno's value.
QString writeFailure(int error);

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
