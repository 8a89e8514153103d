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

} // namespace toolkit
