/*
 * Two containers that paint themselves: a captioned panel with an etched border, and a box that
 * shows either a picture or a kept drawing. The setters store a value and ask for a repaint, and
 * paintEvent() works everything out from the stored values. In the box a drawing surface takes the
 * place of both background and picture, and the border is drawn last. The surface takes its size
 * once, in keepDrawing(), so the box's size and border have to be set before that.
 */
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/LayoutScale.h"

#include <QPainter>

namespace toolkit {

Frame::Frame(QWidget *parent)
    : Control(parent)
{
}

void Frame::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void Frame::setCaptionColor(const QColor &color)
{
    m_captionColor = color;
    update();
}

void Frame::setBackgroundColor(const QColor &color)
{
    m_background = color;
    update();
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QFontMetrics metrics(font());
    // The top line runs through the middle of the caption: text 16 high puts it 8 down.
    const int top = m_caption.isEmpty() ? 0 : metrics.height() / 2;
    // drawRect() reaches one pixel past the size given, and the light copy is one further: in a
    // panel 100 wide the dark line ends at 98 and the light one at 99, the last column.
    const QRect border = rect().adjusted(0, top, -2, -2);
    // Etched: a dark line with a light one beside it.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(border);
    painter.setPen(Qt::white);
    painter.drawRect(border.translated(1, 1));
    if (m_caption.isEmpty())
        return;
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const QRect captionBox(layoutScale(this).scaled(8), 0, textWidth + 2, metrics.height());
    // Painted over the border, this opens the gap in which the caption stands, with a pixel to
    // spare on either side.
    painter.fillRect(captionBox, m_background);
    painter.setPen(m_captionColor);
    painter.drawText(captionBox.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_caption);
}

PictureBox::PictureBox(QWidget *parent)
    : Control(parent)
{
}

// Defined here, where DrawingSurface is a complete type; the header only declares it, and
// unique_ptr needs the whole type to delete it.
PictureBox::~PictureBox() = default;

void PictureBox::setBackgroundColor(const QColor &color)
{
    m_background = color;
    if (m_surface)
        m_surface->setBackColor(color);
    update();
}

void PictureBox::setBorder(Border border)
{
    m_border = border;
    update();
}

QRect PictureBox::drawingArea() const
{
    // The sunken edge is two lines thick, so a box of 100 x 60 leaves 96 x 56 from (2, 2).
    const int edge = m_border == Border::Sunken ? 2 : 0;
    return rect().adjusted(edge, edge, -edge, -edge);
}

void PictureBox::keepDrawing()
{
    // A second call replaces the surface, and pointers got from surface() before it no longer
    // hold.
    m_surface = std::make_unique<DrawingSurface>(drawingArea().size(),
                                                 m_background.isValid() ? m_background : Qt::white);
    update();
}

void PictureBox::refresh()
{
    update();
}

void PictureBox::setPicture(const Picture &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_surface) {
        painter.drawImage(drawingArea().topLeft(), m_surface->image());
    } else {
        if (m_background.isValid())
            painter.fillRect(rect(), m_background);
        // The natural size goes through the window's layout scale before it is fitted to the box.
        if (!m_picture.isNull())
            painter.drawPixmap(0, 0,
                               m_picture.pixmap(fittedSize(layoutScale(this).scaled(m_picture.naturalSize()), size()),
                                                devicePixelRatioF()));
    }
    if (m_border == Border::Sunken) {
        // The standard sunken edge: two lines, shadowed above and left.
        const QRect r = rect();
        const QRect inner = r.adjusted(1, 1, -1, -1);
        painter.setPen(QColor(0xA0, 0xA0, 0xA0));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(QColor(0x69, 0x69, 0x69));
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        // The light lines come after the dark ones and so take the corners they share, top right
        // and bottom left.
        painter.setPen(Qt::white);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(QColor(0xE3, 0xE3, 0xE3));
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
    }
}

} // namespace toolkit
