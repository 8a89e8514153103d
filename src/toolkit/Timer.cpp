#include "toolkit/Timer.h"

namespace toolkit {

Timer::Timer(QObject *parent, int intervalMs)
    : QObject(parent)
{
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::timer);
    m_timer.start();
}

void Timer::setEnabled(bool on)
{
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace toolkit
