#pragma once
#include "toolkit/controls/Control.h"

#include <QPointer>

namespace toolkit {

class DragGhost;

// Drags a control within one window. startDrag() returns at once; until the
// button is released, mouse moves in the window reach no handler but become
// drag-over reports to the control under the pointer, and the release becomes
// one drop on the control under it. Hit-testing follows the stacking order and
// passes through controls that take no mouse input. A press and release
// without moving further than the platform's drag distance is a tap: it ends
// the drag without a drop and is told by tapped().
class DragController : public QObject
{
    Q_OBJECT
public:
    explicit DragController(QWidget *window);
    ~DragController() override;

    // grabPoint: where the pointer holds the source, in its own coordinates.
    void startDrag(Control *source, QPoint grabPoint);
    // Ends the drag without a drop.
    void cancel();
    bool isDragging() const { return !m_source.isNull(); }

    // The control a drop at this point of the window would reach, if any.
    Control *controlAt(QPoint windowPos) const;
    // The copy of the dragged control that follows the pointer.
    QWidget *ghost() const;

signals:
    // The pointer went beyond the drag distance: this is a real drag.
    void dragged(toolkit::Control *source);
    // Pressed and released without moving: no drop follows.
    void tapped(toolkit::Control *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(QPoint windowPos);
    void finish(QPoint windowPos);

    QWidget *m_window;
    QPointer<Control> m_source;
    QPointer<Control> m_over;
    QPoint m_grabPoint;
    QPoint m_pressPos;
    bool m_moved = false;
    DragGhost *m_ghost;
};

} // namespace toolkit
