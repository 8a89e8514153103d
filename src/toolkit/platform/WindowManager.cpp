#include "toolkit/platform/WindowManager.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

namespace toolkit::windowmanager {

namespace {
// The Motif hints as window managers read them: five 32-bit fields.
enum : uint32_t { MotifFlagFunctions = 1, MotifFuncClose = 32 };
enum MotifField { MotifFlags, MotifFunctions, MotifDecorations, MotifInputMode, MotifStatus, MotifFieldCount };
enum : uint32_t { NetWmStateRemove = 0, SourceApplication = 1 };

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    static QHash<QByteArray, xcb_atom_t> known;
    const auto found = known.constFind(name);
    if (found != known.constEnd())
        return *found;
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name),
                                                           nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    known.insert(name, value);
    return value;
}

QList<uint32_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    QList<uint32_t> values;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 64),
                                                             nullptr);
    if (reply && reply->format == 32) {
        const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Qt sees no roll-up (it is no Qt window state), so the property changes of
// _NET_WM_STATE are watched here.
class StateWatch : public QAbstractNativeEventFilter
{
public:
    std::function<void(QWidget *)> callback;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        xcb_connection_t *c = connection();
        if (!c || notify->atom != atom(c, "_NET_WM_STATE"))
            return false;
        QPointer<QWidget> window = QWidget::find(WId(notify->window));
        if (window && window->isWindow()) {
            // Not inside Qt's own handling of the event.
            QMetaObject::invokeMethod(
                window,
                [this, window] {
                    if (window && callback)
                        callback(window);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

// Ends the loop once the window is ready; Qt tells of its exposure by an
// event and of its activation by a signal.
class ShownWatch : public QObject
{
public:
    ShownWatch(QWindow *window, QEventLoop *loop, std::function<bool()> ready)
        : m_window(window)
        , m_loop(loop)
        , m_ready(std::move(ready))
    {
        window->installEventFilter(this);
        connect(window, &QWindow::activeChanged, this, &ShownWatch::check, Qt::QueuedConnection);
    }
    ~ShownWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose)
            QMetaObject::invokeMethod(this, &ShownWatch::check, Qt::QueuedConnection);
        return false;
    }

private:
    void check()
    {
        if (m_ready())
            m_loop->quit();
    }

    QPointer<QWindow> m_window;
    QEventLoop *m_loop;
    std::function<bool()> m_ready;
};
} // namespace

bool isNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void withoutMinimiseButton(QWidget *window)
{
    if (window && isNativeWayland())
        window->setWindowFlag(Qt::FramelessWindowHint);
}

void waitUntilShown(QWidget *window)
{
    if (!window || !isNativeWayland() || !window->isVisible() || !window->windowHandle())
        return;
    QWindow *shown = window->windowHandle();
    // Weston puts a full-screen window back on top each time it draws anew
    // until it has been shown and made active: a prompt opened before that
    // stays hidden behind it.
    const auto ready = [shown] { return shown->isExposed() && shown->isActive(); };
    if (ready())
        return;
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    ShownWatch watch(shown, &loop, ready);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void refuseMoveAndResize(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_window_t id = xcb_window_t(window->winId());
    const xcb_atom_t hints = atom(c, "_MOTIF_WM_HINTS");
    QList<uint32_t> fields = property(c, id, hints, hints);
    fields.resize(MotifFieldCount, 0);
    // Openbox takes a missing move function for "no title-bar drag, no
    // Alt+drag" and a missing resize function for "no resizing"; it ignores
    // the close and minimise functions, so those are none of our concern here.
    fields[MotifFlags] |= MotifFlagFunctions;
    fields[MotifFunctions] = MotifFuncClose;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, hints, hints, 32, MotifFieldCount, fields.constData());
    xcb_flush(c);
}

void renewOwner(QWidget *window, QWidget *owner)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !owner)
        return;
    const xcb_window_t ownerId = xcb_window_t(owner->winId());
    // Openbox re-reads WM_TRANSIENT_FOR on every change of it, also when the
    // value stays the same; Qt itself writes it only when it maps the window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

bool isRolledUp(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    return property(c, xcb_window_t(window->winId()), atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM)
        .contains(atom(c, "_NET_WM_STATE_SHADED"));
}

void unroll(QWidget *window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom(c, "_NET_WM_STATE");
    message.data.data32[0] = NetWmStateRemove;
    message.data.data32[1] = atom(c, "_NET_WM_STATE_SHADED");
    message.data.data32[3] = SourceApplication;
    // The request of the EWMH: a window manager unrolls on it whoever asks.
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

void onStateChanged(const std::function<void(QWidget *)> &callback)
{
    if (!connection())
        return;
    static StateWatch watch;
    static QPointer<QCoreApplication> watched;
    if (watched != QCoreApplication::instance()) {
        watched = QCoreApplication::instance();
        watched->installNativeEventFilter(&watch);
    }
    watch.callback = callback;
}

} // namespace toolkit::windowmanager
