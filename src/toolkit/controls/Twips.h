#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

// Layouts are given in twips; the screen gets 15 twips to a logical pixel, and
// Qt's device-pixel ratio takes care of HiDPI screens from there.
namespace toolkit {

constexpr int TwipsPerPixel = 15;

// Nearest pixel, halves to the even one.
inline int twipsToPixels(double twips)
{
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel));
}

inline QPoint twipsPoint(double left, double top)
{
    return {twipsToPixels(left), twipsToPixels(top)};
}

inline QSize twipsSize(double width, double height)
{
    return {twipsToPixels(width), twipsToPixels(height)};
}

inline QRect twipsRect(double left, double top, double width, double height)
{
    return {twipsPoint(left, top), twipsSize(width, height)};
}

// The scale a form draws its controls at: a twip is factor / 15 pixels, and
// the form's own controls lie from origin. Factor 1 at (0, 0) is the layout
// as designed, pixel for pixel.
struct LayoutScale
{
    double factor = 1.0;
    QPoint origin;

    bool operator==(const LayoutScale &other) const { return factor == other.factor && origin == other.origin; }
    bool operator!=(const LayoutScale &other) const { return !(*this == other); }

    int pixels(double twips) const { return twipsToPixels(twips * factor); }
    QRect rect(double left, double top, double width, double height) const
    {
        return {QPoint(pixels(left), pixels(top)) + origin, QSize(pixels(width), pixels(height))};
    }
    // A length in the design's pixels (a pen, a picture's own size), at this scale.
    int scaled(int designPixels) const { return static_cast<int>(std::nearbyint(designPixels * factor)); }
    QSize scaled(QSize designPixels) const { return {scaled(designPixels.width()), scaled(designPixels.height())}; }
};

} // namespace toolkit
