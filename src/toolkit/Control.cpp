#include "toolkit/Control.h"
#include "toolkit/Twips.h"

#include <QMouseEvent>
#include <QToolTip>

namespace toolkit {

Control::Control(QWidget *parent)
    : QWidget(parent)
{
}

void Control::place(double left, double top, double width, double height)
{
    setGeometry(twipsRect(left, top, width, height));
}

void Control::setTop(double top)
{
    move(x(), twipsToPixels(top));
}

void Control::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    event->accept();
    emit mouseDown(event->button());
}

void Control::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit mouseMoved();
}

void Control::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Control::click()
{
    emit mouseDown(Qt::LeftButton);
    emit clicked();
}

void Control::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    const bool byKeyboard = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKeyboard && !toolTip().isEmpty())
        QToolTip::showText(mapToGlobal(QPoint(width() / 2, height())), toolTip(), this);
}

void Control::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (!toolTip().isEmpty())
        QToolTip::hideText();
}

} // namespace toolkit
