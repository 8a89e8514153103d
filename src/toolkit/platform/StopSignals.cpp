#include "toolkit/platform/StopSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace toolkit {

namespace {
const int Watched[] = {SIGTERM, SIGHUP, SIGINT};
// Made once and never closed: a signal that comes while a watcher goes away
// still writes into a pipe of ours, never into a file opened since.
int pipeEnds[2] = {-1, -1};
bool watching = false;

// Only write() here: anything else may be halfway through in the code the
// signal interrupted.
void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

void setDefaults()
{
    for (const int signal : Watched) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onSignal)
            ::signal(signal, SIG_DFL);
    }
}
} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{
    if (watching)
        return;
    // Not blocking: a full pipe loses a repeated signal, never hangs the handler.
    if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    // What an earlier watcher's signal left in the pipe is not for this one.
    unsigned char drained[64];
    while (::read(pipeEnds[0], drained, sizeof drained) > 0) {
    }
    watching = true;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    for (const int signal : Watched) {
        struct sigaction current = {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

StopSignals::~StopSignals()
{
    if (!m_notifier)
        return;
    setDefaults();
    watching = false;
}

void StopSignals::readPipe()
{
    unsigned char numbers[64];
    const ssize_t count = ::read(pipeEnds[0], numbers, sizeof numbers);
    if (count <= 0)
        return;
    // A second signal from here on ends the program at once.
    setDefaults();
    m_notifier->setEnabled(false);
    emit arrived(numbers[0]);
}

} // namespace toolkit
