/*
 * Turns Qt's mouse events into the signals mouseDown, mouseMoved and clicked, and places the
 * widget by measures in twips. A press sets m_pressed; the release reads and clears it to decide
 * whether there was a click.
 */
#include "toolkit/Control.h"
#include "toolkit/Twips.h"

#include <QMouseEvent>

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
    // Qt keeps sending the mouse to the pressed widget, so a release can land outside it: that is
    // no click.
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Control::click()
{
    emit mouseDown(Qt::LeftButton);
    emit clicked();
}

} // namespace toolkit
