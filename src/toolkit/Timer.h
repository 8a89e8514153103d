#pragma once
#include <QObject>
#include <QTimer>

namespace toolkit {

// A repeating timer that runs from its creation; tells each tick by timer().
// It keeps time to the millisecond: Qt's default coarse timers may fire 5%
// early or late, which would stretch a 3000 ms pause by up to 150 ms.
class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(QObject *parent, int intervalMs);

    // The interval as the program sets it, whatever the time scale.
    int interval() const { return m_interval; }
    // Takes effect from now: the next tick comes one new interval later.
    void setInterval(int intervalMs);
    bool isEnabled() const { return m_timer.isActive(); }
    void setEnabled(bool on);

    // Every interval is multiplied by this factor (1 by default), for timers
    // created or changed after the call: tests shorten the program's pauses.
    static void setTimeScale(double factor);
    static double timeScale();

signals:
    void timer();

private:
    int m_interval;
    QTimer m_timer;
};

} // namespace toolkit
