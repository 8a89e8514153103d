/*
 * Wraps a QTimer and multiplies each interval by one factor shared by the whole process. The
 * interval as asked for stays in m_interval; a changed factor reaches an existing timer only at
 * its next setInterval().
 */
#include "toolkit/Timer.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

namespace {
double scale = 1.0;

int scaled(int intervalMs)
{
    // 20 ms at factor 0.01 rounds to 0, which QTimer would fire without pause.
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
    if (on)
        m_timer.start();
    else
        m_timer.stop();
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
