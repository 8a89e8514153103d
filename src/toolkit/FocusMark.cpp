/*
 * Draws a frame around the focused widget of one window while the keyboard is in use there. A
 * filter on the whole application notes whether the last input was a key or a press; a change of
 * that, or of the focus, calls follow(), which moves the mark or hides it.
 */
#include "toolkit/FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

namespace toolkit {

FocusMark::FocusMark(QWidget *window)
    : QWidget(window)
    , m_window(window)
{
    // The mark lies over the widget it surrounds, so the mouse must pass through it, and it must
    // not take the focus it is showing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusMark::follow);
}

QColor FocusMark::color()
{
    return QColor(0x00, 0x00, 0xC0);
}

QWidget *FocusMark::markedWidget() const
{
    // The window remembers its focus widget while inactive, so the mark can stay when another
    // window is in front.
    QWidget *focus = m_window->focusWidget();
    if (!m_keyboardInUse || !focus || focus == m_window || !focus->isVisible())
        return nullptr;
    return focus;
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool key = type == QEvent::KeyPress;
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                       || type == QEvent::TouchBegin;
    if (key || press) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Input in another window, such as a dialog, does not change the mark here.
        if (widget && widget->window() == m_window)
            setKeyboardInUse(key);
    }
    // The filter only watches: the event still goes to its receiver.
    return false;
}

void FocusMark::setKeyboardInUse(bool inUse)
{
    if (inUse == m_keyboardInUse)
        return;
    m_keyboardInUse = inUse;
    follow();
}

void FocusMark::follow()
{
    QWidget *marked = markedWidget();
    if (!marked) {
        hide();
        return;
    }
    // The marked widget may be nested deeply, while the mark is a direct child of the window, so
    // the position is translated to window coordinates.
    const QRect around(marked->mapTo(m_window, QPoint(0, 0)), marked->size());
    setGeometry(around.adjusted(-Outside, -Outside, Outside, Outside));
    raise();
    show();
    update();
}

void FocusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A pen is centred on its line, so the line moves in by half the width to keep the stroke
    // inside the widget: a Width of 4 would need 2 pixels.
    const QRectF band = QRectF(rect()).adjusted(Width / 2.0, Width / 2.0, -Width / 2.0, -Width / 2.0);
    painter.setPen(QPen(color(), Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(band);
    // A white edge inside keeps the mark clear on dark pictures too.
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(band.adjusted(Width / 2.0 + 1, Width / 2.0 + 1, -Width / 2.0 - 1, -Width / 2.0 - 1));
}

} // namespace toolkit
