/*
 * Draws simple figures as widgets that remember their design coordinates. Both constructors place
 * the widget at once, and placeAtScale() has to be called again when the form's scale changes. A
 * Shape paints itself inside its rectangle, while a Line's rectangle is the line itself, so
 * painting it is a plain fill.
 */
#include "toolkit/controls/Shape.h"
#include "toolkit/controls/LayoutScale.h"

#include <QPainter>

namespace toolkit {

namespace {
const QColor WindowTextColor(0x00, 0x00, 0x00);
}

Shape::Shape(QWidget *parent, Kind kind, const QColor &fill, double left, double top, double width, double height)
    : QWidget(parent)
    , m_kind(kind)
    , m_fill(fill)
    , m_twips(left, top, width, height)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    placeAtScale();
}

void Shape::placeAtScale()
{
    setGeometry(layoutScale(this).rect(m_twips.left(), m_twips.top(), m_twips.width(), m_twips.height()));
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_kind == NotSign) {
        // Drawn at the widget's size, so it stays one sign on a scaled board.
        painter.setRenderHint(QPainter::Antialiasing);
        // The sign is a circle in the top left square of the widget. With a side of 60 the stroke
        // is 10 and the ring is inset by 5, which keeps the pen's outer edge within the widget.
        const qreal side = qMin(width(), height());
        const qreal stroke = qMax<qreal>(2, side / 6);
        const QRectF ring = QRectF(0, 0, side, side).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
        painter.setPen(QPen(m_fill, stroke));
        painter.setBrush(Qt::white);
        painter.drawEllipse(ring);
        // Finds where the diagonal meets the middle of the ring's stroke, 0.7071 being the cosine
        // of 45 degrees. For a side of 60 that is 30 - 25 * 0.7071, about 12.3, so the bar's flat
        // ends lie hidden in the ring.
        const qreal inset = side / 2 - (side / 2 - stroke / 2) * 0.7071;
        painter.setPen(QPen(m_fill, stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(inset, inset), QPointF(side - inset, side - inset));
        return;
    }
    painter.setPen(QPen(WindowTextColor, 1));
    painter.setBrush(m_fill);
    // Half a pixel inward puts the 1-pixel pen on pixel centres, with the whole border inside the
    // widget.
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
    , m_widthPixels(widthPixels)
    , m_from(x1, y1)
    , m_to(x2, y2)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    placeAtScale();
}

void Line::placeAtScale()
{
    // The widget covers the line's bounds, its width centred on the points.
    const LayoutScale scale = layoutScale(this);
    // Going through rect() with no size adds the form's origin to the point.
    const QPoint a = scale.rect(m_from.x(), m_from.y(), 0, 0).topLeft();
    const QPoint b = scale.rect(m_to.x(), m_to.y(), 0, 0).topLeft();
    const int width = qMax(1, scale.scaled(m_widthPixels));
    const int half = width / 2;
    QRect bounds = QRect(a, b).normalized();
    // QRect's corners are inclusive, hence the -1. A horizontal line at y 20 with width 4 covers
    // rows 18 to 21, the extra row of an even width falling above.
    bounds.adjust(-half, -half, width - half - 1, width - half - 1);
    setGeometry(bounds);
}

void Line::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace toolkit
