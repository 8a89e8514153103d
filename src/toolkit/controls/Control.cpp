/*
 * Keeps a control's place in twips and turns mouse input into signals. Each change of place stores
 * the twips first and then goes through placeAtScale(), which works out the widget's geometry anew
 * from them, so rounding to pixels doesn't pile up over moves and changes of scale.
 */
#include "toolkit/controls/Control.h"
#include "toolkit/controls/LayoutScale.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/controls/Twips.h"

#include <QCursor>
#include <QMouseEvent>

namespace toolkit {

Control::Control(QWidget *parent)
    : QWidget(parent)
{
}

void Control::place(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // Set here only: resizePixels() leaves it, so the size from the layout outlives a change of
    // picture.
    m_placedSize = twipsSize(width, height);
    placeAtScale();
}

void Control::setTop(double top)
{
    m_top = top;
    placeAtScale();
}

void Control::moveTo(double left, double top)
{
    m_left = left;
    m_top = top;
    placeAtScale();
}

void Control::resizePixels(QSizeF size)
{
    m_width = size.width() * TwipsPerPixel;
    m_height = size.height() * TwipsPerPixel;
    placeAtScale();
}

void Control::placeAtScale()
{
    setGeometry(layoutScale(this).rect(m_left, m_top, m_width, m_height));
}

void Control::setPointer(const Picture &cursorPicture, QPoint hotSpot)
{
    if (cursorPicture.isNull()) {
        unsetCursor();
        return;
    }
    // A pointer larger than this is no pointer, whatever its file declares.
    constexpr int MaxPointerSide = 64;
    const qreal dpr = devicePixelRatioF();
    const QSize size = fittedSize(cursorPicture.naturalSize(), QSize(MaxPointerSide, MaxPointerSide));
    setCursor(QCursor(cursorPicture.pixmap(size, dpr), hotSpot.x(), hotSpot.y()));
}

void Control::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    // An accepted event doesn't go on to the parent widget; the press is stored before the signal,
    // so a handler can already read pressPoint().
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
    // Releasing outside the control gives up the click.
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void Control::click()
{
    // The same order as with a mouse, but the stored press point stays as it was.
    emit mouseDown(Qt::LeftButton);
    emit clicked();
}

} // namespace toolkit
