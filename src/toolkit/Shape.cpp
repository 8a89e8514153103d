/*
 * Draws simple outlined shapes and solid lines as child widgets. Positions come in twips and are
 * turned into pixels in the constructor; painting then works from the widget's own rectangle.
 * Mouse events pass through both kinds.
 */
#include "toolkit/Shape.h"
#include "toolkit/Twips.h"

#include <QPainter>

namespace toolkit {

namespace {
const QColor WindowTextColor(0x00, 0x00, 0x00);
}

Shape::Shape(QWidget *parent, Kind kind, const QColor &fill, double left, double top, double width, double height)
    : QWidget(parent)
    , m_kind(kind)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(twipsRect(left, top, width, height));
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(WindowTextColor, 1));
    painter.setBrush(m_fill);
    // The pen is centred on its path, so half a pixel inward keeps the outline within the widget:
    // 10 pixels wide gives a box from 0.5 to 9.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == Circle) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(box);
    } else {
        painter.drawRect(box);
    }
}

Line::Line(QWidget *parent, const QColor &color, int widthPixels, double x1, double y1, double x2, double y2)
    : QWidget(parent)
    , m_color(color)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The widget covers the line's bounds, its width centred on the points.
    const QPoint a = twipsPoint(x1, y1);
    const QPoint b = twipsPoint(x2, y2);
    const int half = widthPixels / 2;
    QRect bounds = QRect(a, b).normalized();
    // QRect's last row counts as inside, hence the -1: a horizontal line at y 10 covers rows 9 to
    // 11 at width 3, and rows 9 and 10 at width 2.
    bounds.adjust(-half, -half, widthPixels - half - 1, widthPixels - half - 1);
    setGeometry(bounds);
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace toolkit
