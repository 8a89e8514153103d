#include "toolkit/controls/Timer.h"
#include "toolkit/platform/Screen.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {
double scale = 1.0;

int scaled(int intervalMs)
{
    return std::max(1, static_cast<int>(std::lround(intervalMs * scale)));
}
} // namespace

Timer::Timer(QObject *parent, int intervalMs)
    : QObject(parent)
    , m_interval(intervalMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(scaled(intervalMs));
    connect(&m_timer, &QTimer::timeout, this, &Timer::timer);
    m_timer.start();
}

void Timer::setInterval(int intervalMs)
{
    m_interval = intervalMs;
    // Setting the interval of a running timer restarts it from now.
    m_timer.setInterval(scaled(intervalMs));
}

void Timer::setEnabled(bool on)
{
    m_resting = false;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

bool Timer::restUntilPointerMoves()
{
    if (!m_timer.isActive())
        return false;
    // A setEnabled() meanwhile ends the rest, and the move then leaves the timer be.
    const bool told = whenPointerMoves(this, [this] {
        if (m_resting) {
            m_resting = false;
            m_timer.start();
        }
    });
    if (!told)
        return false;
    m_timer.stop();
    m_resting = true;
    return true;
}

void Timer::setTimeScale(double factor)
{
    if (factor > 0 && std::isfinite(factor))
        scale = factor;
}

double Timer::timeScale()
{
    return scale;
}

} // namespace toolkit
