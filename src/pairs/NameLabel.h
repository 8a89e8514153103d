#pragma once
#include <QFont>
#include <QString>

namespace pairs {

// The labels that show the names under the pictures. The layout makes them
// from these figures, and the pairs file's checker measures names against them,
// so both agree on what fits.
namespace NameLabel {

constexpr double Width = 2220; // twips
constexpr double Height = 360;
constexpr double Points = 15.75;

QFont font();
int widthInPixels();
// The name's width in pixels in the label's font.
int textWidth(const QString &name);
bool fits(const QString &name);

} // namespace NameLabel

} // namespace pairs
