#pragma once
#include <memory>

class QApplication;

namespace toolkit {

// Creates the application on the desktop Qt finds. When there is none (no X
// server, a wrong DISPLAY), Qt would abort with an English text: instead the
// program says in Dutch on standard error that it needs a graphical desktop
// and ends with status 1.
//
// Which platform: the one the user set in QT_QPA_PLATFORM (or -platform), else
// X11 when an X display is at hand (XWayland in a Wayland session too), else
// Qt's own choice. See guardInputMethod() for the input method.
std::unique_ptr<QApplication> startOnDesktop(int &argc, char **argv);

// Before the application is made, for each of our programs: on a Wayland
// compositor that offers no seat with a keyboard or text input, Qt's own
// input-method module is not taken (QT_IM_MODULE=compose), unless the user
// chose one.
void guardInputMethod();

} // namespace toolkit
