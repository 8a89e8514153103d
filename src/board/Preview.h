#pragma once
#include <QString>

class QWidget;

namespace board {

// The Maker's preview: the game's own board playing one pairs file (a theme
// folder, saved or not) at a level, in an ordinary window over the editor,
// scaled to fit it. No intro, no music, no end screen, and the game's
// remembered settings stay as they were; "Nog eens ?" deals again from the
// same file, and the close button just closes it.
class Preview
{
public:
    // The window, shown, or nullptr after telling why when the pairs can't be
    // played (reportProblem: the program goes on). It is deleted when closed,
    // or with parent.
    static QWidget *open(const QString &pairsFile, int level, QWidget *parent);
};

} // namespace board
