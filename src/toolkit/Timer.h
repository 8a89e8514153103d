#pragma once
#include <QObject>
#include <QTimer>

namespace toolkit {

// A repeating timer that runs from its creation; tells each tick by timer().
class Timer : public QObject
{
    Q_OBJECT
public:
    Timer(QObject *parent, int intervalMs);

    int interval() const { return m_timer.interval(); }
    void setInterval(int intervalMs) { m_timer.setInterval(intervalMs); }
    bool isEnabled() const { return m_timer.isActive(); }
    void setEnabled(bool on);

signals:
    void timer();

private:
    QTimer m_timer;
};

} // namespace toolkit
