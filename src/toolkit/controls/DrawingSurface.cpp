/*
 * Draws boxes, text and copied blocks into an image held in memory. Boxes and text take
 * coordinates in the current unit, twips or pixels, and toPixels() converts them just before
 * drawing; copyBlock() takes pixels only. setFont() measures the ascent and line height once, and
 * the text methods build on them. For long text, textPart() finds the characters within a range
 * and drawTextPart() draws just those.
 */
#include "toolkit/controls/DrawingSurface.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Twips.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace toolkit {

// At least one pixel each way, as an empty size would give a null image that can't be painted on.
DrawingSurface::DrawingSurface(const QSize &pixels, const QColor &background)
    : m_image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32)
    , m_back(background)
{
    m_image.fill(m_back);
    setFont(QStringLiteral("Arial"), 9.75, false);
}

double DrawingSurface::scaleWidth() const
{
    // In twips an image 200 pixels wide reports 3000.
    return m_unit == Unit::Twips ? pixelWidth() * double(TwipsPerPixel) : pixelWidth();
}

double DrawingSurface::scaleHeight() const
{
    return m_unit == Unit::Twips ? pixelHeight() * double(TwipsPerPixel) : pixelHeight();
}

void DrawingSurface::setBackColor(const QColor &color)
{
    m_back = color;
    // A new background wipes what was drawn.
    clear();
}

void DrawingSurface::clear()
{
    m_image.fill(m_back);
}

void DrawingSurface::setFont(const QString &family, double points, bool bold)
{
    m_font = layoutFont(family, points, bold);
    m_fontPoints = points;
    // Measured against the image, so the metrics follow its resolution and not the screen's.
    const QFontMetricsF metrics(m_font, &m_image);
    m_ascent = int(std::lround(metrics.ascent()));
    m_lineHeight = int(std::ceil(metrics.height()));
}

double DrawingSurface::toPixels(double value) const
{
    return m_unit == Unit::Twips ? value / TwipsPerPixel : value;
}

void DrawingSurface::fillBox(double x1, double y1, double x2, double y2, const QColor &color)
{
    // Corners land on whole pixels, as the screen has no others.
    const QPoint a(int(std::nearbyint(toPixels(x1))), int(std::nearbyint(toPixels(y1))));
    const QPoint b(int(std::nearbyint(toPixels(x2))), int(std::nearbyint(toPixels(y2))));
    // Both corners belong to the box: in twips, 0 to 150 covers pixels 0 to 10, eleven in all.
    // Corners may come in either order, and what falls outside the image is cut off.
    const QRect box = QRect(a, b).normalized() & m_image.rect();
    if (box.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.fillRect(box, color);
}

void DrawingSurface::drawText(double left, double top, const QString &text)
{
    if (text.isEmpty())
        return;
    const int x = int(std::nearbyint(toPixels(left)));
    const int y = int(std::nearbyint(toPixels(top)));
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_fore);
    // The painter wants the baseline, the caller gives the top of the line; the ascent lies
    // between them.
    painter.drawText(QPoint(x, y + m_ascent), text);
}

double DrawingSurface::textWidth(const QString &text) const
{
    const double pixels = QFontMetricsF(m_font, &m_image).horizontalAdvance(text);
    return m_unit == Unit::Twips ? pixels * TwipsPerPixel : pixels;
}

DrawingSurface::TextPart DrawingSurface::textPart(const QString &text, double from, double to) const
{
    const double scale = m_unit == Unit::Twips ? TwipsPerPixel : 1;
    // The layout asks for a device that isn't const, but uses it here only to measure.
    QTextLayout layout(text, m_font, const_cast<QImage *>(&m_image));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {0, int(text.size()), 0};
    // A glyph that stands across an end stays in.
    int start = line.xToCursor(from / scale, QTextLine::CursorOnCharacter);
    // One past the last character. With characters 8 pixels wide, 20 to 50 pixels touches
    // characters 2 to 6: start 2, end 7, length 5, offset 16.
    int end = line.xToCursor(to / scale, QTextLine::CursorOnCharacter) + 1;
    start = qBound(0, start, int(text.size()));
    end = qBound(start, end, int(text.size()));
    // Keep surrogate pairs whole.
    if (start > 0 && text.at(start).isLowSurrogate())
        --start;
    if (end < text.size() && text.at(end).isLowSurrogate())
        ++end;
    // Taken from the final start, after any step back over a surrogate pair, so the offset fits
    // the first character drawn.
    return {start, end - start, line.cursorToX(start) * scale};
}

// The part must come from textPart() with the same text, font and unit, since its offset is
// converted by the unit in force now.
void DrawingSurface::drawTextPart(double left, double top, const QString &text, const TextPart &part)
{
    if (part.length <= 0)
        return;
    // Rounded as drawText rounds the whole text's start, then moved as its glyphs are.
    const double x = std::nearbyint(toPixels(left)) + toPixels(part.offset);
    const int y = int(std::nearbyint(toPixels(top)));
    QPainter painter(&m_image);
    painter.setFont(m_font);
    painter.setPen(m_fore);
    painter.drawText(QPointF(x, y + m_ascent), text.mid(part.start, part.length));
}

void DrawingSurface::copyBlock(int dx, int dy, int width, int height, const DrawingSurface &source, int sx, int sy)
{
    const QRect from = QRect(sx, sy, width, height) & source.m_image.rect();
    if (from.isEmpty())
        return;
    QPainter painter(&m_image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // What is cut off the source's left or top moves the target along: with sx -3 and width 10,
    // seven columns land from dx + 3.
    painter.drawImage(QPoint(dx + from.x() - sx, dy + from.y() - sy), source.m_image, from);
}

} // namespace toolkit
