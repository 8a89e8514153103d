/*
 * Tells whether a name fits its label by comparing its width in the label's own font with the
 * label's width, both in pixels.
 */
#include "pairs/NameLabel.h"
#include "toolkit/controls/Fonts.h"
#include "toolkit/controls/Twips.h"

#include <QFontMetrics>

namespace pairs {

namespace NameLabel {

QFont font()
{
    return toolkit::layoutFont(QStringLiteral("Arial"), Points, true);
}

int widthInPixels()
{
    return toolkit::twipsToPixels(Width);
}

int textWidth(const QString &name)
{
    return QFontMetrics(font()).horizontalAdvance(name);
}

bool fits(const QString &name)
{
    // A name exactly as wide as the label still fits.
    return textWidth(name) <= widthInPixels();
}

} // namespace NameLabel

} // namespace pairs
