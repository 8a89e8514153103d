#include "toolkit/controls/Image.h"
#include "toolkit/controls/LayoutScale.h"

#include <QPainter>

namespace toolkit {

namespace {
// Wide enough for a child to see at a glance which card is in hand.
constexpr int OutlineWidth = 6;
} // namespace

Image::Image(QWidget *parent, bool stretch)
    : Control(parent)
    , m_stretch(stretch)
{
}

void Image::setPicture(const Picture &picture)
{
    if (picture == m_picture)
        return;
    m_picture = picture;
    if (!m_stretch && !picture.isNull())
        resizePixels(QSizeF(shownSize()));
    update();
}

void Image::setSingleBorder(bool on)
{
    m_border = on;
    update();
}

void Image::setOutline(const QColor &color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    update();
}

// Its own size in the design's pixels, but never more than the room the
// layout gave it (and the pixel its twips may have lost in rounding): a file
// may declare a billion pixels, and a larger widget would take its
// neighbours' clicks.
QSize Image::shownSize() const
{
    const QSize room = placedSize().isEmpty() ? QSize(1024, 1024) : placedSize() + QSize(1, 1);
    return fittedSize(m_picture.naturalSize(), room);
}

QPixmap Image::dragImage()
{
    if (m_picture.isNull())
        return Control::dragImage();
    return m_picture.pixmap(m_stretch ? size() : layoutScale(this).scaled(shownSize()), devicePixelRatioF());
}

void Image::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect inside = rect();
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(inside.adjusted(0, 0, -1, -1));
        inside.adjust(1, 1, -1, -1);
    }
    if (!m_picture.isNull()) {
        // Drawn afresh at the size shown, so a scaled form keeps it sharp.
        const QSize size = m_stretch ? inside.size() : layoutScale(this).scaled(shownSize());
        painter.drawPixmap(inside.topLeft(), m_picture.pixmap(size, devicePixelRatioF()));
    }
    if (m_outline.isValid()) {
        const int width = layoutScale(this).scaled(OutlineWidth);
        painter.setPen(QPen(m_outline, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    }
}

} // namespace toolkit
