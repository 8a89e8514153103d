#include "toolkit/controls/Form.h"
#include "toolkit/controls/LayoutScale.h"
#include "toolkit/platform/WindowManager.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace toolkit {

namespace {
Qt::WindowFlags flagsFor(Form::Style style)
{
    switch (style) {
    case Form::MainWindow:
        return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case Form::Borderless:
        return Qt::Tool | Qt::FramelessWindowHint;
    case Form::ToolWindow:
        return Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case Form::Ordinary:
        return Qt::Window;
    }
    return Qt::Window;
}
} // namespace

Form::Form(Style style)
    : QWidget(nullptr, flagsFor(style))
    , m_style(style)
{
    // A help window above the board: a minimise on native Wayland would lose it.
    if (style == ToolWindow)
        windowmanager::withoutMinimiseButton(this);
    windowmanager::onStateChanged([](QWidget *window) {
        if (auto *form = qobject_cast<Form *>(window))
            form->comeBack();
    });
}

void Form::setBackgroundColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::setRestoredClientSize(double width, double height)
{
    const QSize size = twipsSize(width, height);
    resize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const QPoint centred = available.center() - QPoint(size.width() / 2, size.height() / 2);
        // Never a negative place: what doesn't fit is cut off at the right and bottom.
        move(qMax(centred.x(), available.left()), qMax(centred.y(), available.top()));
    }
}

void Form::setFixedClientSize(double width, double height)
{
    // A fixed size is what makes a window manager offer no resize or maximise.
    setFixedSize(twipsSize(width, height));
}

void Form::placeOnScreen(double left, double top)
{
    move(twipsPoint(left, top));
}

void Form::setDeleteOnClose(bool on)
{
    setAttribute(Qt::WA_DeleteOnClose, on);
}

void Form::setOwner(Form *owner)
{
    if (!owner || owner == m_owner)
        return;
    m_owner = owner;
    owner->m_ownedWindows.append(this);
    // Qt's xcb platform writes the transient parent as WM_TRANSIENT_FOR when
    // it maps the window; without one it names its hidden leader window,
    // which openbox ignores, so one click on the owner buried this window.
    winId();
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());
    owner->windowHandle()->installEventFilter(owner);
}

void Form::renewOwnedWindows()
{
    m_ownedWindows.removeAll(nullptr);
    for (const QPointer<Form> &owned : std::as_const(m_ownedWindows)) {
        if (!owned->isVisible())
            continue;
        // Openbox drops a window's owner when the owner is hidden and does
        // not take it back when the owner shows again; it reads the owner
        // anew when WM_TRANSIENT_FOR changes, and raising then puts the
        // window back above its owner.
        windowmanager::renewOwner(owned, this);
        owned->raise();
    }
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // Once the owner is on the screen again, the window manager manages it,
    // and only then can the windows it owns be given back to it.
    if (watched == windowHandle() && event->type() == QEvent::Expose && m_renewOwned && windowHandle()->isExposed()) {
        m_renewOwned = false;
        renewOwnedWindows();
    }
    return QWidget::eventFilter(watched, event);
}

void Form::comeBack()
{
    m_comingBack = false;
    // A grown-up's window stays where its user put it.
    if (!isVisible() || m_style == Ordinary)
        return;
    if (windowState() & Qt::WindowMinimized) {
        // Openbox minimises whatever a program asks, and a window that is
        // owned takes its owner with it; mapping the window again is what
        // brings it back, as it was.
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    }
    // Openbox rolls a normal window up whatever its hints say (the wheel
    // over the title bar also lowers it and takes the focus away); it
    // unrolls it on request.
    if (windowmanager::isRolledUp(this)) {
        windowmanager::unroll(this);
        raise();
        activateWindow();
    }
}

void Form::showCoveringScreen()
{
    m_coversScreen = true;
    coverScreen();
    // On native Wayland a window can neither be placed nor brought back from
    // a minimise; full screen it has no title bar to minimise it with (a
    // compositor's own key still can).
    if (windowmanager::isNativeWayland())
        showFullScreen();
    else
        show();
    followScreen(screen());
    connect(windowHandle(), &QWindow::screenChanged, this, &Form::followScreen, Qt::UniqueConnection);
}

void Form::followScreen(QScreen *screen)
{
    disconnect(m_screenArea);
    if (screen)
        m_screenArea = connect(screen, &QScreen::availableGeometryChanged, this, &Form::coverScreen);
    coverScreen();
}

void Form::coverScreen()
{
    const QScreen *where = screen();
    if (!where)
        return;
    // Wayland tells no work area: full screen covers the whole of it.
    const QRect area = windowmanager::isNativeWayland() ? where->geometry() : where->availableGeometry();
    // The frame is known once the window manager has put it around the window;
    // full screen on Wayland has none, whatever Qt's title bar measured before.
    const QMargins frame = windowHandle() && !windowmanager::isNativeWayland() ? windowHandle()->frameMargins()
                                                                               : QMargins();
    // Only a new area or a new frame places the window again, so a window
    // manager that places it its own way can't start a tug of war.
    if (area == m_coveredArea && frame == m_coveredFrame)
        return;
    m_coveredArea = area;
    m_coveredFrame = frame;
    setFixedSize(area.size().shrunkBy(frame));
    move(area.topLeft());
}

void Form::setLayoutFit(std::optional<QSizeF> twips)
{
    m_layoutFit = twips;
    fitLayout();
}

void Form::fitLayout()
{
    LayoutScale scale;
    if (m_layoutFit && !m_layoutFit->isEmpty()) {
        const QSizeF designed = *m_layoutFit / TwipsPerPixel;
        scale.factor = qMin(width() / designed.width(), height() / designed.height());
        const QSize drawn(scale.pixels(m_layoutFit->width()), scale.pixels(m_layoutFit->height()));
        scale.origin = QPoint((width() - drawn.width()) / 2, (height() - drawn.height()) / 2);
    }
    if (scale == m_layoutScale)
        return;
    m_layoutScale = scale;
    rescaleWindow(this);
}

bool Form::event(QEvent *event)
{
    // Decided before the event is handled: a deferred delete ends this window
    // inside QWidget::event, and nothing of it may be read after that.
    const bool placed = m_coversScreen && (event->type() == QEvent::Move || event->type() == QEvent::Resize);
    const QEvent::Type type = event->type();
    const bool handled = QWidget::event(event);
    if (placed)
        coverScreen();
    if (type == QEvent::Resize && m_layoutFit)
        fitLayout();
    if (type == QEvent::Show) {
        // Written before the window maps: openbox reads the hints as it
        // takes the window on, and Qt has written its own by then.
        if (m_style == MainWindow)
            windowmanager::refuseMoveAndResize(this);
        m_renewOwned = !m_ownedWindows.isEmpty();
    }
    if (type == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && !m_comingBack) {
        m_comingBack = true;
        QMetaObject::invokeMethod(this, &Form::comeBack, Qt::QueuedConnection);
    }
    return handled;
}

void Form::closeForm()
{
    m_closing = true;
    close();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    event->ignore();
    closeButtonPressed();
    // The handler may itself close the window; Qt drops a close() nested in
    // this event, so the event must carry it out.
    if (m_closing)
        event->accept();
}

void Form::processPendingEvents()
{
    ++m_yields;
    QCoreApplication::processEvents();
    --m_yields;
    if (m_yields == 0 && m_deletePending)
        deleteLater();
}

void Form::closeForGood()
{
    closeForm();
    // A hidden window keeps its back buffer: a screenful of shared memory.
    if (!isVisible())
        destroy();
}

void Form::closeAndDeleteLater()
{
    closeForm();
    // A deleteLater() posted from inside our yield would run before the yield
    // returns (Qt deletes it once the handler that posted it is done), under
    // the step that yielded. So it waits for the outermost yield to end.
    if (m_yields > 0)
        m_deletePending = true;
    else
        deleteLater();
}

void Form::stackFrontToBack(const QList<QWidget *> &widgets)
{
    for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
        (*it)->raise();
}

} // namespace toolkit
