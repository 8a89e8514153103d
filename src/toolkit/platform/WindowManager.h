#pragma once
#include <functional>

class QWidget;

namespace toolkit {

// What the game asks of an X11 window manager beyond what Qt asks. Every call
// does nothing on another platform (offscreen tests among them).
namespace windowmanager {

// Asks the window manager to let the user neither move nor resize the window:
// Motif hints that allow closing only, its decorations left as Qt set them.
void refuseMoveAndResize(QWidget *window);
// Says once more that window belongs to owner (WM_TRANSIENT_FOR).
void renewOwner(QWidget *window, QWidget *owner);
// Whether the window is rolled up to its title bar, and undoing that.
bool isRolledUp(QWidget *window);
void unroll(QWidget *window);
// Calls back, from the event loop, each time the window manager changes the
// state (_NET_WM_STATE) of one of our windows; the first call installs it.
void onStateChanged(const std::function<void(QWidget *)> &callback);

} // namespace windowmanager
} // namespace toolkit
