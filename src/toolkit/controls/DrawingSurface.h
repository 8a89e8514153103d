#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace toolkit {

// The persistent image of a picture box that keeps its drawing: drawing goes
// into it, and the box shows it when refreshed. Positions and sizes are in the
// surface's unit, twips or pixels; block copies between surfaces are in pixels.
class DrawingSurface
{
public:
    enum class Unit { Twips, Pixels };

    DrawingSurface(const QSize &pixels, const QColor &background);

    const QImage &image() const { return m_image; }
    int pixelWidth() const { return m_image.width(); }
    int pixelHeight() const { return m_image.height(); }

    Unit unit() const { return m_unit; }
    void setUnit(Unit unit) { m_unit = unit; }
    // The drawing area in the surface's unit.
    double scaleWidth() const;
    double scaleHeight() const;

    QColor backColor() const { return m_back; }
    // A new background colour clears the surface to it.
    void setBackColor(const QColor &color);
    void clear();

    QColor foreColor() const { return m_fore; }
    void setForeColor(const QColor &color) { m_fore = color; }

    // Size in points at 96 dpi, as the layout gives it.
    void setFont(const QString &family, double points, bool bold);
    double fontSize() const { return m_fontPoints; }
    // The height a line of text takes, in pixels.
    int lineHeightPixels() const { return m_lineHeight; }

    // A filled box from corner to corner, both included.
    void fillBox(double x1, double y1, double x2, double y2, const QColor &color);
    // Text in the fore colour with its top-left corner at (left, top); what
    // lies under it stays visible.
    void drawText(double left, double top, const QString &text);
    double textWidth(const QString &text) const;

    // The part of a line of text whose glyphs lie between the distances from
    // and to after the text's start, laid out as in the whole line, and where
    // that part starts. Drawing only it costs what drawing a short line does.
    struct TextPart
    {
        int start;
        int length;
        double offset;
    };
    TextPart textPart(const QString &text, double from, double to) const;
    // Draws that part where it stands when the whole text is drawn at (left, top).
    void drawTextPart(double left, double top, const QString &text, const TextPart &part);

    // A plain block copy of width x height pixels from (sx, sy) of source to
    // (dx, dy) here, clipped to both surfaces.
    void copyBlock(int dx, int dy, int width, int height, const DrawingSurface &source, int sx, int sy);

private:
    double toPixels(double value) const;

    QImage m_image;
    Unit m_unit = Unit::Twips;
    QColor m_back;
    QColor m_fore = Qt::black;
    QFont m_font;
    double m_fontPoints = 0;
    int m_ascent = 0;
    int m_lineHeight = 0;
};

} // namespace toolkit
