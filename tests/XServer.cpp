/*
 * Runs a private Xvfb, and on request openbox on it, as child processes, and inspects and steers
 * windows there over one Xlib connection. The constructor starts the server, learns its display
 * number through a pipe and connects; if a step fails, m_whyNot says why and m_display stays
 * unset. The window queries need that connection, and most of them read window manager properties
 * through cardinals(). Requests are buffered by Xlib, so methods that only send something flush
 * it, and the geometry methods synchronise first. Mouse and keyboard work goes to xdotool, a
 * separate client given the same display name.
 */
#include "XServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Starts a program with its output going nowhere; -1 when fork fails.
pid_t startQuietly(const QList<QByteArray> &args, const QByteArray &display = {})
{
    // The parent, or a failed fork, leaves at the check below. The rest runs in the child, which
    // never returns to the caller, so a program that can't be started shows up only later, as a
    // closed pipe or an ended process.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    if (!display.isEmpty())
        setenv("DISPLAY", display.constData(), 1);
    std::vector<char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(const_cast<char *>(arg.constData()));
    // execvp finds the end of the arguments by this null pointer; the others point into args,
    // which outlives the call.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output the child inherited from the test process.
    // 127 is the shell's code for a command not found.
    _exit(127);
}

void stop(pid_t &pid)
{
    // kill() takes 0 and negative numbers as process groups or every process, so they must not
    // reach it. Setting pid to -1 below makes a second stop harmless.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// The display number Xvfb writes once it accepts connections, or -1.
int readDisplayNumber(int fd, int timeoutMs)
{
    QByteArray text;
    QElapsedTimer clock;
    clock.start();
    // One read may bring only part of the number, so pieces are gathered until the newline. A
    // timeout, an error or a closed pipe ends the loop early.
    while (!text.contains('\n') && clock.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, int(timeoutMs - clock.elapsed())) <= 0)
            break;
        char buffer[32];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, int(n));
    }
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    // The newline proves the number is whole: "9" from a cut-off "99" and newline gives -1, not
    // display 9.
    return ok && text.contains('\n') ? number : -1;
}
} // namespace

XServer::XServer(QSize screen)
{
    // pipe() leaves both ends open across exec, so the descriptor number passed to -displayfd is
    // valid inside Xvfb.
    int fds[2];
    if (pipe(fds) != 0) {
        m_whyNot = QStringLiteral("no pipe for Xvfb's display number");
        return;
    }
    const QByteArray geometry = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24";
    m_xvfb = startQuietly(
        {"Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0", geometry, "-nolisten", "tcp"});
    // With the parent's write end closed, the read sees end of file as soon as Xvfb exits, instead
    // of waiting out the timeout.
    close(fds[1]);
    const int number = m_xvfb > 0 ? readDisplayNumber(fds[0], 10000) : -1;
    close(fds[0]);
    if (number < 0) {
        m_whyNot = QStringLiteral("Xvfb did not start (is it installed?)");
        stop(m_xvfb);
        return;
    }
    m_name = ':' + QByteArray::number(number);
    m_display = XOpenDisplay(m_name.constData());
    if (!m_display) {
        m_whyNot = QStringLiteral("cannot connect to Xvfb on ") + QString::fromLatin1(m_name);
        stop(m_xvfb);
    }
}

XServer::~XServer()
{
    // The order matters: stopping the window manager still uses the connection, and the connection
    // must be closed before its server goes, since Xlib treats a lost server as fatal.
    stopWindowManager();
    if (m_display)
        XCloseDisplay(m_display);
    stop(m_xvfb);
}

bool XServer::startWindowManager()
{
    if (!m_display)
        return false;
    m_windowManager = startQuietly({"openbox", "--sm-disable"}, m_name);
    if (m_windowManager <= 0)
        return false;
    // It manages the screen once it has announced itself on the root window.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        // An early exit, as when openbox is not installed, ends the wait at once. This call has
        // already reaped the process, so its number is forgotten lest stop() signal another
        // process that got it.
        if (waitpid(m_windowManager, nullptr, WNOHANG) == m_windowManager) {
            m_windowManager = -1;
            return false;
        }
        if (!cardinals(DefaultRootWindow(m_display), "_NET_SUPPORTING_WM_CHECK").isEmpty()
            && !cardinals(DefaultRootWindow(m_display), "_NET_WORKAREA").isEmpty())
            return true;
        QThread::msleep(20);
    }
    // After a timeout the process is still recorded, so stopWindowManager() or the destructor ends
    // it.
    return false;
}

void XServer::stopWindowManager()
{
    stop(m_windowManager);
    if (m_display)
        XSync(m_display, False);
}

unsigned long XServer::atom(const char *name)
{
    return XInternAtom(m_display, name, False);
}

QList<unsigned long> XServer::cardinals(unsigned long window, const char *property)
{
    QList<unsigned long> values;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Reads at most 64 values of any type, so the same call serves numbers, atoms and window ids.
    // A property that isn't set yields an empty list.
    if (XGetWindowProperty(m_display, window, atom(property), 0, 64, False, AnyPropertyType, &type, &format, &count,
                           &after, &data)
            == Success
        && data && format == 32) {
        // Xlib hands 32-bit properties over as longs.
        const auto *longs = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count; ++i)
            values << longs[i];
    }
    // Xlib may allocate data even when the format is not 32 or there are no items, so it is freed
    // outside the branch above.
    if (data)
        XFree(data);
    return values;
}

QRect XServer::workArea()
{
    const QList<unsigned long> area = cardinals(DefaultRootWindow(m_display), "_NET_WORKAREA");
    // The property holds four numbers for each desktop, and only the first desktop's are used.
    // Without them the whole screen counts.
    if (area.size() >= 4)
        return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    return QRect(0, 0, DisplayWidth(m_display, DefaultScreen(m_display)),
                 DisplayHeight(m_display, DefaultScreen(m_display)));
}

QRect XServer::outerGeometry(unsigned long window)
{
    XSync(m_display, False);
    // The frame is the ancestor just below the root window.
    Window outer = window;
    // Climbs from parent to parent. A framed window ends at its frame; one whose parent is already
    // the root ends at itself.
    for (;;) {
        Window root = None, parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, outer, &root, &parent, &children, &count))
            return {};
        if (children)
            XFree(children);
        if (parent == root || parent == None)
            break;
        outer = parent;
    }
    Window root = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(m_display, outer, &root, &x, &y, &width, &height, &border, &depth))
        return {};
    // X leaves the border out of width and height, so 200 wide with a border of 1 gives 202.
    return QRect(x, y, int(width + 2 * border), int(height + 2 * border));
}

QRect XServer::innerGeometry(unsigned long window)
{
    XSync(m_display, False);
    Window root = None, child = None;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // The first call's x and y are relative to the parent, often the frame, so the second replaces
    // them with the window's corner on the root. It needs the root the first call fills in, so
    // their order is fixed.
    if (!XGetGeometry(m_display, window, &root, &x, &y, &width, &height, &border, &depth)
        || !XTranslateCoordinates(m_display, window, root, 0, 0, &x, &y, &child))
        return {};
    return QRect(x, y, int(width), int(height));
}

QStringList XServer::atomNames(unsigned long window, const char *property)
{
    QStringList names;
    for (unsigned long listed : cardinals(window, property)) {
        if (char *name = XGetAtomName(m_display, listed)) {
            names << QString::fromLatin1(name);
            XFree(name);
        }
    }
    return names;
}

QStringList XServer::allowedActions(unsigned long window)
{
    return atomNames(window, "_NET_WM_ALLOWED_ACTIONS");
}

void XServer::pressCloseButton(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = atom("_NET_CLOSE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager: the user's own request
    // The message goes to the root window with these masks because that is where a window manager
    // listens; the window meant is named inside the event. Nothing here waits for it to close.
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_display);
}

unsigned long XServer::addBottomDock(int height)
{
    const int screenWidth = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenHeight = DisplayHeight(m_display, DefaultScreen(m_display));
    const Window dock = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, screenHeight - height,
                                            unsigned(screenWidth), unsigned(height), 0, 0, 0);
    const long type = long(atom("_NET_WM_WINDOW_TYPE_DOCK"));
    XChangeProperty(m_display, dock, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&type), 1);
    // The order is left, right, top, bottom, then a start and end for each side. Only the bottom
    // is reserved, from 0 to the last column, 1023 on a screen 1024 wide. Format 32 data is passed
    // as longs, whatever their size. The older property takes just the first four.
    const long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, screenWidth - 1};
    XChangeProperty(m_display, dock, atom("_NET_WM_STRUT"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 4);
    XChangeProperty(m_display, dock, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    // Mapped only after its properties are set, so the window manager finds the type and struts
    // when it first sees the dock.
    XMapWindow(m_display, dock);
    XFlush(m_display);
    return dock;
}

void XServer::destroyWindow(unsigned long window)
{
    XDestroyWindow(m_display, window);
    XFlush(m_display);
}

bool XServer::isMapped(unsigned long window)
{
    XWindowAttributes attributes;
    // IsViewable also requires every ancestor to be mapped, so a window in a hidden frame counts
    // as not mapped.
    return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
}

QList<unsigned long> XServer::stacking()
{
    return cardinals(DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING");
}

QStringList XServer::states(unsigned long window)
{
    return atomNames(window, "_NET_WM_STATE");
}

bool XServer::waitForWindowManager()
{
    // The probe is never mapped: a window manager answers this request for an unmapped window by
    // setting _NET_FRAME_EXTENTS on it. The answer shows that it is handling events; without one
    // within about 10 seconds the result is false.
    const Window probe = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = probe;
    event.xclient.message_type = atom("_NET_REQUEST_FRAME_EXTENTS");
    event.xclient.format = 32;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(m_display);
    QElapsedTimer clock;
    clock.start();
    bool answered = false;
    while (!answered && clock.elapsed() < 10000) {
        answered = !cardinals(probe, "_NET_FRAME_EXTENTS").isEmpty();
        if (!answered)
            QThread::msleep(10);
    }
    XDestroyWindow(m_display, probe);
    XFlush(m_display);
    return answered;
}

bool XServer::xdotool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child's environment gets this DISPLAY; the test process keeps its own.
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    // A missing xdotool, a crash, a non-zero exit code and a run over 10 seconds all give false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
