#pragma once
#include <QStringList>

namespace toolkit {

// The two directories the game finds its files through. Data literals keep
// their backslashes ("\Data\plonkies.txt"); paths built here turn them into '/'.
class Directories
{
public:
    // Where Data/, Beeld/ and Geluid/ lie: beside the executable in the build
    // tree, ../share/plonkies from it once installed. No trailing separator.
    static QString programDirectory();
    static void setProgramDirectory(const QString &directory); // tests use fixtures
    static QString currentDirectory();

    // The directory and the literal joined by plain concatenation, as the data
    // expects: a literal without its leading backslash names a missing file.
    static QString programPath(const QString &literal);
    // Any directory and a data literal, the same way.
    static QString join(const QString &directory, const QString &literal);
    static QString currentPath(const QString &literal);

    // A file that may lie under the current directory: taken from there when
    // it exists, else from the program directory, so the game also starts from
    // a launcher whose working directory is elsewhere.
    static QString findDataFile(const QString &literal);

    // A picture named in a pairs file: first beside that file (in the folder
    // that holds its Data/), then in the program directory, so a teacher's own
    // folder with Data/ and Beeld/ is a complete set. The places in that order.
    static QStringList pictureCandidates(const QString &pairsFile, const QString &literal);
    // The first candidate that exists; the program directory's when none does.
    static QString findPicture(const QString &pairsFile, const QString &literal);
};

} // namespace toolkit
