#pragma once
#include <QString>
#include <functional>

namespace toolkit {

// The one way the game tells the user it can't go on: a Dutch message on
// standard error and in a box (no box where nobody can see one, offscreen),
// then the program ends with a non-zero status. Tests replace the handler to
// record the message instead; callers therefore stop what they were doing
// after reporting.
using FatalHandler = std::function<void(const QString &message)>;

void reportFatal(const QString &message);
// Returns the previous handler.
FatalHandler setFatalHandler(FatalHandler handler);

// A fault the game can play on after: a Dutch message box that the user
// closes, and the game goes on. Tests replace it like the fatal one.
using ProblemHandler = std::function<void(const QString &message)>;

void reportProblem(const QString &message);
// Returns the previous handler.
ProblemHandler setProblemHandler(ProblemHandler handler);

} // namespace toolkit
