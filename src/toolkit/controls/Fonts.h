#pragma once
#include <QFont>
#include <cmath>

namespace toolkit {

// Sizes are given in points at 96 dpi. Fonts take the matching pixel size so
// that text keeps to its fixed layout whatever DPI the screen reports.
inline QFont layoutFont(const QString &family, double points, bool bold = false)
{
    // Without this, "MS Sans Serif" falls back to DejaVu Sans, far wider than
    // the face the captions were sized for.
    QFont f(family == QLatin1String("MS Sans Serif") ? QStringLiteral("Liberation Sans") : family);
    f.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

} // namespace toolkit
