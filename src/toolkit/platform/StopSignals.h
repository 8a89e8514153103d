#pragma once
#include <QObject>

class QSocketNotifier;

namespace toolkit {

// TERM, HUP and INT (a kill, the end of the session, Ctrl+C in a terminal)
// brought into the event loop: the handler only writes the signal's number to
// a pipe, which a notifier reads. When one arrives the three get their default
// action back before arrived() is emitted, so a second one ends the program at
// once, whatever the first one's work is doing. A signal the program was
// started with ignored (nohup) stays ignored. One watcher at a time in a
// program; its end puts the default actions back.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // False when the pipe could not be made: the signals keep their default action.
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    void arrived(int signal);

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace toolkit
