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
    // Also while it rests (see below).
    bool isEnabled() const { return m_timer.isActive() || m_resting; }
    // Ends a rest too; on restarts the count of the interval from now.
    void setEnabled(bool on);
    // Stops the ticks until the pointer next moves (whenPointerMoves), then
    // ticks on as before: for a step that only follows the pointer. False, and
    // the timer ticks on, when no move would be told.
    bool restUntilPointerMoves();

    // Every interval is multiplied by this factor (1 by default), for timers
    // created or changed after the call: tests shorten the program's pauses.
    static void setTimeScale(double factor);
    static double timeScale();

signals:
    void timer();

private:
    int m_interval;
    QTimer m_timer;
    bool m_resting = false;
};

} // namespace toolkit
