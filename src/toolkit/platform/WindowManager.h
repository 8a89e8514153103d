#pragma once
#include <functional>

class QWidget;

namespace toolkit {

// What the game asks of an X11 window manager beyond what Qt asks. Every call
// does nothing on another platform (offscreen tests among them), unless it
// says otherwise.
namespace windowmanager {

// Whether the windows are surfaces of Qt's own Wayland plugin (not XWayland):
// there xdg-shell neither tells a program that a window was minimised nor
// lets it undo that, and a program can't place its windows.
bool isNativeWayland();
// On native Wayland, takes away the title bar Qt draws itself there, which
// always carries a minimise button (the one control Qt offers); before the
// window is first shown. Elsewhere the window keeps its title bar.
void withoutMinimiseButton(QWidget *window);
// On native Wayland, waits (at most two seconds) until the compositor shows
// the window and makes it active, so that a window opened above it then
// stays above it. Elsewhere returns at once.
void waitUntilShown(QWidget *window);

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
