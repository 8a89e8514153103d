/*
 * Answers where the pointer is and how large the screen is, through readers that can be swapped.
 * The real pointer reader asks Qt only while the place is unknown; after that an application-wide
 * event filter keeps it current, until the pointer leaves a window. The same filter serves the
 * callbacks that whenPointerMoves() queues, so both share one PointerWatch.
 */
#include "toolkit/platform/Screen.h"
#include "toolkit/platform/Replaceable.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <utility>

namespace toolkit {

namespace {

// Asking the X server where the pointer is costs a round trip, ten times a
// second for the pupils. While the pointer is over one of our windows, the
// mouse events Qt hands those windows say where it is.
class PointerWatch : public QObject
{
public:
    bool known = false;
    QPoint last;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The filter sees events for widgets too; taking only those sent to a QWindow avoids
        // handling one mouse move several times.
        if (!object->isWindowType())
            return false;
        switch (event->type()) {
        case QEvent::Enter:
            known = true;
            last = static_cast<QEnterEvent *>(event)->globalPosition().toPoint();
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            known = true;
            last = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            break;
        case QEvent::Leave:
            // The last place is stale from here, so the next read asks QCursor again.
            known = false;
            break;
        default:
            return false;
        }
        if (!waiting.isEmpty()) {
            // The list is emptied first and the calls are queued, so each callback runs once and
            // may register itself again for the next event. One whose context was destroyed is
            // dropped.
            for (auto &[context, callback] : std::exchange(waiting, {})) {
                if (context)
                    QMetaObject::invokeMethod(context, std::move(callback), Qt::QueuedConnection);
            }
        }
        return false;
    }
};

bool pointerReaderReplaced = false;

PointerWatch *pointerWatch()
{
    // Made on first use, because installing the filter needs an existing qApp.
    static PointerWatch *watch = [] {
        auto *w = new PointerWatch;
        w->setParent(qApp);
        qApp->installEventFilter(w);
        return w;
    }();
    return watch;
}

bool readRealPointer(QPoint *position)
{
    // Without a screen Qt has no pointer to ask about.
    if (!QGuiApplication::primaryScreen())
        return false;
    PointerWatch *watch = pointerWatch();
    if (!watch->known) {
        *position = QCursor::pos();
        // Over one of our windows, its moves and its leaving tell the rest.
        if (QGuiApplication::topLevelAt(*position)) {
            watch->known = true;
            watch->last = *position;
        }
        return true;
    }
    *position = watch->last;
    return true;
}

QSize readRealScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(0, 0);
}

Replaceable<bool(QPoint *)> &pointerReader()
{
    static Replaceable<bool(QPoint *)> reader(readRealPointer);
    return reader;
}

Replaceable<QSize()> &screenSizeReader()
{
    static Replaceable<QSize()> reader(readRealScreenSize);
    return reader;
}

} // namespace

QPoint pointerPosition()
{
    QPoint position(0, 0);
    // A failing reader may already have written to position, so a fresh (0, 0) is returned.
    if (!pointerReader()(&position))
        return QPoint(0, 0);
    return position;
}

QSize screenSize()
{
    return screenSizeReader()();
}

bool whenPointerMoves(QObject *context, std::function<void()> callback)
{
    if (pointerReaderReplaced || !QGuiApplication::primaryScreen() || !context)
        return false;
    PointerWatch *watch = pointerWatch();
    // No event would report the next move, so the caller has to keep asking.
    if (!watch->known)
        return false;
    watch->waiting.append({QPointer<QObject>(context), std::move(callback)});
    return true;
}

void setPointerReader(PointerReader reader)
{
    // An empty reader clears the flag, as replace() then restores readRealPointer.
    pointerReaderReplaced = bool(reader);
    pointerReader().replace(std::move(reader));
}

void setScreenSizeReader(std::function<QSize()> reader)
{
    screenSizeReader().replace(std::move(reader));
}

} // namespace toolkit
