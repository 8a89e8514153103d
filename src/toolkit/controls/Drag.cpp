#include "toolkit/controls/Drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>

namespace toolkit {

// A see-through copy of the dragged control with a soft shadow under its own
// outline, so a child sees the card travel and still sees the red dot under it.
class DragGhost : public QWidget
{
public:
    explicit DragGhost(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    static constexpr int Shadow = 5;

    void setImage(const QPixmap &image)
    {
        // The shadow and the see-through copy over it, put together once: a
        // move then blends one picture where it blended two, and the copy
        // of a card on a board scaled to a 4K screen is 460 pixels square.
        QPixmap shadow(image.size());
        shadow.setDevicePixelRatio(image.devicePixelRatio());
        shadow.fill(Qt::transparent);
        QPainter painter(&shadow);
        painter.drawPixmap(0, 0, image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(shadow.rect(), QColor(0, 0, 0, 70));
        painter.end();
        const QSize size = image.deviceIndependentSize().toSize() + QSize(Shadow, Shadow);
        m_ghost = QPixmap(size * image.devicePixelRatio());
        m_ghost.setDevicePixelRatio(image.devicePixelRatio());
        m_ghost.fill(Qt::transparent);
        painter.begin(&m_ghost);
        painter.drawPixmap(Shadow, Shadow, shadow);
        painter.setOpacity(0.85);
        painter.drawPixmap(0, 0, image);
        painter.end();
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_ghost);
    }

private:
    QPixmap m_ghost;
};

DragController::DragController(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_ghost(new DragGhost(window))
{
}

DragController::~DragController()
{
    if (isDragging())
        qApp->removeEventFilter(this);
}

QWidget *DragController::ghost() const
{
    return m_ghost;
}

void DragController::startDrag(Control *source, QPoint grabPoint)
{
    if (isDragging())
        return;
    m_source = source;
    m_over = nullptr;
    m_grabPoint = grabPoint;
    m_pressPos = source->mapTo(m_window, grabPoint);
    m_moved = false;
    m_ghost->setImage(source->dragImage());
    m_ghost->move(source->mapTo(m_window, QPoint(0, 0)));
    m_ghost->raise();
    m_ghost->show();
    qApp->installEventFilter(this);
}

Control *DragController::controlAt(QPoint windowPos) const
{
    for (QWidget *w = m_window->childAt(windowPos); w && w != m_window; w = w->parentWidget()) {
        if (auto *control = qobject_cast<Control *>(w))
            return control;
    }
    return nullptr;
}

bool DragController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate && watched == m_window) {
        // The pointer went to another window (a task switch, a touch cancelled):
        // the drag ends where it is, without a drop.
        cancel();
        return false;
    }
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonDblClick)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = m_window->mapFromGlobal(mouse->globalPosition().toPoint());
    if (type == QEvent::MouseMove)
        moveTo(pos);
    else if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
        finish(pos);
    return true; // no mouse handler runs while a drag lasts
}

void DragController::moveTo(QPoint windowPos)
{
    const int tapDistance = QGuiApplication::styleHints()->startDragDistance();
    if (!m_moved && (windowPos - m_pressPos).manhattanLength() >= tapDistance) {
        m_moved = true;
        emit dragged(m_source);
    }
    // The old place and the new as one rectangle: painted under a
    // rectangular clip, Qt fills and blends it whole rows at a time, where
    // the two overlapping squares a move leaves would be clipped span by span.
    const QRect before = m_ghost->geometry();
    if (before.topLeft() != windowPos - m_grabPoint) {
        m_ghost->move(windowPos - m_grabPoint);
        m_window->update(before.united(m_ghost->geometry()));
    }
    Control *now = controlAt(windowPos);
    if (now != m_over) {
        if (m_over)
            m_over->reportDragOver(DragState::Leave);
        m_over = now;
        if (now)
            now->reportDragOver(DragState::Enter);
    } else if (now) {
        now->reportDragOver(DragState::Over);
    }
}

void DragController::finish(QPoint windowPos)
{
    // The release point counts as a last move, so a drop on a target always
    // follows that target's own report.
    moveTo(windowPos);
    Control *target = controlAt(windowPos);
    Control *source = m_source;
    const bool tap = !m_moved;
    cancel();
    if (tap)
        emit tapped(source);
    else if (target)
        target->reportDrop();
}

void DragController::cancel()
{
    if (!isDragging())
        return;
    qApp->removeEventFilter(this);
    m_ghost->hide();
    m_source = nullptr;
    m_over = nullptr;
}

} // namespace toolkit
