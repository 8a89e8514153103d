#pragma once
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>

typedef struct _XDisplay Display;

// An X server of the test's own: Xvfb on a display number it picks itself,
// so tests running at once never meet, and optionally openbox on it. What the
// window manager and the X server make of a window is read back with Xlib.
class XServer
{
public:
    // Starts Xvfb with one screen of the given size; see isRunning().
    explicit XServer(QSize screen);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isRunning() const { return m_display != nullptr; }
    // Why no server could start, for the skip message.
    QString whyNot() const { return m_whyNot; }
    // ":N", for DISPLAY.
    QByteArray displayName() const { return m_name; }

    // Starts openbox and waits until it manages the screen.
    bool startWindowManager();
    // Ends openbox; the windows it framed go back to the root window.
    void stopWindowManager();

    // The area the window manager leaves for windows (_NET_WORKAREA), or
    // the whole screen without one.
    QRect workArea();
    // Where the window shows on the screen, with the frame around it if any.
    QRect outerGeometry(unsigned long window);
    // The window itself, in screen coordinates.
    QRect innerGeometry(unsigned long window);
    // The names of the actions the window manager allows on the window.
    QStringList allowedActions(unsigned long window);
    // Asks the window manager to close the window, as its close button does.
    void pressCloseButton(unsigned long window);
    // A dock along the bottom edge that keeps the given height for itself;
    // returns its window, which destroyWindow() takes away again.
    unsigned long addBottomDock(int height);
    void destroyWindow(unsigned long window);

    // Whether the window is mapped and its parents too, so it can show.
    bool isMapped(unsigned long window);
    // The window manager's windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<unsigned long> stacking();
    // The states the window manager gives the window (_NET_WM_STATE).
    QStringList states(unsigned long window);
    // Returns once the window manager has handled all that reached the X
    // server before: it answers a request for frame extents in turn.
    bool waitForWindowManager();
    // Runs xdotool on this display with the arguments; false if it failed.
    bool xdotool(const QStringList &arguments);

private:
    unsigned long atom(const char *name);
    QList<unsigned long> cardinals(unsigned long window, const char *property);
    // The names of the atoms a property lists.
    QStringList atomNames(unsigned long window, const char *property);

    Display *m_display = nullptr;
    QByteArray m_name;
    QString m_whyNot;
    pid_t m_xvfb = -1;
    pid_t m_windowManager = -1;
};
