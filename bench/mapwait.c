/* mapwait [-t SECONDS] [-f | -c | -s MS] [-o FILE.ppm] CMD ARGS...
 *
 * Runs CMD and measures the time until the first top-level window appears
 * on the X display (the first MapNotify on the root window's substructure),
 * or with -f until that window's first frame: the first drawing into it after
 * the map, as the Damage extension reports it. Qt draws a window's whole back
 * buffer in one go, so that is the first complete frame.
 * With -c, until the first drawing after which the window shows what it
 * settles on: each drawing is read back (XGetImage) as it is reported, and
 * once the window has been still for 400 ms (or 5 s have passed), the end
 * point is the earliest reading equal to the last. A first drawing can be
 * part of a frame (the X server's own background, an early flush); this end
 * point is the whole frame a user sees. The CPU figure is then the child's
 * threads' run time at that drawing (from /proc), not at the kill.
 * With -s MS, until the window settles: the last drawing into it that MS
 * milliseconds of quiet follow, for a window that fills in after its first
 * frame (pictures drawn as they come). A text cursor's blink (a strip at most
 * 12 pixels wide) is no drawing here. With -o, the window's contents at that
 * moment (XGetImage) go to FILE.ppm, to see what the figure's frame showed.
 * Meant for a private X server where nothing else maps windows.
 *
 * Prints one line to stdout:  MILLISECONDS PEAK_RSS_MB WIDTHxHEIGHT CPU_MILLISECONDS
 * The peak RSS (MB) is the child's (or, if larger, a helper process's), read
 * after it is killed and reaped, so it also covers the few milliseconds
 * between the map and the kill.
 * The CPU time (user and system) is the child's up to its kill, like the RSS.
 * The size is the mapped window's, so callers can tell the window they
 * expected from, say, an error box.
 *
 * The child's stdout goes to our stderr, so stdout carries only the figures.
 * Exit status: 0 on success; 1 on a timeout, on the child dying first, or on
 * any other failure (with a message on stderr); 2 on bad usage. A signal
 * that interrupts the wait ends the child, then mapwait itself.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <X11/Xutil.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int signal_pipe[2] = {-1, -1};
static volatile sig_atomic_t interrupted;

/* The child runs in its own process group, out of reach of the terminal's
 * Ctrl-C, so an interrupt must end the wait and take the child down too. */
static void on_signal(int sig)
{
    int saved = errno;
    if (sig != SIGCHLD)
        interrupted = sig;
    ssize_t r = write(signal_pipe[1], "x", 1);
    (void)r;
    errno = saved;
}

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* Sizes of windows seen in CreateNotify/ConfigureNotify, so a MapNotify can be
 * reported with its size without a round trip to a window that may be gone. */
#define MAX_WINDOWS 256
static struct
{
    Window w;
    int width, height;
} windows[MAX_WINDOWS];
static int n_windows;

static void remember_size(Window w, int width, int height)
{
    for (int i = 0; i < n_windows; i++)
        if (windows[i].w == w) {
            windows[i].width = width;
            windows[i].height = height;
            return;
        }
    if (n_windows < MAX_WINDOWS) {
        windows[n_windows].w = w;
        windows[n_windows].width = width;
        windows[n_windows].height = height;
        n_windows++;
    }
}

static int lookup_size(Window w, int *width, int *height)
{
    for (int i = 0; i < n_windows; i++)
        if (windows[i].w == w) {
            *width = windows[i].width;
            *height = windows[i].height;
            return 1;
        }
    return 0;
}

/* Ends the child's whole process group, in case it started helpers. */
static int stop_child(pid_t pid)
{
    int status = 0;
    kill(-pid, SIGTERM);
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; i++) { /* 2 s grace */
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD))
            return status;
        usleep(10000);
    }
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
        ;
    return status;
}

/* As a subreaper we inherit the child's orphans; end and reap them too, so
 * no helper it started outlives the run or lingers as a zombie. */
static void reap_descendants(void)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/self/task/%d/children", (int)getpid());
    for (int i = 0; i < 100; i++) { /* 1 s at most */
        int status;
        pid_t r;
        while ((r = waitpid(-1, &status, WNOHANG)) > 0)
            ;
        if (r < 0 && errno == ECHILD)
            return;
        FILE *f = fopen(path, "r");
        if (f) {
            int orphan;
            while (fscanf(f, "%d", &orphan) == 1)
                kill(orphan, SIGKILL);
            fclose(f);
        }
        usleep(10000);
    }
}

static pid_t child_pid;

/* The run time in ms of all the threads of process pid so far. */
static double threads_ms(pid_t pid)
{
    char path[64];
    double total = 0;
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR *dir = opendir(path);
    if (!dir)
        return 0;
    struct dirent *e;
    while ((e = readdir(dir)) != NULL) {
        if (e->d_name[0] == '.')
            continue;
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, e->d_name);
        FILE *f = fopen(stat, "r");
        if (!f)
            continue;
        unsigned long long ns = 0;
        if (fscanf(f, "%llu", &ns) == 1)
            total += ns / 1e6;
        fclose(f);
    }
    closedir(dir);
    return total;
}

/* A checksum of the window's pixels now; 0 when it can't be read. */
static int ignore_x_error(Display *dpy, XErrorEvent *e)
{
    (void)dpy;
    (void)e;
    return 0;
}
static unsigned long long window_checksum(Display *dpy, Window w, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    XErrorHandler old = XSetErrorHandler(ignore_x_error);
    XImage *image = XGetImage(dpy, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    XSync(dpy, False);
    XSetErrorHandler(old);
    if (!image)
        return 0;
    unsigned long long hash = 1469598103934665603ULL;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            hash ^= XGetPixel(image, x, y) & 0xffffff;
            hash *= 1099511628211ULL;
        }
    XDestroyImage(image);
    return hash ? hash : 1;
}

#define MAX_READINGS 512
static struct
{
    double at, cpu;
    unsigned long long sum;
} readings[MAX_READINGS];
static int n_readings;

/* Xlib exits once this returns, so end the child first: a lost X server must
 * not leave the program under test running. */
static int on_x_io_error(Display *dpy)
{
    (void)dpy;
    if (child_pid > 0) {
        stop_child(child_pid);
        kill(-child_pid, SIGKILL);
        reap_descendants();
    }
    if (interrupted) {
        signal(interrupted, SIG_DFL);
        raise(interrupted);
    }
    fprintf(stderr, "mapwait: lost the X connection\n");
    _exit(1);
}

/* The window as it is on the screen now, as a binary PPM. */
static int write_image(Display *dpy, Window w, int width, int height, const char *file)
{
    XWindowAttributes attributes;
    if (w == None || !XGetWindowAttributes(dpy, w, &attributes))
        return 0;
    width = attributes.width;
    height = attributes.height;
    XImage *image = XGetImage(dpy, w, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    FILE *f = fopen(file, "wb");
    if (!f) {
        XDestroyImage(image);
        return 0;
    }
    fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char rgb[3] = {(unsigned char)((p & image->red_mask) >> 16),
                                    (unsigned char)((p & image->green_mask) >> 8),
                                    (unsigned char)(p & image->blue_mask)};
            fwrite(rgb, 1, 3, f);
        }
    XDestroyImage(image);
    return fclose(f) == 0;
}

static void usage(void)
{
    fprintf(stderr, "usage: mapwait [-t SECONDS] [-f | -c | -s MS] [-o FILE.ppm] CMD ARGS...\n");
    exit(2);
}

int main(int argc, char **argv)
{
    double timeout_s = 10.0;
    int argi = 1;
    if (argi < argc && strcmp(argv[argi], "-t") == 0) {
        if (argi + 1 >= argc)
            usage();
        timeout_s = atof(argv[argi + 1]);
        if (timeout_s <= 0)
            usage();
        argi += 2;
    }
    int first_frame = 0, complete_frame = 0;
    double settle_ms = 0;
    const char *image_file = NULL;
    if (argi < argc && strcmp(argv[argi], "-c") == 0) {
        first_frame = complete_frame = 1;
        argi++;
    } else if (argi < argc && strcmp(argv[argi], "-f") == 0) {
        first_frame = 1;
        argi++;
    } else if (argi < argc && strcmp(argv[argi], "-s") == 0) {
        if (argi + 1 >= argc)
            usage();
        settle_ms = atof(argv[argi + 1]);
        if (settle_ms <= 0)
            usage();
        first_frame = 1;
        argi += 2;
    }
    if (argi < argc && strcmp(argv[argi], "-o") == 0) {
        if (argi + 1 >= argc || !first_frame)
            usage();
        image_file = argv[argi + 1];
        argi += 2;
    }
    if (argi < argc && strcmp(argv[argi], "--") == 0)
        argi++;
    if (argi >= argc)
        usage();

    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "mapwait: cannot open display '%s'\n", XDisplayName(NULL));
        return 1;
    }
    int xfd = ConnectionNumber(dpy);
    fcntl(xfd, F_SETFD, FD_CLOEXEC);
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    int damage_event = 0, damage_error = 0;
    if (first_frame && !XDamageQueryExtension(dpy, &damage_event, &damage_error)) {
        fprintf(stderr, "mapwait: the X server has no Damage extension\n");
        return 1;
    }
    /* The selection must be in force before the child can map anything. */
    XSync(dpy, False);

    if (pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        perror("mapwait: pipe2");
        return 1;
    }
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_signal;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, NULL);
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGTERM, &sa, NULL);
    sigaction(SIGHUP, &sa, NULL);

    prctl(PR_SET_CHILD_SUBREAPER, 1);

    double start = now_ms();
    pid_t pid = fork();
    if (pid < 0) {
        perror("mapwait: fork");
        return 1;
    }
    if (pid == 0) {
        setpgid(0, 0);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        signal(SIGCHLD, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        execvp(argv[argi], argv + argi);
        fprintf(stderr, "mapwait: cannot run %s: %s\n", argv[argi], strerror(errno));
        _exit(127);
    }
    setpgid(pid, pid); /* also here, so kill(-pid) works whoever runs first */
    child_pid = pid;
    XSetIOErrorHandler(on_x_io_error);

    double deadline = start + timeout_s * 1e3;
    double elapsed = -1;
    int map_w = 0, map_h = 0;
    Window mapped = None;
    int child_gone = 0, child_status = 0;
    double settled_cpu = -1;
    int settled_at = -1;
    double last_drawn = -1; /* with -s: the last drawing so far */
    int drawings = 0;

    while (elapsed < 0 && !child_gone && !interrupted) {
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify) {
                remember_size(ev.xcreatewindow.window, ev.xcreatewindow.width, ev.xcreatewindow.height);
                /* Watched from its creation: the client draws only after the
                 * map's Expose, well after this request reaches the server. */
                if (first_frame)
                    XDamageCreate(dpy, ev.xcreatewindow.window,
                                  complete_frame || settle_ms > 0 ? XDamageReportRawRectangles : XDamageReportNonEmpty);
            } else if (ev.type == ConfigureNotify) {
                remember_size(ev.xconfigure.window, ev.xconfigure.width, ev.xconfigure.height);
            } else if (ev.type == MapNotify && mapped == None) {
                mapped = ev.xmap.window;
                lookup_size(mapped, &map_w, &map_h);
                if (!first_frame) {
                    elapsed = now_ms() - start;
                    break;
                }
            } else if (first_frame && ev.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&ev;
                if (d->drawable == mapped && settle_ms <= 0 && !complete_frame) {
                    elapsed = now_ms() - start;
                    break;
                }
                if (complete_frame && d->drawable == mapped && n_readings < MAX_READINGS) {
                    readings[n_readings].at = now_ms() - start;
                    readings[n_readings].cpu = threads_ms(pid);
                    readings[n_readings].sum = window_checksum(dpy, mapped, map_w, map_h);
                    n_readings++;
                }
                if (settle_ms > 0 && d->drawable == mapped && (d->area.width > 12 || d->area.height > 40)) {
                    last_drawn = now_ms() - start;
                    ++drawings;
                }
            }
        }
        if (elapsed >= 0)
            break;
        if (complete_frame && n_readings > 0) {
            const double since = now_ms() - start - readings[n_readings - 1].at;
            if (since >= 400 || now_ms() - start - readings[0].at >= 5000 || n_readings == MAX_READINGS) {
                const unsigned long long last = readings[n_readings - 1].sum;
                for (int i = 0; i < n_readings; i++)
                    if (readings[i].sum == last) {
                        elapsed = readings[i].at;
                        settled_cpu = readings[i].cpu;
                        settled_at = i;
                        break;
                    }
                break;
            }
        }
        if (last_drawn >= 0 && now_ms() - start >= last_drawn + settle_ms) {
            elapsed = last_drawn;
            break;
        }

        double left = deadline - now_ms();
        if (complete_frame && n_readings > 0 && left > 50)
            left = 50; /* wake to see whether the window has settled */
        if (left <= 0)
            break;
        if (last_drawn >= 0 && start + last_drawn + settle_ms - now_ms() < left)
            left = start + last_drawn + settle_ms - now_ms();
        if (left < 0)
            left = 0;
        struct pollfd fds[2] = {{xfd, POLLIN, 0}, {signal_pipe[0], POLLIN, 0}};
        int r = poll(fds, 2, (int)left + 1);
        if (r < 0 && errno != EINTR) {
            perror("mapwait: poll");
            break;
        }
        if (fds[1].revents & POLLIN) {
            char buf[16];
            while (read(signal_pipe[0], buf, sizeof buf) > 0)
                ;
            if (waitpid(pid, &child_status, WNOHANG) == pid)
                child_gone = 1;
        }
        if (fds[0].revents & (POLLERR | POLLHUP)) {
            fprintf(stderr, "mapwait: lost the X connection\n");
            break;
        }
    }

    if (image_file && elapsed >= 0 && !child_gone && !write_image(dpy, mapped, map_w, map_h, image_file))
        fprintf(stderr, "mapwait: could not write %s\n", image_file);
    if (settle_ms > 0 && elapsed >= 0)
        fprintf(stderr, "mapwait: settled after %d drawings\n", drawings);
    if (!child_gone)
        stop_child(pid);
    kill(-pid, SIGKILL); /* helpers it may have left behind */
    reap_descendants();

    struct rusage ru;
    double rss_mb = 0, cpu_ms = 0;
    if (getrusage(RUSAGE_CHILDREN, &ru) == 0) {
        rss_mb = ru.ru_maxrss / 1024.0; /* ru_maxrss is in KiB on Linux */
        cpu_ms = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    }

    XCloseDisplay(dpy);

    if (interrupted && elapsed < 0) {
        /* Die of the same signal, so a calling shell stops too. */
        fprintf(stderr, "mapwait: interrupted\n");
        signal(interrupted, SIG_DFL);
        raise(interrupted);
        return 128 + interrupted;
    }
    if (complete_frame && settled_cpu >= 0) {
        cpu_ms = settled_cpu;
        fprintf(stderr, "mapwait: %d drawings; the whole frame was drawing %d, the first at %.2f ms\n", n_readings,
                settled_at + 1, readings[0].at);
    }
    if (elapsed >= 0) {
        printf("%.2f %.1f %dx%d %.1f\n", elapsed, rss_mb, map_w, map_h, cpu_ms);
        return 0;
    }
    if (child_gone) {
        if (WIFEXITED(child_status))
            fprintf(stderr, "mapwait: %s exited with status %d before mapping a window\n", argv[argi],
                    WEXITSTATUS(child_status));
        else if (WIFSIGNALED(child_status))
            fprintf(stderr, "mapwait: %s died of signal %d before mapping a window\n", argv[argi],
                    WTERMSIG(child_status));
        return 1;
    }
    fprintf(stderr, "mapwait: no window mapped (or, with -s, settled) within %g s\n", timeout_s);
    return 1;
}
