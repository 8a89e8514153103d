#pragma once
#include <memory>

class QApplication;

namespace toolkit {

// Creates the application on the desktop Qt finds. When there is none (no X
// server, a wrong DISPLAY), Qt would abort with an English text: instead the
// program says in Dutch on standard error that it needs a graphical desktop
// and ends with status 1.
std::unique_ptr<QApplication> startOnDesktop(int &argc, char **argv);

} // namespace toolkit
