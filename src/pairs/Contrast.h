#pragma once
#include <QColor>
#include <QImage>

namespace pairs {

// How well a picture shows on a plain background, judged by its parts: a mean
// over the whole picture hides a light grey blade that vanishes on grey. The
// measure tools/make-pictures applies to the shipped pictures.
namespace contrast {

// The size the pictures are judged at: their size on the board.
inline constexpr int JudgedSize = 119;
// Colours closer than this (CIE76) look the same to a child at that size...
inline constexpr double MaxFaintDistance = 10;
// ...and a picture of which more than this share merges with the background
// is too pale for it.
inline constexpr double MaxMergedShare = 0.02;

// CIE76 colour distance.
double distance(QColor a, QColor b);

// The share of the picture's drawn area (alpha >= 128) that merges with
// background: drawn pixels closer than MaxFaintDistance to it that join,
// through such pixels, the background around the picture or in its holes.
// Outside the image counts as background, so an opaque photo is judged too.
double mergedShare(const QImage &picture, QColor background);

} // namespace contrast
} // namespace pairs
